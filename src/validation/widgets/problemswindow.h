// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QModelIndex;
class QTableView;

namespace hx {

class Session;

// frmProblems: the problems of the open file, one row each. Double-click or
// Enter on a row leads to its object, or to its model's catalogue entry
// (ProblemNavigator).
class ProblemsWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit ProblemsWindow(Session& session, QWidget* parent = nullptr);

    QTableView& table() const { return *m_table; }
    void activateProblem(const QModelIndex& index);

  private:
    Session& m_session;
    QTableView* m_table;
};

} // namespace hx
