// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/prompts.h"

class QWidget;

namespace hx {

// The real message boxes and file dialogs.
class QtPrompts final : public PromptService
{
  public:
    explicit QtPrompts(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }

    Answer message(const Message& message) override;
    QString chooseFile(const FileRequest& request) override;
    QString chooseFolder(const QString& instruction) override;
    QString chooseText(const ChoiceRequest& request) override;

  private:
    QWidget* m_owner;
};

// "XML file (*.xml)|*.xml|" as Qt's "XML file (*.xml)" filter list.
QString qtFilter(const QString& filter);

} // namespace hx
