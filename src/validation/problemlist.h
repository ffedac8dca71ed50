// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "validation/problem.h"

#include <QAbstractTableModel>
#include <QTimer>

#include <vector>

namespace hx {

class Catalogue;
class ConfigDocument;
class PlacementDocument;
class PlacementEditor;

// The problems of the open document as a table, checked again a moment after
// the document or the catalogue changes: a burst of edits (typing into the
// grid, an import) costs one check at its end, never one per key.
class ProblemList : public QAbstractTableModel
{
    Q_OBJECT
  public:
    enum Column { SeverityColumn, CodeColumn, RowColumn, ObjectColumn, MessageColumn, ColumnCount };
    static constexpr int kSettleMs = 300;

    ProblemList(PlacementEditor& editor, const PlacementDocument& document, const Catalogue& catalogue,
                const ConfigDocument& config, QObject* parent = nullptr);

    const std::vector<Problem>& problems() const { return m_problems; }
    const Problem* problemAt(int row) const;
    // The problem a row shows, as the file stands now: when an edit since the
    // last check may have moved the object or mended it, the check is made
    // now and the same problem (same check of the same element) is looked for
    // in its result; null when it is gone. What a double-click or Enter leads to.
    const Problem* currentProblemAt(int row);
    ProblemCounts counts() const { return m_counts; }

    // The check the timer would make, made now.
    void checkNow();
    bool checkPending() const { return m_settle.isActive(); }
    // Another check after the settling time; what every change calls.
    void scheduleCheck();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  Q_SIGNALS:
    // After every check: "2 errors, 1 warning".
    void countsChanged(const QString& text);

  private:
    const PlacementDocument& m_document;
    const Catalogue& m_catalogue;
    const ConfigDocument& m_config;
    QTimer m_settle;
    std::vector<Problem> m_problems;
    ProblemCounts m_counts;
};

} // namespace hx
