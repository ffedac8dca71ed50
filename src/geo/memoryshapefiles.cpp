// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/memoryshapefiles.h"

#include "common/checkedfilewriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <memory>

namespace hx {

namespace {
struct MemoryFile
{
    QString path;
    QByteArray data;
    qint64 pos = 0;
    bool writable = false;
    bool dirty = false;
};

// Everything runs on the interface thread, as the rest of the shapefile code.
QString g_failure;

MemoryFile* fileOf(SAFile f)
{
    return reinterpret_cast<MemoryFile*>(f);
}

// A file to write is written whole at its close, in one step, so that an
// earlier file of that name stays whole until then; at its open only whether
// it can be: an existing file opened without truncating (a pipe that no
// program reads refused at once, never waited on), a new one by its folder.
bool canBeWritten(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QFileInfo(path).absoluteDir().exists();
    const QString why = openToWrite(file);
    if (!why.isEmpty() && g_failure.isEmpty())
        g_failure = cannotWriteText(path, why);
    return why.isEmpty();
}

// shapelib holds each open file as its handle until it closes it: the handle
// owns the file from open to close.
SAFile openFile(const char* name, const char* access)
{
    auto m = std::make_unique<MemoryFile>();
    m->path = QFile::decodeName(name);
    const bool truncate = std::strchr(access, 'w') != nullptr;
    m->writable = truncate || std::strchr(access, '+') != nullptr;
    QFile file(m->path);
    const bool opened = truncate ? canBeWritten(m->path) : file.open(QIODevice::ReadOnly);
    if (!opened)
        return nullptr;
    // As many bytes as the file holds: a device may never say it has ended.
    if (!truncate)
        m->data = file.read(file.size());
    return reinterpret_cast<SAFile>(m.release());
}

SAOffset readFile(void* p, SAOffset size, SAOffset count, SAFile f)
{
    MemoryFile* m = fileOf(f);
    if (size == 0 || m->pos >= m->data.size())
        return 0;
    const SAOffset items = std::min<SAOffset>(count, SAOffset(m->data.size() - m->pos) / size);
    std::memcpy(p, m->data.constData() + m->pos, items * size);
    m->pos += qint64(items * size);
    return items;
}

SAOffset writeFile(void* p, SAOffset size, SAOffset count, SAFile f)
{
    MemoryFile* m = fileOf(f);
    if (!m->writable)
        return 0;
    const qint64 bytes = qint64(size * count);
    if (m->pos + bytes > m->data.size())
        m->data.resize(m->pos + bytes, '\0');
    std::memcpy(m->data.data() + m->pos, p, size_t(bytes));
    m->pos += bytes;
    m->dirty = true;
    return count;
}

SAOffset seekFile(SAFile f, SAOffset offset, int whence)
{
    MemoryFile* m = fileOf(f);
    const qint64 base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->data.size() : 0;
    const qint64 to = base + qint64(offset);
    if (to < 0)
        return SAOffset(-1);
    m->pos = to;
    return 0;
}

SAOffset tellFile(SAFile f)
{
    return SAOffset(fileOf(f)->pos);
}

// The bytes go out once, at close: a flush per record would write the whole
// file each time.
int flushFile(SAFile)
{
    return 0;
}

int closeFile(SAFile f)
{
    const std::unique_ptr<MemoryFile> m(fileOf(f));
    bool ok = true;
    if (m->dirty) {
        // In one step, as every save: an earlier export of that name stays
        // whole when the new one does not fit.
        CheckedFileWriter file(m->path);
        file.write(m->data);
        ok = file.commit();
        if (!ok && g_failure.isEmpty())
            g_failure = file.errorString();
    }
    return ok ? 0 : EOF;
}

int removeFile(const char* name)
{
    return QFile::remove(QFile::decodeName(name)) ? 0 : -1;
}
} // namespace

SAHooks* memoryFileHooks(void (*onError)(const char* message))
{
    static SAHooks h = [] {
        SAHooks s;
        SASetupDefaultHooks(&s);
        s.FOpen = openFile;
        s.FRead = readFile;
        s.FWrite = writeFile;
        s.FSeek = seekFile;
        s.FTell = tellFile;
        s.FFlush = flushFile;
        s.FClose = closeFile;
        s.Remove = removeFile;
        return s;
    }();
    h.Error = onError;
    return &h;
}

bool takeMemoryFileFailure(QString& why)
{
    why = g_failure;
    g_failure.clear();
    return !why.isEmpty();
}

} // namespace hx
