// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/widgets/findbar.h"

#include "app/session.h"
#include "common/errors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace hx {

namespace {
constexpr int kRecountDelayMs = 250;
} // namespace

FindBar::FindBar(Session& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_text(new QLineEdit(this)), m_count(new QLabel(this)),
      m_recount(new QTimer(this))
{
    setObjectName(QStringLiteral("findBar"));
    m_text->setObjectName(QStringLiteral("txtFind"));
    m_text->setPlaceholderText(tr("Name, GUID, comment or kind"));
    m_text->setClearButtonEnabled(true);
    m_text->installEventFilter(this);
    m_count->setObjectName(QStringLiteral("lblMatches"));
    auto* label = new QLabel(tr("&Find:"), this);
    label->setBuddy(m_text);
    auto* previous = new QPushButton(tr("&Previous"), this);
    previous->setObjectName(QStringLiteral("cmdFindPrevious"));
    auto* next = new QPushButton(tr("&Next"), this);
    next->setObjectName(QStringLiteral("cmdFindNext"));
    auto* all = new QPushButton(tr("Select &all matches"), this);
    all->setObjectName(QStringLiteral("cmdSelectMatches"));
    auto* shut = new QToolButton(this);
    shut->setObjectName(QStringLiteral("cmdCloseFind"));
    shut->setText(tr("Close"));
    shut->setAutoRaise(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{label, m_text, previous, next, all, m_count})
        row->addWidget(w);
    row->addStretch();
    row->addWidget(shut);
    connect(m_text, &QLineEdit::textChanged, this, &FindBar::textEdited);
    connect(previous, &QPushButton::clicked, this, [this] { step(true); });
    connect(next, &QPushButton::clicked, this, [this] { step(false); });
    connect(all, &QPushButton::clicked, this, &FindBar::selectAll);
    connect(shut, &QToolButton::clicked, this, &FindBar::close);
    m_recount->setSingleShot(true);
    m_recount->setInterval(kRecountDelayMs);
    connect(m_recount, &QTimer::timeout, this, &FindBar::showCount);
    const PlacementEditor* editor = &session.editor;
    connect(editor, &PlacementEditor::objectsInserted, m_recount, qOverload<>(&QTimer::start));
    connect(editor, &PlacementEditor::objectsRemoved, m_recount, qOverload<>(&QTimer::start));
    connect(editor, &PlacementEditor::objectChanged, m_recount, qOverload<>(&QTimer::start));
    for (auto whole : kObjectListReplaced)
        connect(editor, whole, m_recount, qOverload<>(&QTimer::start));
}

void FindBar::open()
{
    // The objects' texts are read now rather than at the first keystroke.
    runReported([this] { m_session.finder.prepare(); });
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
    showCount();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_text || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        step(key->modifiers() & Qt::ShiftModifier);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FindBar::textEdited(const QString& text)
{
    runReported([&] { m_session.commands.findText(text); });
    showCount();
}

void FindBar::step(bool backwards)
{
    runReported([&] { m_session.commands.findNext(backwards); });
}

void FindBar::selectAll()
{
    runReported([&] { m_session.commands.selectAllMatches(); });
}

void FindBar::close()
{
    hide();
    Q_EMIT closed();
}

void FindBar::showCount()
{
    if (isVisible())
        runReported([&] { m_count->setText(m_session.commands.matchSummary()); });
}

} // namespace hx
