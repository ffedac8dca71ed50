// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliprompts.h"

namespace hx {

Answer CliPrompts::message(const Message& message)
{
    if (message.icon == Icon::Error)
        ++m_errors;
    QString text = message.text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_err << "halvoret-xml-cli: " << text << Qt::endl;
    return message.defaultAnswer;
}

QString CliPrompts::chooseFile(const FileRequest&)
{
    return {};
}

QString CliPrompts::chooseFolder(const QString&)
{
    return {};
}

} // namespace hx
