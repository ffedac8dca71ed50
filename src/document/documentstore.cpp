// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/documentstore.h"

#include "common/errors.h"
#include "common/filedialogs.h"
#include "common/paths.h"
#include "common/prompts.h"
#include "common/statuslog.h"
#include "config/configdocument.h"
#include "config/recentfiles.h"
#include "document/placementdocument.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace hx {

DocumentStore::DocumentStore(PlacementDocument& document, ConfigDocument& config, RecentFiles& recent,
                             QObject* parent)
    : QObject(parent), m_document(document), m_config(config), m_recent(recent)
{
}

bool DocumentStore::saveXML()
{
    if (!m_document.isOpen())
        return true;
    if (!confirmOverOtherChanges())
        return false;
    saveXMLAs(m_config.xmlPath());
    return true;
}

std::optional<DocumentStore::DiskStamp> DocumentStore::stampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return DiskStamp{info.size(), info.lastModified()};
}

void DocumentStore::noteOnDisk()
{
    m_onDisk = stampOf(diskPath(m_config.xmlPath()));
}

// A checkout, a text editor or a generator may have written the file since:
// their work is not written over without a word. A file they removed is
// simply saved again.
bool DocumentStore::confirmOverOtherChanges() const
{
    const QString path = m_config.xmlPath();
    const std::optional<DiskStamp> now = stampOf(diskPath(path));
    if (!now || now == m_onDisk)
        return true;
    return prompts().message(Message::yesNo(
               QCoreApplication::translate("hx::Files",
                                           "%1 was changed by another program since it was opened "
                                           "or saved here. Do you want to save over those changes?")
                   .arg(path))) == Answer::Yes;
}

void DocumentStore::saveXMLAs(const QString& path)
{
    Q_EMIT aboutToSave();
    // The file the overwrite question asked about, whichever separators the path has.
    const QString file = diskPath(path);
    const int unwritten = m_document.saveTo(file);
    if (file == diskPath(m_config.xmlPath()))
        noteOnDisk();
    m_recent.addLastFile(path.toLower());
    logStatus(QCoreApplication::translate("hx::Files", "%1 saved").arg(path));
    // XML has no way to write such a character in a comment or a name in this
    // encoding; the file keeps its encoding, which its readers expect, and the
    // user learns what it could not hold while the editor still shows it.
    if (unwritten > 0)
        prompts().message(Message::warning(
            QCoreApplication::translate("hx::Files",
                                        "%1 was saved, but %2 character(s) in comments or names cannot be "
                                        "written in the file's encoding and were saved as \"?\".")
                .arg(path)
                .arg(unwritten)));
}

QString xmlFileFilter()
{
    return QCoreApplication::translate("hx::Files", "XML file (*.xml)|*.xml|");
}

QString DocumentStore::chooseSaveAsPath() const
{
    for (;;) {
        const QString path = showSaveDialog(QCoreApplication::translate("hx::Files", "Save XML file as"),
                                            xmlFileFilter(), m_config.xmlPath());
        if (path.isEmpty() || confirmOverwrite(path))
            return path;
    }
}

bool DocumentStore::confirmOverwrite(const QString& path)
{
    if (!QFileInfo::exists(diskPath(path)))
        return true;
    return prompts().message(Message::yesNo(QCoreApplication::translate(
               "hx::Files", "File already exists. Are you sure you want to overwrite it?"))) == Answer::Yes;
}

bool DocumentStore::saveBeforeClosing()
{
    bool saved = false;
    if (runReported([&] { saved = saveXML(); }) && saved)
        return true;
    for (;;) {
        QString path;
        if (!runReported([&] { path = chooseSaveAsPath(); }) || path.isEmpty())
            return false;
        if (runReported([&] { saveXMLAs(path); }))
            return true;
    }
}

bool DocumentStore::closeAskingToSave(bool closeFile)
{
    if (!m_document.isOpen())
        return true;
    const Answer a = prompts().message(Message::yesNo(
        QCoreApplication::translate("hx::Messages", "Do you want to save the currently open XML file?"),
        QStringLiteral("HalvoretXML")));
    if (a == Answer::Yes && !saveBeforeClosing())
        return false;
    if (closeFile)
        closeXML();
    return true;
}

void DocumentStore::newXML(const QString& path)
{
    m_config.setXmlPath(path);
    registerBglPath(path);
    m_document.createEmpty();
    noteOnDisk(); // a file there was one the user chose to overwrite
    Q_EMIT created(path);
    logStatus(QCoreApplication::translate("hx::Files", "%1 created").arg(path));
}

bool DocumentStore::loadXML(const QString& path)
{
    ParsedXml parsed = PlacementDocument::parseFile(diskPath(path));
    const XmlLoadResult& result = parsed.result;
    if (!result.ok) {
        QString where;
        if (result.line > 0)
            where = QCoreApplication::translate("hx::Files", " (line %1, column %2)")
                        .arg(result.line)
                        .arg(result.column);
        prompts().message(Message::error(QCoreApplication::translate("hx::Files", "Could not load %1: %2%3")
                                             .arg(path, result.error, where)));
        return false;
    }
    m_config.setXmlPath(path);
    registerBglPath(path);
    m_document.adopt(std::move(parsed));
    noteOnDisk();
    Q_EMIT loaded(path);
    m_recent.addLastFile(path);
    logStatus(QCoreApplication::translate("hx::Files", "%1 loaded").arg(path.toLower()));
    return true;
}

void DocumentStore::closeXML()
{
    m_document.close();
    Q_EMIT closed();
}

QString DocumentStore::bglPathFor(const QString& xmlPath)
{
    QString bgl = xmlPath.toLower();
    bgl.replace(QStringLiteral(".xml"), QStringLiteral(".bgl"));
    return bgl;
}

void DocumentStore::registerBglPath(const QString& path)
{
    const QString lower = path.toLower();
    for (const pugi::xml_node& n : m_config.elements("BGLPath")) {
        if (QString::fromUtf8(n.first_attribute().value()).toLower() == lower)
            return;
    }
    pugi::xml_node node = m_config.append("BGLPath", bglPathFor(path));
    node.append_attribute("fileName") = path.toUtf8().constData();
}

} // namespace hx
