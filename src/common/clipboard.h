// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMimeData>

#include <memory>

namespace hx {

// What the commands put on and read from the clipboard. The program runs over
// the desktop's (SystemClipboard); code without a display keeps its own in
// memory (MemoryClipboard), so the commands need no window to be used.
class Clipboard
{
  public:
    virtual ~Clipboard() = default;
    // Null when the clipboard holds nothing.
    virtual const QMimeData* mimeData() const = 0;
    virtual void setMimeData(std::unique_ptr<QMimeData> data) = 0;
};

class MemoryClipboard final : public Clipboard
{
  public:
    const QMimeData* mimeData() const override { return m_data.get(); }
    void setMimeData(std::unique_ptr<QMimeData> data) override { m_data = std::move(data); }

  private:
    std::unique_ptr<QMimeData> m_data;
};

// The desktop's clipboard; needs a QGuiApplication.
class SystemClipboard final : public Clipboard
{
  public:
    const QMimeData* mimeData() const override;
    void setMimeData(std::unique_ptr<QMimeData> data) override;
};

} // namespace hx
