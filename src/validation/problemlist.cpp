// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/problemlist.h"

#include "catalogue/catalogue.h"
#include "common/paths.h"
#include "config/configdocument.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "validation/documentcheck.h"

#include <QCoreApplication>

namespace hx {

namespace {
const char* const kHeadings[] = {
    QT_TRANSLATE_NOOP("hx::Validation", "Severity"), QT_TRANSLATE_NOOP("hx::Validation", "Code"),
    QT_TRANSLATE_NOOP("hx::Validation", "Row"), QT_TRANSLATE_NOOP("hx::Validation", "Object"),
    QT_TRANSLATE_NOOP("hx::Validation", "Message")};
}

ProblemList::ProblemList(PlacementEditor& editor, const PlacementDocument& document,
                         const Catalogue& catalogue, const ConfigDocument& config, QObject* parent)
    : QAbstractTableModel(parent), m_document(document), m_catalogue(catalogue), m_config(config)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &ProblemList::checkNow);
    connect(&editor, &PlacementEditor::objectsInserted, this, &ProblemList::scheduleCheck);
    connect(&editor, &PlacementEditor::objectsRemoved, this, &ProblemList::scheduleCheck);
    connect(&editor, &PlacementEditor::objectChanged, this, &ProblemList::scheduleCheck);
    connect(&editor, &PlacementEditor::objectsSwapped, this, &ProblemList::scheduleCheck);
    connect(&editor, &PlacementEditor::objectsReset, this, &ProblemList::scheduleCheck);
    connect(&editor, &PlacementEditor::documentLoaded, this, &ProblemList::scheduleCheck);
    connect(&editor, &PlacementEditor::documentReset, this, &ProblemList::scheduleCheck);
    // A closed document has no problems, and its nodes are gone: no row may
    // point at one until the next check.
    connect(&editor, &PlacementEditor::documentClosed, this, &ProblemList::checkNow);
    // New libraries, effects or local models change what is known.
    connect(&catalogue.model(), &QAbstractItemModel::modelReset, this, &ProblemList::scheduleCheck);
    connect(&catalogue.model(), &QAbstractItemModel::rowsInserted, this, &ProblemList::scheduleCheck);
}

void ProblemList::scheduleCheck()
{
    m_settle.start();
}

void ProblemList::checkNow()
{
    m_settle.stop();
    std::vector<Problem> found;
    if (m_document.isOpen())
        found = checkDocument(m_document, {&m_catalogue, getFolderPath(m_config.xmlPath())});
    beginResetModel();
    m_problems = std::move(found);
    m_counts = countProblems(m_problems);
    endResetModel();
    Q_EMIT countsChanged(problemCountsText(m_counts));
}

const Problem* ProblemList::problemAt(int row) const
{
    return row >= 0 && size_t(row) < m_problems.size() ? &m_problems[size_t(row)] : nullptr;
}

const Problem* ProblemList::currentProblemAt(int row)
{
    const Problem* shown = problemAt(row);
    if (!shown || !checkPending())
        return shown;
    // Compared, never read: an undo since the check has replaced every node.
    const pugi::xml_node element = shown->element;
    const CheckId check = shown->check;
    const QString attribute = shown->attribute;
    const QString name = shown->objectName;
    checkNow();
    for (const Problem& p : m_problems) {
        if (p.check == check && p.element == element && p.attribute == attribute && p.objectName == name)
            return &p;
    }
    return nullptr;
}

int ProblemList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_problems.size());
}

int ProblemList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProblemList::data(const QModelIndex& index, int role) const
{
    const Problem* p = problemAt(index.row());
    if (!p)
        return {};
    if (role == Qt::ToolTipRole)
        return p->line > 0 ? QCoreApplication::translate("hx::Validation", "%1 (line %2 of the saved file)")
                                 .arg(p->message)
                                 .arg(p->line)
                           : p->message;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case SeverityColumn:
        return p->severity() == Severity::Error ? QCoreApplication::translate("hx::Validation", "Error")
                                                : QCoreApplication::translate("hx::Validation", "Warning");
    case CodeColumn:
        return p->code();
    case RowColumn:
        return p->row() > 0 ? QVariant(p->row()) : QVariant(QString());
    case ObjectColumn:
        return p->objectName;
    case MessageColumn:
        return p->message;
    default:
        return {};
    }
}

QVariant ProblemList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QCoreApplication::translate("hx::Validation", kHeadings[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace hx
