// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

#include <pugixml.hpp>

namespace hx {

// Opens the file at file's name to write, unbuffered and without truncating
// it. A pipe that no program reads is refused at once with the system's
// reason: an open that waited for a reader would hold the editor still until
// it is killed, with its work. Empty when the file is open, else why not.
QString openToWrite(QFile& file);
// "Cannot write <file>: <reason>", as every failed write is told.
QString cannotWriteText(const QString& path, const QString& reason);

// Writes one file so that a failed write never passes for success and never
// leaves the file half-written. Every write, the flush and the commit are
// checked; the first failure is kept and later writes are skipped. Serialisers
// write straight into it as a pugi writer.
class CheckedFileWriter final : public pugi::xml_writer
{
  public:
    enum class Mode {
        // The complete content replaces the file in one step: it is written
        // beside the file and renamed over it. When the folder refuses the file
        // beside it but the file itself is writable, the content is kept in
        // memory and written into the file at commit, after room for all of it
        // was reserved. A pipe or a device takes the content as it is and stays.
        Replace,
        // A file that only this run reads (an undo snapshot): whatever is at the
        // path is removed and a new file created exclusively, so that a link
        // left there is never followed.
        Fresh,
    };

    explicit CheckedFileWriter(const QString& path, Mode mode = Mode::Replace);
    ~CheckedFileWriter() override; // not committed: the old file stays, a fresh one goes

    void write(const void* data, size_t size) override;
    void write(const QByteArray& bytes) { write(bytes.constData(), size_t(bytes.size())); }

    // True when the complete content is in place.
    [[nodiscard]] bool commit();
    // commit(), throwing HxError with errorString() when it fails.
    void commitOrThrow();
    // "Cannot write <file>: <reason>" after a failure.
    QString errorString() const;
    bool failed() const { return !m_reason.isEmpty(); }

  private:
    void fail(const QString& reason);
    bool flushPending();
    void writeToFile(const char* bytes, qint64 size);
    bool commitDirect();
    bool commitFresh();
    bool commitStream();

    QString m_path;
    Mode m_mode;
    QString m_reason;
    bool m_done = false;
    bool m_direct = false;
    bool m_stream = false; // a pipe or a device: written into, never replaced
    QByteArray m_buffer;   // the content of a direct or stream write, complete before the file is touched
    // What the serialiser handed over in its small pieces, written to the file
    // in large ones: the file itself is opened unbuffered.
    QByteArray m_pending;
    qint64 m_written = 0;                         // to the file so far
    std::optional<std::pair<uint, uint>> m_owner; // of the file a replace replaces
    std::unique_ptr<QSaveFile> m_save;
    std::unique_ptr<QFile> m_fresh;
};

} // namespace hx
