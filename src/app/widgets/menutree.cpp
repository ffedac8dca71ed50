// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/menutree.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace hx {

namespace {
using F = MenuEntry::Flags;

const MenuHeading kMenus[] = {
    {"mFile", "&File", true},
    {"mEdit", "&Edit", true},
    {"mObjects", "&Objects", true},
    {"mView", "&View", true},
    {"mMap", "&Map", true},
    {"mHelp", "&Help", true},
    {"mXMLList", "XMLList menu", false},
    {"mMapMenu", "Map menu", false},
};

const MenuEntry kEntries[] = {
    {"mFile", "mNew", "&New XML...", "Ctrl+N", F::None},
    {"mFile", "mOpen", "&Open XML...", "Ctrl+O", F::None},
    {"mFile", "mSave", "&Save XML", "Ctrl+S", F::None},
    {"mFile", "mSaveAs", "Save XML &As...", "F12", F::None},
    {"mFile", "mCompile", "Compile &BGL...", "Ctrl+B", F::None},
    {"mFile", "mNothingExport", "-", "", F::Separator},
    {"mFile", "mExportSHP", "Export as SHP file", "", F::None},
    {"mFile", "mNothingLastFile", "-", "", F::Separator | F::Hidden},
    {"mFile", "mLastFile0", "", "", F::Hidden},
    {"mFile", "mLastFile1", "", "", F::Hidden},
    {"mFile", "mLastFile2", "", "", F::Hidden},
    {"mFile", "mLastFile3", "", "", F::Hidden},
    {"mFile", "mLastFile4", "", "", F::Hidden},
    {"mFile", "mLastFile5", "", "", F::Hidden},
    {"mFile", "mLastFile6", "", "", F::Hidden},
    {"mFile", "mLastFile7", "", "", F::Hidden},
    {"mFile", "mNothingQuit", "-", "", F::Separator},
    {"mFile", "mQuit", "&Quit", "", F::None, QKeySequence::Quit},
    {"mEdit", "mUndo", "&Undo", "Ctrl+Z", F::None},
    {"mEdit", "mNothingClipboard", "-", "", F::Separator},
    {"mEdit", "mCut", "Cu&t", "", F::Disabled, QKeySequence::Cut},
    {"mEdit", "mCopy", "C&opy", "", F::Disabled, QKeySequence::Copy},
    {"mEdit", "mPaste", "&Paste", "", F::Disabled, QKeySequence::Paste},
    {"mEdit", "mPasteAtAircraft", "Paste at &aircraft", "", F::Disabled},
    {"mEdit", "mDuplicate", "&Duplicate", "Ctrl+D", F::Disabled},
    {"mEdit", "mNothingEdit", "-", "", F::Separator},
    {"mEdit", "mScaleRand", "Scale &randomizer...", "", F::Checkable},
    {"mEdit", "mCoorConv", "&Coordinate conversion...", "", F::Checkable},
    {"mEdit", "mImportSHP", "Import &SHP points (RD coordinates)...", "", F::None},
    {"mEdit", "mNothingFind", "-", "", F::Separator},
    {"mEdit", "mFind", "&Find...", "", F::Disabled, QKeySequence::Find},
    {"mEdit", "mFindNext", "Find &next", "", F::Disabled, QKeySequence::FindNext},
    {"mEdit", "mFindPrevious", "Find &previous", "", F::Disabled, QKeySequence::FindPrevious},
    {"mObjects", "mAddNewBefore", "Add new &object before selected", "", F::Disabled},
    {"mObjects", "mAddNewEnd", "Add new object at &end of list", "", F::Disabled},
    {"mObjects", "mUpdateObject", "&Update selected object", "", F::Disabled},
    {"mObjects", "mReplaceAll", "Replace all &instances...", "", F::Disabled},
    {"mObjects", "mSelectInstances", "&Select all instances", "", F::Disabled},
    {"mObjects", "mNothing2", "-", "", F::Separator},
    {"mObjects", "mAddLib", "Add user &library...", "", F::None},
    {"mObjects", "mTarvexLibrary", "Add T&arvex library...", "", F::None},
    {"mObjects", "mAddMDL", "Add local &MDL...", "", F::Disabled},
    {"mObjects", "mRemoveMDL", "&Remove local MDL", "", F::Disabled},
    {"mObjects", "mAddMDLFolder", "Mass add MDL &folder...", "", F::Disabled},
    {"mObjects", "mRescanTree", "Rescan object &tree", "", F::None},
    {"mView", "mObjectTree", "Object tree", "", F::Checkable | F::Checked},
    {"mView", "mObjectProperties", "Object properties", "", F::Checkable | F::Checked},
    {"mView", "mPreviewWindow", "Preview window", "", F::Checkable | F::Checked},
    {"mView", "mMapWindow", "Map", "", F::Checkable | F::Checked},
    {"mView", "mProblemsWindow", "Problems", "", F::Checkable | F::Checked},
    {"mMap", "mAddLayer", "&Add layer...", "", F::None},
    {"mMap", "mRemoveLayer", "&Remove layer", "", F::None},
    {"mHelp", "mAbout", "&About Halvoret XML...", "", F::None},
    {"mXMLList", "mRemoveObject", "Remove object", "", F::None},
    {"mXMLList", "mMoveUp", "Move upwards", "", F::None},
    {"mXMLList", "mMoveDown", "Move downwards", "", F::None},
    {"mMapMenu", "mPasteHere", "Paste &here", "", F::None},
};

// Entries a menu offers besides its own, after a separator: the same actions,
// so each keeps one key and one state.
const std::pair<const char*, const char*> kSharedEntries[] = {
    {"mXMLList", "mCut"},
    {"mXMLList", "mCopy"},
    {"mXMLList", "mPaste"},
    {"mXMLList", "mDuplicate"},
};

QAction* makeEntry(QMenu& menu, const MenuEntry& e)
{
    QAction* a = (e.flags & F::Separator)
                     ? menu.addSeparator()
                     : menu.addAction(QCoreApplication::translate("hx::MenuTree", e.caption));
    a->setObjectName(QString::fromUtf8(e.name));
    const QKeySequence key =
        *e.shortcut ? QKeySequence(QString::fromUtf8(e.shortcut)) : QKeySequence(e.standardKey);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        // Shortcuts work while a tool window has the focus, as menu accelerators do.
        a->setShortcutContext(Qt::ApplicationShortcut);
    }
    a->setEnabled(!(e.flags & F::Disabled));
    a->setVisible(!(e.flags & F::Hidden));
    a->setCheckable(e.flags & F::Checkable);
    a->setChecked(e.flags & F::Checked);
    return a;
}
} // namespace

