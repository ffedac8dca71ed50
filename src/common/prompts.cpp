// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/prompts.h"

#include <QDebug>

namespace hx {

namespace {
// Before the windows exist (and in tools without any), answer every question
// with its default and say what was asked on the console.
class ConsolePrompts final : public PromptService
{
  public:
    Answer message(const Message& m) override
    {
        qWarning().noquote() << m.caption << ":" << m.text;
        return m.buttons == Buttons::Ok ? Answer::Ok : m.defaultAnswer;
    }
    QString chooseFile(const FileRequest&) override { return {}; }
    QString chooseFolder(const QString&) override { return {}; }
};

PromptService*& current()
{
    static ConsolePrompts console;
    static PromptService* service = &console;
    return service;
}
} // namespace

PromptService& prompts()
{
    return *current();
}

void setPrompts(PromptService* service)
{
    static ConsolePrompts fallback;
    current() = service ? service : &fallback;
}

} // namespace hx
