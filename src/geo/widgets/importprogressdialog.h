// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/shapefilecommands.h"

#include <QProgressDialog>

namespace hx {

// The shapefile import's progress as a window-modal dialog whose Cancel stops it.
class ImportProgressDialog : public ImportProgress
{
  public:
    explicit ImportProgressDialog(QWidget* parent);

    void start(qsizetype total) override;
    bool advance(qsizetype done) override;
    void finish() override;

  private:
    QProgressDialog m_dialog;
    qsizetype m_total = 0;
    qsizetype m_shown = 0;
};

} // namespace hx
