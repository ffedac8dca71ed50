// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/widgets/scalerandomizerwindow.h"

#include "app/session.h"
#include "app/widgets/windows.h"

namespace hx {

ScaleRandomizerWindow::ScaleRandomizerWindow(Session& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmScaleRand"));
    setWindowTitle(QStringLiteral("Scale randomizer"));
}

void ScaleRandomizerWindow::wire(const Windows&) {}

} // namespace hx
