// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

class QAction;
class QMainWindow;
class QMenu;

namespace hx {

// The menus and entries the program acts on, each by its own member; the
// object names stay for the accessibility layer and the tests.
struct MenuActions
{
    QMenu *mFile = nullptr, *mEdit = nullptr, *mObjects = nullptr, *mView = nullptr, *mXMLList = nullptr;
    QMenu* mMapMenu = nullptr; // the map's own menu: a right click on the map
    QAction *mNew = nullptr, *mOpen = nullptr, *mSave = nullptr, *mSaveAs = nullptr, *mCompile = nullptr;
    QAction *mExportSHP = nullptr, *mNothingLastFile = nullptr, *mQuit = nullptr;
    std::array<QAction*, 8> mLastFile{};
    QAction *mUndo = nullptr, *mScaleRand = nullptr, *mCoorConv = nullptr, *mImportSHP = nullptr;
    QAction *mCut = nullptr, *mCopy = nullptr, *mPaste = nullptr, *mPasteAtAircraft = nullptr,
            *mDuplicate = nullptr, *mPasteHere = nullptr;
    QAction *mFind = nullptr, *mFindNext = nullptr, *mFindPrevious = nullptr;
    QAction *mAddNewBefore = nullptr, *mAddNewEnd = nullptr, *mUpdateObject = nullptr;
    QAction *mReplaceAll = nullptr, *mSelectInstances = nullptr;
    QAction *mAddLib = nullptr, *mTarvexLibrary = nullptr, *mAddMDL = nullptr, *mRemoveMDL = nullptr;
    QAction *mAddMDLFolder = nullptr, *mRescanTree = nullptr;
    QAction *mObjectTree = nullptr, *mObjectProperties = nullptr, *mPreviewWindow = nullptr,
            *mMapWindow = nullptr;
    QAction *mAddLayer = nullptr, *mRemoveLayer = nullptr;
    QAction* mProblemsWindow = nullptr;
    QAction* mAbout = nullptr;
    QAction *mRemoveObject = nullptr, *mMoveUp = nullptr, *mMoveDown = nullptr;
};

// Builds every menu and entry of the main window from the tables. The recent
// files are mLastFile0 to mLastFile7.
MenuActions buildMenuTree(QMainWindow& main);

} // namespace hx
