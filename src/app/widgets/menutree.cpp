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
    {"mFile", QT_TRANSLATE_NOOP("hx::MenuTree", "&File"), true},
    {"mEdit", QT_TRANSLATE_NOOP("hx::MenuTree", "&Edit"), true},
    {"mObjects", QT_TRANSLATE_NOOP("hx::MenuTree", "&Objects"), true},
    {"mView", QT_TRANSLATE_NOOP("hx::MenuTree", "&View"), true},
    {"mMap", QT_TRANSLATE_NOOP("hx::MenuTree", "&Map"), true},
    {"mHelp", QT_TRANSLATE_NOOP("hx::MenuTree", "&Help"), true},
    {"mXMLList", QT_TRANSLATE_NOOP("hx::MenuTree", "XMLList menu"), false},
    {"mMapMenu", QT_TRANSLATE_NOOP("hx::MenuTree", "Map menu"), false},
};

const MenuEntry kEntries[] = {
    {"mFile", "mNew", QT_TRANSLATE_NOOP("hx::MenuTree", "&New XML..."), "Ctrl+N", F::None},
    {"mFile", "mOpen", QT_TRANSLATE_NOOP("hx::MenuTree", "&Open XML..."), "Ctrl+O", F::None},
    {"mFile", "mSave", QT_TRANSLATE_NOOP("hx::MenuTree", "&Save XML"), "Ctrl+S", F::None},
    {"mFile", "mSaveAs", QT_TRANSLATE_NOOP("hx::MenuTree", "Save XML &As..."), "F12", F::None},
    {"mFile", "mCompile", QT_TRANSLATE_NOOP("hx::MenuTree", "Compile &BGL..."), "Ctrl+B", F::None},
    {"mFile", "mNothingExport", "-", "", F::Separator},
    {"mFile", "mExportSHP", QT_TRANSLATE_NOOP("hx::MenuTree", "Export as SHP file"), "", F::None},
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
    {"mFile", "mQuit", QT_TRANSLATE_NOOP("hx::MenuTree", "&Quit"), "", F::None, QKeySequence::Quit},
    {"mEdit", "mUndo", QT_TRANSLATE_NOOP("hx::MenuTree", "&Undo"), "Ctrl+Z", F::None},
    {"mEdit", "mNothingClipboard", "-", "", F::Separator},
    {"mEdit", "mCut", QT_TRANSLATE_NOOP("hx::MenuTree", "Cu&t"), "", F::Disabled, QKeySequence::Cut},
    {"mEdit", "mCopy", QT_TRANSLATE_NOOP("hx::MenuTree", "C&opy"), "", F::Disabled, QKeySequence::Copy},
    {"mEdit", "mPaste", QT_TRANSLATE_NOOP("hx::MenuTree", "&Paste"), "", F::Disabled, QKeySequence::Paste},
    {"mEdit", "mPasteAtAircraft", QT_TRANSLATE_NOOP("hx::MenuTree", "Paste at &aircraft"), "", F::Disabled},
    {"mEdit", "mDuplicate", QT_TRANSLATE_NOOP("hx::MenuTree", "&Duplicate"), "Ctrl+D", F::Disabled},
    {"mEdit", "mNothingEdit", "-", "", F::Separator},
    {"mEdit", "mScaleRand", QT_TRANSLATE_NOOP("hx::MenuTree", "Scale &randomizer..."), "", F::Checkable},
    {"mEdit", "mCoorConv", QT_TRANSLATE_NOOP("hx::MenuTree", "&Coordinate conversion..."), "", F::Checkable},
    {"mEdit", "mImportSHP", QT_TRANSLATE_NOOP("hx::MenuTree", "Import &SHP points (RD coordinates)..."), "",
     F::None},
    {"mEdit", "mNothingFind", "-", "", F::Separator},
    {"mEdit", "mFind", QT_TRANSLATE_NOOP("hx::MenuTree", "&Find..."), "", F::Disabled, QKeySequence::Find},
    {"mEdit", "mFindNext", QT_TRANSLATE_NOOP("hx::MenuTree", "Find &next"), "", F::Disabled,
     QKeySequence::FindNext},
    {"mEdit", "mFindPrevious", QT_TRANSLATE_NOOP("hx::MenuTree", "Find &previous"), "", F::Disabled,
     QKeySequence::FindPrevious},
    {"mObjects", "mAddNewBefore", QT_TRANSLATE_NOOP("hx::MenuTree", "Add new &object before selected"), "",
     F::Disabled},
    {"mObjects", "mAddNewEnd", QT_TRANSLATE_NOOP("hx::MenuTree", "Add new object at &end of list"), "",
     F::Disabled},
    {"mObjects", "mUpdateObject", QT_TRANSLATE_NOOP("hx::MenuTree", "&Update selected object"), "",
     F::Disabled},
    {"mObjects", "mReplaceAll", QT_TRANSLATE_NOOP("hx::MenuTree", "Replace all &instances..."), "",
     F::Disabled},
    {"mObjects", "mSelectInstances", QT_TRANSLATE_NOOP("hx::MenuTree", "&Select all instances"), "",
     F::Disabled},
    {"mObjects", "mNothing2", "-", "", F::Separator},
    {"mObjects", "mAddLib", QT_TRANSLATE_NOOP("hx::MenuTree", "Add user &library..."), "", F::None},
    {"mObjects", "mTarvexLibrary", QT_TRANSLATE_NOOP("hx::MenuTree", "Add T&arvex library..."), "", F::None},
    {"mObjects", "mAddMDL", QT_TRANSLATE_NOOP("hx::MenuTree", "Add local &MDL..."), "", F::Disabled},
    {"mObjects", "mRemoveMDL", QT_TRANSLATE_NOOP("hx::MenuTree", "&Remove local MDL"), "", F::Disabled},
    {"mObjects", "mAddMDLFolder", QT_TRANSLATE_NOOP("hx::MenuTree", "Mass add MDL &folder..."), "",
     F::Disabled},
    {"mObjects", "mRescanTree", QT_TRANSLATE_NOOP("hx::MenuTree", "Rescan object &tree"), "", F::None},
    {"mView", "mObjectTree", QT_TRANSLATE_NOOP("hx::MenuTree", "Object tree"), "", F::Checkable | F::Checked},
    {"mView", "mObjectProperties", QT_TRANSLATE_NOOP("hx::MenuTree", "Object properties"), "",
     F::Checkable | F::Checked},
    {"mView", "mPreviewWindow", QT_TRANSLATE_NOOP("hx::MenuTree", "Preview window"), "",
     F::Checkable | F::Checked},
    {"mView", "mMapWindow", QT_TRANSLATE_NOOP("hx::MenuTree", "Map"), "", F::Checkable | F::Checked},
    {"mView", "mProblemsWindow", QT_TRANSLATE_NOOP("hx::MenuTree", "Problems"), "",
     F::Checkable | F::Checked},
    {"mMap", "mAddLayer", QT_TRANSLATE_NOOP("hx::MenuTree", "&Add layer..."), "", F::None},
    {"mMap", "mRemoveLayer", QT_TRANSLATE_NOOP("hx::MenuTree", "&Remove layer"), "", F::None},
    {"mHelp", "mAbout", QT_TRANSLATE_NOOP("hx::MenuTree", "&About Halvoret XML..."), "", F::None},
    {"mXMLList", "mRemoveObject", QT_TRANSLATE_NOOP("hx::MenuTree", "Remove object"), "", F::None},
    {"mXMLList", "mMoveUp", QT_TRANSLATE_NOOP("hx::MenuTree", "Move upwards"), "", F::None},
    {"mXMLList", "mMoveDown", QT_TRANSLATE_NOOP("hx::MenuTree", "Move downwards"), "", F::None},
    {"mMapMenu", "mPasteHere", QT_TRANSLATE_NOOP("hx::MenuTree", "Paste &here"), "", F::None},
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