namespace {
using M = MenuActions;

// Where each named menu and entry goes in MenuActions.
const std::pair<const char*, QMenu * M::*> kMenuMembers[] = {
    {"mFile", &M::mFile}, {"mEdit", &M::mEdit},       {"mObjects", &M::mObjects},
    {"mView", &M::mView}, {"mXMLList", &M::mXMLList}, {"mMapMenu", &M::mMapMenu},
};

const std::pair<const char*, QAction * M::*> kEntryMembers[] = {
    {"mNew", &M::mNew},
    {"mOpen", &M::mOpen},
    {"mSave", &M::mSave},
    {"mSaveAs", &M::mSaveAs},
    {"mCompile", &M::mCompile},
    {"mExportSHP", &M::mExportSHP},
    {"mNothingLastFile", &M::mNothingLastFile},
    {"mQuit", &M::mQuit},
    {"mUndo", &M::mUndo},
    {"mCut", &M::mCut},
    {"mCopy", &M::mCopy},
    {"mPaste", &M::mPaste},
    {"mPasteAtAircraft", &M::mPasteAtAircraft},
    {"mDuplicate", &M::mDuplicate},
    {"mScaleRand", &M::mScaleRand},
    {"mCoorConv", &M::mCoorConv},
    {"mImportSHP", &M::mImportSHP},
    {"mFind", &M::mFind},
    {"mFindNext", &M::mFindNext},
    {"mFindPrevious", &M::mFindPrevious},
    {"mAddNewBefore", &M::mAddNewBefore},
    {"mAddNewEnd", &M::mAddNewEnd},
    {"mUpdateObject", &M::mUpdateObject},
    {"mReplaceAll", &M::mReplaceAll},
    {"mSelectInstances", &M::mSelectInstances},
    {"mAddLib", &M::mAddLib},
    {"mTarvexLibrary", &M::mTarvexLibrary},
    {"mAddMDL", &M::mAddMDL},
    {"mRemoveMDL", &M::mRemoveMDL},
    {"mAddMDLFolder", &M::mAddMDLFolder},
    {"mRescanTree", &M::mRescanTree},
    {"mObjectTree", &M::mObjectTree},
    {"mObjectProperties", &M::mObjectProperties},
    {"mPreviewWindow", &M::mPreviewWindow},
    {"mMapWindow", &M::mMapWindow},
    {"mAddLayer", &M::mAddLayer},
    {"mRemoveLayer", &M::mRemoveLayer},
    {"mProblemsWindow", &M::mProblemsWindow},
    {"mAbout", &M::mAbout},
    {"mRemoveObject", &M::mRemoveObject},
    {"mMoveUp", &M::mMoveUp},
    {"mMoveDown", &M::mMoveDown},
    {"mPasteHere", &M::mPasteHere},
};

void place(MenuActions& actions, const char* name, QMenu* menu)
{
    for (const auto& [n, member] : kMenuMembers)
        if (qstrcmp(n, name) == 0)
            actions.*member = menu;
}

void place(MenuActions& actions, const char* name, QAction* action)
{
    for (const auto& [n, member] : kEntryMembers)
        if (qstrcmp(n, name) == 0)
            actions.*member = action;
    for (size_t i = 0; i < actions.mLastFile.size(); ++i)
        if (QString::fromLatin1(name) == QStringLiteral("mLastFile%1").arg(i))
            actions.mLastFile[i] = action;
}
} // namespace

MenuActions buildMenuTree(QMainWindow& main)
{
    MenuActions actions;
    for (const MenuHeading& h : kMenus) {
        auto* menu = new QMenu(QCoreApplication::translate("hx::MenuTree", h.caption), &main);
        menu->setObjectName(QString::fromUtf8(h.name));
        place(actions, h.name, menu);
        if (h.inMenuBar)
            main.menuBar()->addMenu(menu);
        for (const MenuEntry& e : kEntries) {
            if (qstrcmp(e.menu, h.name) == 0) {
                QAction* a = makeEntry(*menu, e);
                place(actions, e.name, a);
                // Shortcuts of menus not in the bar still need a widget to live on.
                if (!h.inMenuBar)
                    main.addAction(a);
            }
        }
    }
    const char* sharing = nullptr;
    for (const auto& [menuName, entryName] : kSharedEntries) {
        auto* menu = main.findChild<QMenu*>(QString::fromLatin1(menuName));
        if (qstrcmp(sharing, menuName) != 0)
            menu->addSeparator();
        sharing = menuName;
        menu->addAction(main.findChild<QAction*>(QString::fromLatin1(entryName)));
    }
    return actions;
}

} // namespace hx
