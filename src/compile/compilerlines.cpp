// SPDX-License-Identifier: GPL-3.0-or-later
#include "compile/compilerlines.h"

#include <QRegularExpression>

namespace hx {

namespace {
// Each form with the number in its first capture. ":N:" follows a file
// name: after a digit it is the middle of a time of day ("12:30:05").
const QRegularExpression& referenceForms()
{
    static const QRegularExpression forms(
        QStringLiteral(R"(\bline\s*[:=]?\s*(\d+)|\((\d+)(?:\s*,\s*\d+)?\)|(?<![\d:]):(\d+):)"),
        QRegularExpression::CaseInsensitiveOption);
    return forms;
}
} // namespace

std::optional<LineReference> findLineReference(const QString& outputLine)
{
    const QRegularExpressionMatch m = referenceForms().match(outputLine);
    if (!m.hasMatch())
        return std::nullopt;
    for (int group = 1; group <= 3; ++group) {
        if (m.capturedStart(group) < 0)
            continue;
        bool ok = false;
        const int line = m.captured(group).toInt(&ok);
        if (!ok || line <= 0)
            return std::nullopt;
        return LineReference{m.capturedStart(0), m.capturedLength(0), line};
    }
    return std::nullopt;
}

CompileSource::CompileSource(QByteArray utf8Lines, SavedFormLines lines)
    : m_text(std::move(utf8Lines)), m_lines(std::move(lines))
{
}

QString CompileSource::lineText(int line) const
{
    if (line <= 0)
        return {};
    qsizetype start = 0;
    for (int i = 1; i < line; ++i) {
        start = m_text.indexOf('\n', start);
        if (start < 0)
            return {};
        ++start;
    }
    if (start >= m_text.size())
        return {};
    qsizetype end = m_text.indexOf('\n', start);
    if (end < 0)
        end = m_text.size();
    if (end > start && m_text[end - 1] == '\r')
        --end;
    return QString::fromUtf8(m_text.constData() + start, end - start);
}

} // namespace hx
