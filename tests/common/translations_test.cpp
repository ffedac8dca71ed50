// SPDX-License-Identifier: GPL-3.0-or-later
// The Dutch translation keeps up with the code: every text the code marks for
// translation is in translations/ and translated there with the same arguments,
// and the .ts holds no text the code no longer has.
#include "testsupport.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

struct TsMessage
{
    QString translation;
    QString type; // "unfinished", "obsolete", "vanished" or empty
};

// Messages by "context | source | comment".
using TsMessages = QMap<QString, TsMessage>;

TsMessages readTs(const QString& path, QString* error)
{
    TsMessages out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return out;
    }
    QXmlStreamReader xml(&file);
    QString context, source, comment;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name"))
                context = xml.readElementText();
            else if (name == QLatin1String("message"))
                source.clear(), comment.clear(), message = {};
            else if (name == QLatin1String("source"))
                source = xml.readElementText();
            else if (name == QLatin1String("comment"))
                comment = xml.readElementText();
            else if (name == QLatin1String("translation")) {
                message.type = xml.attributes().value(QLatin1String("type")).toString();
                message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            out.insert(context + QStringLiteral(" | ") + source + QStringLiteral(" | ") + comment, message);
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return out;
}

// The %1, %2 ... a text takes: a translation without one of them loses an
// argument, one with an extra shows a raw "%3".
QStringList placeholders(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("%[1-9][0-9]?"));
    QStringList found;
    for (const QRegularExpressionMatch& m : number.globalMatch(text))
        found << m.captured();
    found.sort();
    found.removeDuplicates();
    return found;
}

bool current(const TsMessage& m)
{
    return m.type != QLatin1String("obsolete") && m.type != QLatin1String("vanished");
}

// What lupdate finds in the sources now, into a fresh .ts.
TsMessages foundInSources(const QTemporaryDir& dir, QString* error)
{
    const QString src = hx::test::sourceDir() + QStringLiteral("/src");
    const QString ts = dir.filePath(QStringLiteral("found_nl.ts"));
    QProcess lupdate;
    lupdate.start(QStringLiteral(HX_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-I"), src, src, QStringLiteral("-ts"), ts});
    if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0) {
        *error = QStringLiteral("lupdate failed: ") + QString::fromLocal8Bit(lupdate.readAllStandardError());
        return {};
    }
    return readTs(ts, error);
}

} // namespace

TEST(Translations, EveryMarkedTextIsTranslatedToDutchWithItsArguments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    const TsMessages found = foundInSources(dir, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const TsMessages kept =
        readTs(hx::test::sourceDir() + QStringLiteral("/translations/halvoret-xml_nl.ts"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The menus, the windows and the messages at least: a scan that found
    // next to nothing looked in the wrong place.
    ASSERT_GT(found.size(), 100) << "lupdate found too few texts in the sources";

    QStringList missing, unfinished, arguments, stale;
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (!kept.contains(it.key()) || !current(kept.value(it.key())))
            missing << it.key();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        const TsMessage& m = it.value();
        if (!found.contains(it.key()))
            stale << it.key();
        else if (m.type == QLatin1String("unfinished") || m.translation.isEmpty())
            unfinished << it.key();
        else if (placeholders(it.key()) != placeholders(m.translation))
            arguments << it.key();
    }
    const auto listed = [](const QStringList& keys) {
        return keys.join(QStringLiteral("\n  ")).toStdString();
    };
    EXPECT_TRUE(missing.isEmpty()) << "in the code but not in the .ts (cmake --build build --target "
                                      "hx_widgets_lupdate, then translate):\n  "
                                   << listed(missing);
    EXPECT_TRUE(unfinished.isEmpty()) << "not translated in the .ts:\n  " << listed(unfinished);
    EXPECT_TRUE(arguments.isEmpty()) << "translated with other %-arguments than the English:\n  "
                                     << listed(arguments);
    // A text kept by hand, or one the code no longer has, is a translation nobody sees.
    EXPECT_TRUE(stale.isEmpty()) << "in the .ts but not in the code:\n  " << listed(stale);
}
