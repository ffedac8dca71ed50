// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace hx {

// The tail of a console's output as the compile log shows it. Line ends
// become single line breaks (a CR LF may be split between two chunks); once
// the text passes its limit the oldest whole lines go, and a note says how
// many and how much. A compiler that prints hundreds of megabytes costs no
// more than the limit.
class BoundedLog
{
  public:
    // Characters kept: a few megabytes of output.
    static constexpr qsizetype kDefaultLimit = 2 * 1024 * 1024;

    explicit BoundedLog(qsizetype limit = kDefaultLimit);

    // What one append did: `added` went to the end of the text, then
    // `dropped` characters left its front.
    struct Change
    {
        QString added;
        qsizetype dropped = 0;
    };

    // An empty chunk ends the output: a CR held back for its LF counts then.
    Change append(const QString& chunk);
    void clear();

    QStringView text() const { return QStringView(m_text).mid(m_start); }
    qsizetype size() const { return m_text.size() - m_start; }
    // The characters the buffer holds room for, dropped text not yet given
    // back included: a small multiple of the limit however much arrives.
    qsizetype heldCharacters() const { return m_text.capacity(); }
    qsizetype limit() const { return m_limit; }
    // What went to the end of the text since the log was made or cleared, and
    // how often it was cleared: a view that remembers both follows the log.
    qsizetype takenIn() const { return m_takenIn; }
    int clears() const { return m_clears; }
    qsizetype droppedLines() const { return m_droppedLines; }
    qsizetype droppedBytes() const { return m_droppedBytes; }
    // "… earlier lines dropped (N lines, X MB)"; empty while nothing went.
    QString note() const;
    // The note on a line of its own, then the text.
    QString shown() const;

  private:
    qsizetype dropFront();

    qsizetype m_limit;
    QString m_text;
    qsizetype m_start = 0;
    qsizetype m_droppedLines = 0;
    qsizetype m_droppedBytes = 0;
    qsizetype m_takenIn = 0;
    int m_clears = 0;
    bool m_pendingReturn = false;
};

} // namespace hx
