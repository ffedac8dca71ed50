// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace hx {

const QMimeData* SystemClipboard::mimeData() const
{
    return QGuiApplication::clipboard()->mimeData();
}

void SystemClipboard::setMimeData(std::unique_ptr<QMimeData> data)
{
    // The clipboard owns what it is given.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

} // namespace hx
