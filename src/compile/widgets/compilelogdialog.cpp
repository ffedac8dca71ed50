// SPDX-License-Identifier: GPL-3.0-or-later
#include "compile/widgets/compilelogdialog.h"

#include "compile/compilerlines.h"

#include "common/widgets/twipsitem.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace hx {

CompileLogDialog::CompileLogDialog(QWidget* owner)
    : CompileLogDialog(owner, std::make_unique<BoundedLog>(), nullptr)
{
}

CompileLogDialog::CompileLogDialog(QWidget* owner, const BoundedLog& output)
    : CompileLogDialog(owner, nullptr, &output)
{
}

CompileLogDialog::CompileLogDialog(QWidget* owner, std::unique_ptr<BoundedLog> ownOutput,
                                   const BoundedLog* output)
    : QDialog(owner), m_close(new QPushButton(QCoreApplication::translate("hx::Windows", "Close"), this)),
      m_log(new QPlainTextEdit(this)), m_ownOutput(std::move(ownOutput)),
      m_output(output ? output : m_ownOutput.get()), m_shownClears(m_output->clears()),
      m_shownTakenIn(m_output->takenIn()), m_shownSize(m_output->size())
{
    setObjectName(QStringLiteral("frmCompile"));
    setWindowTitle(QCoreApplication::translate("hx::Windows", "Compile log"));
    setAttribute(Qt::WA_DeleteOnClose); // closing unloads it: the next compile starts empty
    m_log->setObjectName(QStringLiteral("txt_compile_log"));
    m_log->setReadOnly(true);
    // The log is never edited: an undo record per chunk would keep every
    // line the buffer drops.
    m_log->setUndoRedoEnabled(false);
    m_log->viewport()->installEventFilter(this);
    m_log->installEventFilter(this);
    // A caret the arrows move, so that the keyboard reaches every line.
    m_log->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_log->viewport()->setMouseTracking(true);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setDefault(true);
    QGridLayout* grid = formGrid(*this);
    addAtLeast(*grid, m_log, QSize(5895, 4095), 0, 0);
    addAtLeast(*grid, m_close, QSize(1215, 375), 1, 0, 1, Qt::AlignHCenter);
    grid->setRowStretch(0, 1);
    setTabOrder(m_close, m_log);
    resizeToAtLeast(*this, QSize(6120, 4740));
    connect(m_close, &QPushButton::clicked, this, &CompileLogDialog::cmdClose_Click);
    centreOnScreen();
}

void CompileLogDialog::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void CompileLogDialog::appendLog(const QString& text)
{
    if (m_ownOutput)
        m_ownOutput->append(text);
    showNewOutput();
}

// What the log took in goes to the end of the window's text, and what it
// dropped leaves the front. A log cleared since, or one that dropped some of
// what it took in, is shown anew.
void CompileLogDialog::showNewOutput()
{
    const BoundedLog& log = *m_output;
    const qsizetype added = log.takenIn() - m_shownTakenIn;
    const qsizetype dropped = added + m_shownSize - log.size();
    if (log.clears() != m_shownClears || added > log.size()) {
        m_log->setPlainText(log.shown());
        m_noted = !log.note().isEmpty();
    } else {
        if (added > 0) {
            QTextCursor end(m_log->document());
            end.movePosition(QTextCursor::End);
            end.insertText(log.text().right(added).toString());
        }
        if (dropped > 0)
            showDropped(dropped);
    }
    if (added > 0 || log.clears() != m_shownClears)
        m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
    m_shownClears = log.clears();
    m_shownTakenIn = log.takenIn();
    m_shownSize = log.size();
}

// The window's text follows the buffer: the same characters leave its front,
// and the note above them says what went.
void CompileLogDialog::showDropped(qsizetype dropped)
{
    QTextDocument* document = m_log->document();
    QTextCursor gone(document);
    gone.setPosition(keptStart());
    gone.setPosition(keptStart() + int(dropped), QTextCursor::KeepAnchor);
    gone.removeSelectedText();
    QTextCursor note(document);
    if (m_noted)
        note.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    note.insertText(m_noted ? m_output->note() : m_output->note() + u'\n');
    m_noted = true;
}

int CompileLogDialog::keptStart() const
{
    return m_noted ? m_log->document()->firstBlock().length() : 0;
}

QString CompileLogDialog::logText() const
{
    return m_log->toPlainText();
}

