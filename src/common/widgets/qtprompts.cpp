// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/widgets/qtprompts.h"

#include "common/paths.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace hx {

namespace {
QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(Answer a)
{
    switch (a) {
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Ok:
        break;
    }
    return QMessageBox::Ok;
}
} // namespace

QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        out << (parts[i].contains(QLatin1Char('(')) ? parts[i]
                                                    : parts[i] + QStringLiteral(" (") + pattern + u')');
    }
    return out.join(QStringLiteral(";;"));
}

Answer QtPrompts::message(const Message& m)
{
    // Messages come in the user's language from where they are made.
    QMessageBox box(qtIcon(m.icon), m.caption, m.text, QMessageBox::NoButton, m_owner);
    switch (m.buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    box.setDefaultButton(qtButton(m.defaultAnswer));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return m.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

QString QtPrompts::chooseFile(const FileRequest& r)
{
    QFileDialog dialog(m_owner, r.title, QString(), qtFilter(r.filter));
    dialog.setAcceptMode(r.kind == FileDialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Callers ask about overwriting themselves.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QString initial = nativePath(r.initialName);
    if (!initial.isEmpty()) {
        // Proposals may come lowered (stored BGL paths are): on a disk that
        // tells case apart, start in the folder as it is really spelt.
        const QFileInfo info(resolvePathCase(initial));
        dialog.setDirectory(resolvePathCase(info.absolutePath()));
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

QString QtPrompts::chooseFolder(const QString& instruction)
{
    const QString folder = QFileDialog::getExistingDirectory(m_owner, instruction, QDir::homePath());
    return folder.isEmpty() ? QString() : QDir::toNativeSeparators(folder);
}

QString QtPrompts::chooseText(const ChoiceRequest& request)
{
    bool ok = false;
    const QString text = QInputDialog::getItem(m_owner, request.title, request.label, request.choices, 0,
                                               request.editable, &ok);
    return ok ? text.trimmed() : QString();
}

} // namespace hx
