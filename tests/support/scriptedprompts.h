// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/prompts.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace hx::test {

// Answers questions and dialogs from a script and records everything asked.
// Installed for its lifetime; a question with no scripted answer fails the test.
class ScriptedPrompts final : public PromptService
{
  public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    ScriptedPrompts& answer(Answer a);
    ScriptedPrompts& file(const QString& path); // "" = cancelled
    ScriptedPrompts& folder(const QString& path);
    ScriptedPrompts& text(const QString& choice); // "" = cancelled

    Answer message(const Message& message) override;
    QString chooseFile(const FileRequest& request) override;
    QString chooseFolder(const QString& instruction) override;
    QString chooseText(const ChoiceRequest& request) override;

    std::vector<Message> messages;
    std::vector<FileRequest> fileRequests;
    QStringList folderRequests;
    std::vector<ChoiceRequest> choiceRequests;

    QStringList texts() const;
    bool allUsed() const
    {
        return m_answers.empty() && m_files.empty() && m_folders.empty() && m_texts.empty();
    }

  private:
    PromptService* m_previous;
    std::deque<Answer> m_answers;
    std::deque<QString> m_files;
    std::deque<QString> m_folders;
    std::deque<QString> m_texts;
};

} // namespace hx::test
