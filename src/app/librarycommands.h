// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace hx {

class Session;

// The Objects menu's library and local-model commands: libraries go into the
// configuration, local models into the open placement file. The catalogue's
// tree follows what they tell.
class LibraryCommands : public QObject
{
    Q_OBJECT
  public:
    explicit LibraryCommands(Session& session, QObject* parent = nullptr);

    void mAddLib_Click();
    void mTarvexLibrary_Click();
    void mAddMDL_Click();
    void mAddMDLFolder_Click();
    // `chosen`: the entry selected in the catalogue's tree ("" for none).
    void mRemoveMDL_Click(const QString& chosen);
    void mRescanTree_Click();

    // Takes the model's declarations and every object placed from it out of
    // the open file as one undo step, then rebuilds the catalogue.
    void removeLocalModel(const QString& guid);

  Q_SIGNALS:
    // The catalogue is to be built again from all its sources.
    void rescanRequested();
    // The entry the tree is to select: a model just declared, or the local
    // models' category after one was removed.
    void entryChosen(const QString& key);

  private:
    void addLibrary(const QString& title, const char* element, const QString& report);
    void declare(const QString& sourceFile);

    Session& m_session;
};

} // namespace hx
