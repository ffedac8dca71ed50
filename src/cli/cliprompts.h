// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/prompts.h"

#include <QTextStream>

namespace hx {

// Without a window every message is a line on stderr and every question takes
// its default answer; no dialog can be shown, so a file dialog is cancelled.
class CliPrompts final : public PromptService
{
  public:
    explicit CliPrompts(QTextStream& err) : m_err(err) {}

    Answer message(const Message& message) override;
    QString chooseFile(const FileRequest& request) override;
    QString chooseFolder(const QString& instruction) override;

    int errorCount() const { return m_errors; }

  private:
    QTextStream& m_err;
    int m_errors = 0;
};

} // namespace hx