std::optional<LineReference> CompileLogDialog::linkIn(const QTextBlock& block) const
{
    // The note of dropped lines names no line of the input.
    if (keptStart() > 0 && block == m_log->document()->firstBlock())
        return std::nullopt;
    std::optional<LineReference> ref = findLineReference(block.text());
    if (ref && ref->line > m_linkedLines)
        ref.reset();
    return ref;
}

void CompileLogDialog::linkLineReferences(int lineCount)
{
    m_linkedLines = lineCount;
    for (QTextBlock block = m_log->document()->begin(); block.isValid(); block = block.next()) {
        const std::optional<LineReference> ref = linkIn(block);
        if (!ref)
            continue;
        QTextCursor link(block);
        link.setPosition(block.position() + int(ref->position));
        link.setPosition(block.position() + int(ref->position + ref->length), QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorHref(QStringLiteral("line:%1").arg(ref->line));
        format.setFontUnderline(true);
        format.setForeground(palette().link());
        link.mergeCharFormat(format);
    }
}

int CompileLogDialog::linkedLineAt(const QPoint& viewportPoint) const
{
    const QString href = m_log->anchorAt(viewportPoint);
    return href.startsWith(QLatin1String("line:")) ? href.mid(5).toInt() : 0;
}

int CompileLogDialog::linkedLineAtCaret() const
{
    const std::optional<LineReference> ref = linkIn(m_log->textCursor().block());
    return ref ? ref->line : 0;
}

bool CompileLogDialog::selectNextLink(bool forward)
{
    const QTextCursor caret = m_log->textCursor();
    QTextBlock block = caret.block();
    // A line has one link at most: the caret's line holds the next one only
    // while the caret stands before it (behind it, going back), not on it.
    const std::optional<LineReference> here = linkIn(block);
    const int column = caret.position() - block.position();
    const bool onIt =
        here && caret.hasSelection() && caret.selectionStart() - block.position() == int(here->position);
    const bool ahead =
        here && !onIt &&
        (forward ? column <= int(here->position) : column >= int(here->position + here->length));
    if (!ahead)
        block = forward ? block.next() : block.previous();
    for (; block.isValid(); block = forward ? block.next() : block.previous()) {
        if (const std::optional<LineReference> ref = linkIn(block)) {
            QTextCursor link(block);
            link.setPosition(block.position() + int(ref->position));
            link.setPosition(block.position() + int(ref->position + ref->length), QTextCursor::KeepAnchor);
            m_log->setTextCursor(link);
            m_log->ensureCursorVisible();
            return true;
        }
    }
    return false;
}

// The keys a reader of a page of links expects: Tab to the next link, Enter
// to follow it. The arrows move the caret line by line; Enter follows the
// link of the caret's line as well. Enter anywhere else is the Close button's.
bool CompileLogDialog::keyInLog(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Tab:
        return modifiers == Qt::NoModifier && selectNextLink(true);
    case Qt::Key_Backtab:
        return selectNextLink(false);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const int line = linkedLineAtCaret(); line > 0 && modifiers == Qt::NoModifier) {
            Q_EMIT lineLinkClicked(line);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Tabbing into the log lands on its first link (its last, going back), as
// on a page of links.
void CompileLogDialog::enteredByTab(Qt::FocusReason reason)
{
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
        return;
    const bool forward = reason == Qt::TabFocusReason;
    QTextCursor from(m_log->document());
    from.movePosition(forward ? QTextCursor::Start : QTextCursor::End);
    m_log->setTextCursor(from);
    selectNextLink(forward);
}

bool CompileLogDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_log && event->type() == QEvent::KeyPress && keyInLog(*static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == m_log && event->type() == QEvent::FocusIn)
        enteredByTab(static_cast<QFocusEvent*>(event)->reason());
    if (watched == m_log->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (const int line = linkedLineAt(mouse->position().toPoint()))
                Q_EMIT lineLinkClicked(line);
        }
    }
    if (watched == m_log->viewport() && event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_log->viewport()->setCursor(linkedLineAt(mouse->position().toPoint()) ? Qt::PointingHandCursor
                                                                               : Qt::IBeamCursor);
    }
    return QDialog::eventFilter(watched, event);
}

void CompileLogDialog::setRunning(bool running)
{
    m_running = running;
    m_close->setEnabled(!running);
    if (!running)
        m_close->setFocus();
}

void CompileLogDialog::cmdClose_Click()
{
    close();
}

void CompileLogDialog::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CompileLogDialog::reject()
{
    if (!m_running)
        QDialog::reject();
}

} // namespace hx
