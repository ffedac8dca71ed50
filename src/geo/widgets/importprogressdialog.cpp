// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/widgets/importprogressdialog.h"

#include <QCoreApplication>

#include <algorithm>

namespace hx {

ImportProgressDialog::ImportProgressDialog(QWidget* parent)
    : m_dialog(QCoreApplication::translate("hx::Geo", "Importing points..."),
               QCoreApplication::translate("hx::Geo", "Cancel"), 0, 1, parent)
{
    m_dialog.setWindowTitle(QStringLiteral("Halvoret XML"));
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(500);
    m_dialog.setAutoReset(false);
}

void ImportProgressDialog::start(qsizetype total)
{
    m_total = total;
    m_dialog.setMaximum(int(std::max<qsizetype>(total, 1)));
    m_dialog.setValue(0);
}

bool ImportProgressDialog::advance(qsizetype done)
{
    // Some hundred updates whatever the size: each one runs the event loop.
    if (done - m_shown >= std::max<qsizetype>(1, m_total / 200)) {
        m_shown = done;
        m_dialog.setValue(int(done));
    }
    return !m_dialog.wasCanceled();
}

void ImportProgressDialog::finish()
{
    m_dialog.close();
}

} // namespace hx
