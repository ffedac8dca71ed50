// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace hx {

class CatalogueWindow;
class Session;

// The Objects menu's library and local-model commands: libraries go into the
// configuration, local models into the open placement file.
class LibraryCommands : public QObject
{
    Q_OBJECT
  public:
    LibraryCommands(Session& session, CatalogueWindow& tree);

    void mAddLib_Click();
    void mTarvexLibrary_Click();
    void mAddMDL_Click();
    void mAddMDLFolder_Click();
    void mRemoveMDL_Click();
    void mRescanTree_Click();

    // Takes the model's declarations and every object placed from it out of
    // the open file as one undo step, then rebuilds the catalogue.
    void removeLocalModel(const QString& guid);

  private:
    void addLibrary(const QString& title, const char* element, const QString& report);
    void declare(const QString& sourceFile);

    Session& m_session;
    CatalogueWindow& m_tree;
};

} // namespace hx
