// SPDX-License-Identifier: GPL-3.0-or-later
#include "scriptedprompts.h"

#include <gtest/gtest.h>

namespace hx::test {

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
    if (m_files.empty()) {
        ADD_FAILURE() << "unscripted file dialog: " << r.title.toStdString();
        return {};
    }
    const QString f = m_files.front();
    m_files.pop_front();
    return f;
}

QString ScriptedPrompts::chooseFolder(const QString& instruction)
{
    folderRequests << instruction;
    if (m_folders.empty()) {
        ADD_FAILURE() << "unscripted folder dialog";
        return {};
    }
    const QString f = m_folders.front();
    m_folders.pop_front();
    return f;
}

QStringList ScriptedPrompts::texts() const
{
    QStringList t;
    for (const Message& m : messages)
        t << m.text;
    return t;
}

} // namespace hx::test
