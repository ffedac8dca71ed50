// SPDX-License-Identifier: GPL-3.0-or-later
#include "compile/boundedlog.h"

#include <QCoreApplication>

#include <algorithm>

namespace hx {

namespace {
// The bytes the characters take in UTF-8, as the console wrote them.
qsizetype utf8Bytes(QStringView text)
{
    qsizetype bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A surrogate pair is four bytes: two for each half.
        bytes += u < 0x80 ? 1 : u < 0x800 || c.isSurrogate() ? 2 : 3;
    }
    return bytes;
}
} // namespace

BoundedLog::BoundedLog(qsizetype limit) : m_limit(std::max<qsizetype>(limit, 2)) {}

BoundedLog::Change BoundedLog::append(const QString& chunk)
{
    QString piece = chunk;
    if (m_pendingReturn) {
        piece.prepend(u'\r');
        m_pendingReturn = false;
    }
    // A CR at the end may be the first half of a CR LF: wait for the next
    // chunk, or for the empty one that ends the output.
    if (!chunk.isEmpty() && piece.endsWith(u'\r')) {
        piece.chop(1);
        m_pendingReturn = true;
    }
    piece.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    piece.replace(u'\r', u'\n');
    m_text += piece;
    m_takenIn += piece.size();
    Change change{piece, 0};
    if (size() > m_limit)
        change.dropped = dropFront();
    return change;
}

qsizetype BoundedLog::dropFront()
{
    // Down to three quarters of the limit, so that dropping (and the view's
    // matching edit) happens once per quarter of the limit, not per chunk.
    const qsizetype excess = size() - m_limit * 3 / 4;
    qsizetype cut = m_text.indexOf(u'\n', m_start + excess - 1);
    // One line longer than the limit loses its start.
    cut = cut < 0 ? m_start + excess : cut + 1;
    const qsizetype count = cut - m_start;
    const QStringView gone = QStringView(m_text).mid(m_start, count);
    m_droppedLines += gone.count(u'\n');
    m_droppedBytes += utf8Bytes(gone);
    m_start = cut;
    // The dropped text is given back once it is as large as what stays: each
    // character is moved at most once more.
    if (m_start > size()) {
        m_text.remove(0, m_start);
        m_start = 0;
    }
    return count;
}

void BoundedLog::clear()
{
    const int clears = m_clears + 1;
    *this = BoundedLog(m_limit);
    m_clears = clears;
}

QString BoundedLog::note() const
{
    if (m_droppedBytes == 0)
        return {};
    return QCoreApplication::translate("hx::Compile", "… earlier lines dropped (%1 lines, %2 MB)")
        .arg(m_droppedLines)
        .arg(double(m_droppedBytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

QString BoundedLog::shown() const
{
    const QString n = note();
    return n.isEmpty() ? text().toString() : n + u'\n' + text().toString();
}

} // namespace hx
