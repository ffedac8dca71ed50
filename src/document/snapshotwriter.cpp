// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/snapshotwriter.h"

#include "common/checkedfilewriter.h"
#include "common/errors.h"
#include "document/placementdocument.h"

namespace hx {

namespace {
struct Stopped
{
};

// Passes the serialiser's pieces on until told to stop, and then ends the
// serialisation at its next piece: the change that waits for the stop waits
// a few kilobytes, not the rest of the file. Nothing is committed then.
struct StoppableWriter final : pugi::xml_writer
{
    StoppableWriter(pugi::xml_writer& o, const std::atomic<bool>& s) : out(o), stop(s) {}
    void write(const void* data, size_t size) override
    {
        if (stop.load(std::memory_order_relaxed))
            throw Stopped();
        out.write(data, size);
    }
    pugi::xml_writer& out;
    const std::atomic<bool>& stop;
};
} // namespace

SnapshotWriter::~SnapshotWriter()
{
    stop();
}

void SnapshotWriter::start(const PlacementDocument& document, const QString& path)
{
    stop();
    m_stop = false;
    m_ok = false;
    m_thread = std::thread([this, &document, path] {
        // Whatever goes wrong here, a stop included, only means no snapshot
        // is ready: the edit then writes its own, and reports a failure as it
        // always did. A text that needs the slower whole-text pass is left to
        // it too.
        bool ok = false;
        const bool ran = !failureOf([&] {
            CheckedFileWriter file(path, CheckedFileWriter::Mode::Fresh);
            StoppableWriter out(file, m_stop);
            ok = document.writeSnapshot(out) && !m_stop && file.commit();
        });
        m_ok = ran && ok;
    });
}

bool SnapshotWriter::wait()
{
    if (!m_thread.joinable())
        return false;
    m_thread.join();
    return m_ok;
}

void SnapshotWriter::stop()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    m_thread.join();
    m_ok = false;
}

} // namespace hx
