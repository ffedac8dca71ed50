// SPDX-License-Identifier: GPL-3.0-or-later
#include "scriptedprompts.h"

#include <gtest/gtest.h>

namespace hx::test {

namespace {
// The next scripted answer; asked without one, the test fails and the dialog reads as cancelled.
QString nextScripted(std::deque<QString>& script, const std::string& what)
{
    if (script.empty()) {
        ADD_FAILURE() << "unscripted " << what;
        return {};
    }
    const QString next = script.front();
    script.pop_front();
    return next;
}
} // namespace

ScriptedPrompts::ScriptedPrompts() : m_previous(&prompts())
{
    setPrompts(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    setPrompts(m_previous);
}

ScriptedPrompts& ScriptedPrompts::answer(Answer a)
{
    m_answers.push_back(a);
    return *this;
}

ScriptedPrompts& ScriptedPrompts::file(const QString& path)
{
    m_files.push_back(path);
    return *this;
}

ScriptedPrompts& ScriptedPrompts::folder(const QString& path)
{
    m_folders.push_back(path);
    return *this;
}

Answer ScriptedPrompts::message(const Message& m)
{
    messages.push_back(m);
    if (m.buttons == Buttons::Ok)
        return Answer::Ok;
    if (m_answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << m.text.toStdString();
        return Answer::Cancel;
    }
    const Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

QString ScriptedPrompts::chooseFile(const FileRequest& r)
{
    fileRequests.push_back(r);
    return nextScripted(m_files, "file dialog: " + r.title.toStdString());
}

QString ScriptedPrompts::chooseFolder(const QString& instruction)
{
    folderRequests << instruction;
    return nextScripted(m_folders, "folder dialog");
}

ScriptedPrompts& ScriptedPrompts::text(const QString& choice)
{
    m_texts.push_back(choice);
    return *this;
}

QString ScriptedPrompts::chooseText(const ChoiceRequest& r)
{
    choiceRequests.push_back(r);
    return nextScripted(m_texts, "choice: " + r.title.toStdString());
}

QStringList ScriptedPrompts::texts() const
{
    QStringList t;
    for (const Message& m : messages)
        t << m.text;
    return t;
}

} // namespace hx::test
