// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace hx {

enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Icon { None, Error, Information, Question, Warning };
enum class Answer { Ok, Yes, No, Cancel };

struct Message
{
    QString text;
    QString caption = QStringLiteral("Halvoret XML");
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer defaultAnswer = Answer::Ok;

    static Message plain(const QString& text) { return Message{text}; }
    static Message error(const QString& text, const QString& caption = QStringLiteral("Halvoret XML"))
    {
        return Message{text, caption, Buttons::Ok, Icon::Error};
    }
    static Message info(const QString& text)
    {
        return Message{text, QStringLiteral("Halvoret XML"), Buttons::Ok, Icon::Information};
    }
    static Message warning(const QString& text)
    {
        return Message{text, QStringLiteral("Halvoret XML"), Buttons::Ok, Icon::Warning};
    }
    static Message yesNo(const QString& text, const QString& caption = QStringLiteral("Halvoret XML"))
    {
        return Message{text, caption, Buttons::YesNo, Icon::None, Answer::Yes};
    }
    static Message yesNoCancel(const QString& text)
    {
        return Message{text, QStringLiteral("Halvoret XML"), Buttons::YesNoCancel, Icon::None, Answer::Yes};
    }
};

enum class FileDialogKind { Open, Save };

struct FileRequest
{
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString filter;      // "XML file (*.xml)|*.xml|" form
    QString initialName; // as the dialog shows it
};

// A question answered by picking one of the choices or, where editable,
// typing another.
struct ChoiceRequest
{
    QString title;
    QString label;
    QStringList choices; // the first is the one offered
    bool editable = false;
};

// Every message box, question and file or folder dialog goes through here, so a
// test can script the answers and no test ever waits on a modal window.
class PromptService
{
  public:
    virtual ~PromptService() = default;
    virtual Answer message(const Message& message) = 0;
    // The chosen full path, or "" when cancelled.
    virtual QString chooseFile(const FileRequest& request) = 0;
    // The chosen folder, or "" when cancelled.
    virtual QString chooseFolder(const QString& instruction) = 0;
    // The chosen or typed text, or "" when cancelled. Where no one can be
    // asked, the choice offered.
    virtual QString chooseText(const ChoiceRequest& request) { return request.choices.value(0); }
};

PromptService& prompts();
// Not owned; the caller keeps the service alive while it is installed.
void setPrompts(PromptService* service);

} // namespace hx
