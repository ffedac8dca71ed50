// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/widgets/problemswindow.h"

#include "app/session.h"
#include "validation/problemlist.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace hx {

ProblemsWindow::ProblemsWindow(Session& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_table(new QTableView(this))
{
    setObjectName(QStringLiteral("frmProblems"));
    setWindowTitle(QCoreApplication::translate("hx::Windows", "Problems"));
    m_table->setObjectName(QStringLiteral("problemTable"));
    m_table->setModel(&session.problems);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    // Enter and a double-click both activate a row.
    connect(m_table, &QAbstractItemView::activated, this, &ProblemsWindow::activateProblem);
}

void ProblemsWindow::activateProblem(const QModelIndex& index)
{
    if (const Problem* p = m_session.problems.currentProblemAt(index.row()))
        m_session.problemNavigator.activate(*p);
}

} // namespace hx
