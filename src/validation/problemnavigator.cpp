// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/problemnavigator.h"

#include "catalogue/catalogue.h"
#include "common/statuslog.h"
#include "document/objectselection.h"
#include "validation/problem.h"

#include <QCoreApplication>

namespace hx {

ProblemNavigator::ProblemNavigator(ObjectSelection& selection, const Catalogue& catalogue, QObject* parent)
    : QObject(parent), m_selection(selection), m_catalogue(catalogue)
{
}

void ProblemNavigator::activate(const Problem& problem)
{
    if (problem.objectIndex >= 0)
        m_selection.setCurrent(problem.objectIndex);
    else if (!problem.modelKey.isEmpty() && m_catalogue.model().contains(problem.modelKey))
        Q_EMIT entryRequested(problem.modelKey);
    logStatus(problemStatusText(problem));
}

QString problemStatusText(const Problem& problem)
{
    QString where = problem.code();
    if (problem.line > 0)
        where = QCoreApplication::translate("hx::Validation", "%1 at line %2").arg(where).arg(problem.line);
    if (!problem.objectName.isEmpty())
        where += QStringLiteral(" (%1)").arg(problem.objectName);
    return where + QStringLiteral(": ") + problem.message;
}

} // namespace hx
