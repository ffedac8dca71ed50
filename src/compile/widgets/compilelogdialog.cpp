// SPDX-License-Identifier: GPL-3.0-or-later
#include "compile/widgets/compilelogdialog.h"

#include "compile/compilerlines.h"

#include "common/widgets/twipsitem.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace hx {

CompileLogDialog::CompileLogDialog(QWidget* owner)
    : QDialog(owner), m_close(new QPushButton(QCoreApplication::translate("hx::Windows", "Close"), this)),
      m_log(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmCompile"));
    setWindowTitle(QCoreApplication::translate("hx::Windows", "Compile log"));
    setAttribute(Qt::WA_DeleteOnClose); // closing unloads it: the next compile starts empty
    m_log->setObjectName(QStringLiteral("txt_compile_log"));
    m_log->setReadOnly(true);
    m_log->viewport()->installEventFilter(this);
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
    QString piece = text;
    if (m_pendingReturn) {
        piece.prepend(u'\r');
        m_pendingReturn = false;
    }
    // A CR at the end may be the first half of a CR LF: wait for the next chunk,
    // or for the empty one that ends the output.
    if (!text.isEmpty() && piece.endsWith(u'\r')) {
        piece.chop(1);
        m_pendingReturn = true;
    }
    piece.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    piece.replace(u'\r', u'\n');
    if (piece.isEmpty())
        return;
    QTextCursor end(m_log->document());
    end.movePosition(QTextCursor::End);
    end.insertText(piece);
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

QString CompileLogDialog::logText() const
{
    return m_log->toPlainText();
}

void CompileLogDialog::linkLineReferences(int lineCount)
{
    for (QTextBlock block = m_log->document()->begin(); block.isValid(); block = block.next()) {
        const std::optional<LineReference> ref = findLineReference(block.text());
        if (!ref || ref->line > lineCount)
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

bool CompileLogDialog::eventFilter(QObject* watched, QEvent* event)
{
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
