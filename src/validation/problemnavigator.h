// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace hx {

class Catalogue;
class ObjectSelection;
struct Problem;

// Where a problem leads when the user activates it (a double-click or Enter
// in the Problems window). A placed object becomes the current object, and
// the list, grid, preview and map follow it. A model declaration has no list
// row: its entry under the catalogue's local models is chosen instead, where
// placing it or removing it starts, and the status line names the line of
// the declaration. Every problem's line and message go to the status line.
class ProblemNavigator : public QObject
{
    Q_OBJECT
  public:
    ProblemNavigator(ObjectSelection& selection, const Catalogue& catalogue, QObject* parent = nullptr);

    void activate(const Problem& problem);

  Q_SIGNALS:
    // The catalogue entry to choose and bring into view.
    void entryRequested(const QString& key);

  private:
    ObjectSelection& m_selection;
    const Catalogue& m_catalogue;
};

// "HX201 at line 12 (hangar.mdl): No object uses ..."; the line of the
// saved file, left out when unknown.
QString problemStatusText(const Problem& problem);

} // namespace hx
