// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace hx {

class Session;

// New, Open, Save, Save As and the recent entries: the order of questions and
// dialogs. The document work itself belongs to the store.
class FileCommands : public QObject
{
    Q_OBJECT
  public:
    explicit FileCommands(Session& session, QObject* parent = nullptr);

    void mNew_Click();
    void mOpen_Click();
    void mSave_Click();
    void mSaveAs_Click();
    void mLastFile_Click(const QString& caption);

    struct FileMenuState
    {
        bool save, saveAs, compile, exportShp;
    };
    FileMenuState fileMenuState() const;

  Q_SIGNALS:
    // New was cancelled: the placement list window closes.
    void listWindowCloseRequested();

  private:
    enum class SaveAnswer { Proceed, Cancelled };
    SaveAnswer savePrompt();
    void newCommand();

    Session& m_session;
};

} // namespace hx
