// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/widgets/previewwindow.h"

#include "app/session.h"
#include "app/widgets/windows.h"

namespace hx {

PreviewWindow::PreviewWindow(Session& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Preview"));
}

void PreviewWindow::wire(const Windows&) {}

void PreviewWindow::initPreviewRenderer() {}


void PreviewWindow::loadPreviewPicture(const QString&) {}

} // namespace hx
