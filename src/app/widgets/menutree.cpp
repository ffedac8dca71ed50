// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/menutree.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace hx {

namespace {
using M = MenuActions;

struct MenuHeading
{
    const char* name;
    QMenu* M::*member; // where the program keeps it; null for a menu it never acts on
    const char* caption;
    bool inMenuBar; // the list's popup menu never shows in the bar
};

// Where the program keeps an entry: a member of its own, or a recent file's place.
using EntrySlot = QAction*& (*)(M&);
template <QAction* M::*member> QAction*& at(M& actions)
{
    return actions.*member;
}
template <std::size_t index> QAction*& recent(M& actions)
{
    return actions.mLastFile[index];
}

struct MenuEntry
{
    const char* menu; // object name of the menu it belongs to
    const char* name; // object name of the entry; separators too, so they can be hidden
    EntrySlot slot;   // null for an entry the program never acts on
    const char* caption;
    const char* shortcut; // the key the program has always had; wins over the desktop's
    enum Flags { None = 0, Separator = 1, Disabled = 2, Hidden = 4, Checkable = 8, Checked = 16 };
    int flags;
    // An entry without a key of its own takes the desktop's standard one.
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
};

using F = MenuEntry::Flags;

const MenuHeading kMenus[] = {
    {"mFile", &M::mFile, QT_TRANSLATE_NOOP("hx::MenuTree", "&File"), true},
    {"mEdit", &M::mEdit, QT_TRANSLATE_NOOP("hx::MenuTree", "&Edit"), true},
    {"mObjects", &M::mObjects, QT_TRANSLATE_NOOP("hx::MenuTree", "&Objects"), true},
    {"mView", &M::mView, QT_TRANSLATE_NOOP("hx::MenuTree", "&View"), true},
    {"mMap", nullptr, QT_TRANSLATE_NOOP("hx::MenuTree", "&Map"), true},
    {"mHelp", nullptr, QT_TRANSLATE_NOOP("hx::MenuTree", "&Help"), true},
    {"mXMLList", &M::mXMLList, QT_TRANSLATE_NOOP("hx::MenuTree", "XMLList menu"), false},
    {"mMapMenu", &M::mMapMenu, QT_TRANSLATE_NOOP("hx::MenuTree", "Map menu"), false},
};

const MenuEntry kEntries[] = {
    {"mFile", "mNew", at<&M::mNew>, QT_TRANSLATE_NOOP("hx::MenuTree", "&New XML..."), "Ctrl+N", F::None},
    {"mFile", "mOpen", at<&M::mOpen>, QT_TRANSLATE_NOOP("hx::MenuTree", "&Open XML..."), "Ctrl+O", F::None},
    {"mFile", "mSave", at<&M::mSave>, QT_TRANSLATE_NOOP("hx::MenuTree", "&Save XML"), "Ctrl+S", F::None},
    {"mFile", "mSaveAs", at<&M::mSaveAs>, QT_TRANSLATE_NOOP("hx::MenuTree", "Save XML &As..."), "F12",
     F::None},
    {"mFile", "mCompile", at<&M::mCompile>, QT_TRANSLATE_NOOP("hx::MenuTree", "Compile &BGL..."), "Ctrl+B",
     F::None},
    {"mFile", "mNothingExport", nullptr, "-", "", F::Separator},
    {"mFile", "mExportSHP", at<&M::mExportSHP>, QT_TRANSLATE_NOOP("hx::MenuTree", "Export as SHP file"), "",
     F::None},
    {"mFile", "mNothingLastFile", at<&M::mNothingLastFile>, "-", "", F::Separator | F::Hidden},
    {"mFile", "mLastFile0", recent<0>, "", "", F::Hidden},
    {"mFile", "mLastFile1", recent<1>, "", "", F::Hidden},
    {"mFile", "mLastFile2", recent<2>, "", "", F::Hidden},
    {"mFile", "mLastFile3", recent<3>, "", "", F::Hidden},
    {"mFile", "mLastFile4", recent<4>, "", "", F::Hidden},
    {"mFile", "mLastFile5", recent<5>, "", "", F::Hidden},
    {"mFile", "mLastFile6", recent<6>, "", "", F::Hidden},
    {"mFile", "mLastFile7", recent<7>, "", "", F::Hidden},
    {"mFile", "mNothingQuit", nullptr, "-", "", F::Separator},
    {"mFile", "mQuit", at<&M::mQuit>, QT_TRANSLATE_NOOP("hx::MenuTree", "&Quit"), "", F::None,
     QKeySequence::Quit},
    {"mEdit", "mUndo", at<&M::mUndo>, QT_TRANSLATE_NOOP("hx::MenuTree", "&Undo"), "Ctrl+Z", F::None},
    {"mEdit", "mNothingClipboard", nullptr, "-", "", F::Separator},
    {"mEdit", "mCut", at<&M::mCut>, QT_TRANSLATE_NOOP("hx::MenuTree", "Cu&t"), "", F::Disabled,
     QKeySequence::Cut},
    {"mEdit", "mCopy", at<&M::mCopy>, QT_TRANSLATE_NOOP("hx::MenuTree", "C&opy"), "", F::Disabled,
     QKeySequence::Copy},
    {"mEdit", "mPaste", at<&M::mPaste>, QT_TRANSLATE_NOOP("hx::MenuTree", "&Paste"), "", F::Disabled,
     QKeySequence::Paste},
    {"mEdit", "mPasteAtAircraft", at<&M::mPasteAtAircraft>,
     QT_TRANSLATE_NOOP("hx::MenuTree", "Paste at &aircraft"), "", F::Disabled},
    {"mEdit", "mDuplicate", at<&M::mDuplicate>, QT_TRANSLATE_NOOP("hx::MenuTree", "&Duplicate"), "Ctrl+D",
     F::Disabled},
    {"mEdit", "mNothingEdit", nullptr, "-", "", F::Separator},
    {"mEdit", "mScaleRand", at<&M::mScaleRand>, QT_TRANSLATE_NOOP("hx::MenuTree", "Scale &randomizer..."), "",
     F::Checkable},
    {"mEdit", "mCoorConv", at<&M::mCoorConv>, QT_TRANSLATE_NOOP("hx::MenuTree", "&Coordinate conversion..."),
     "", F::Checkable},
    {"mEdit", "mImportSHP", at<&M::mImportSHP>,
     QT_TRANSLATE_NOOP("hx::MenuTree", "Import &SHP points (RD coordinates)..."), "", F::None},
    {"mEdit", "mNothingFind", nullptr, "-", "", F::Separator},
    {"mEdit", "mFind", at<&M::mFind>, QT_TRANSLATE_NOOP("hx::MenuTree", "&Find..."), "", F::Disabled,
     QKeySequence::Find},
    {"mEdit", "mFindNext", at<&M::mFindNext>, QT_TRANSLATE_NOOP("hx::MenuTree", "Find &next"), "",
     F::Disabled, QKeySequence::FindNext},
    {"mEdit", "mFindPrevious", at<&M::mFindPrevious>, QT_TRANSLATE_NOOP("hx::MenuTree", "Find pre&vious"), "",
     F::Disabled, QKeySequence::FindPrevious},
    {"mObjects", "mAddNewBefore", at<&M::mAddNewBefore>,
     QT_TRANSLATE_NOOP("hx::MenuTree", "Add new &object before selected"), "", F::Disabled},
    {"mObjects", "mAddNewEnd", at<&M::mAddNewEnd>,
     QT_TRANSLATE_NOOP("hx::MenuTree", "Add new object at &end of list"), "", F::Disabled},
    {"mObjects", "mUpdateObject", at<&M::mUpdateObject>,
     QT_TRANSLATE_NOOP("hx::MenuTree", "&Update selected object"), "", F::Disabled},
    {"mObjects", "mReplaceAll", at<&M::mReplaceAll>,
     QT_TRANSLATE_NOOP("hx::MenuTree", "Replace all &instances..."), "", F::Disabled},
    {"mObjects", "mSelectInstances", at<&M::mSelectInstances>,
     QT_TRANSLATE_NOOP("hx::MenuTree", "&Select all instances"), "", F::Disabled},
    {"mObjects", "mNothing2", nullptr, "-", "", F::Separator},
    {"mObjects", "mAddLib", at<&M::mAddLib>, QT_TRANSLATE_NOOP("hx::MenuTree", "Add user &library..."), "",
     F::None},
    {"mObjects", "mTarvexLibrary", at<&M::mTarvexLibrary>,
     QT_TRANSLATE_NOOP("hx::MenuTree", "Add T&arvex library..."), "", F::None},
    {"mObjects", "mAddMDL", at<&M::mAddMDL>, QT_TRANSLATE_NOOP("hx::MenuTree", "Add local &MDL..."), "",
     F::Disabled},
    {"mObjects", "mRemoveMDL", at<&M::mRemoveMDL>, QT_TRANSLATE_NOOP("hx::MenuTree", "&Remove local MDL"), "",
     F::Disabled},
    {"mObjects", "mAddMDLFolder", at<&M::mAddMDLFolder>,
     QT_TRANSLATE_NOOP("hx::MenuTree", "Mass add MDL &folder..."), "", F::Disabled},
    {"mObjects", "mRescanTree", at<&M::mRescanTree>, QT_TRANSLATE_NOOP("hx::MenuTree", "Rescan object &tree"),
     "", F::None},
    {"mView", "mObjectTree", at<&M::mObjectTree>, QT_TRANSLATE_NOOP("hx::MenuTree", "Object tree"), "",
     F::Checkable | F::Checked},
    {"mView", "mObjectProperties", at<&M::mObjectProperties>,
     QT_TRANSLATE_NOOP("hx::MenuTree", "Object properties"), "", F::Checkable | F::Checked},
    {"mView", "mPreviewWindow", at<&M::mPreviewWindow>, QT_TRANSLATE_NOOP("hx::MenuTree", "Preview window"),
     "", F::Checkable | F::Checked},
    {"mView", "mMapWindow", at<&M::mMapWindow>, QT_TRANSLATE_NOOP("hx::MenuTree", "Map"), "",
     F::Checkable | F::Checked},
    {"mView", "mProblemsWindow", at<&M::mProblemsWindow>, QT_TRANSLATE_NOOP("hx::MenuTree", "Problems"), "",
     F::Checkable | F::Checked},
    {"mMap", "mAddLayer", at<&M::mAddLayer>, QT_TRANSLATE_NOOP("hx::MenuTree", "&Add layer..."), "", F::None},
    {"mMap", "mRemoveLayer", at<&M::mRemoveLayer>, QT_TRANSLATE_NOOP("hx::MenuTree", "&Remove layer"), "",
     F::None},
    {"mHelp", "mAbout", at<&M::mAbout>, QT_TRANSLATE_NOOP("hx::MenuTree", "&About Halvoret XML..."), "",
     F::None},
    {"mXMLList", "mRemoveObject", at<&M::mRemoveObject>, QT_TRANSLATE_NOOP("hx::MenuTree", "Remove object"),
     "", F::None},
    {"mXMLList", "mMoveUp", at<&M::mMoveUp>, QT_TRANSLATE_NOOP("hx::MenuTree", "Move upwards"), "", F::None},
    {"mXMLList", "mMoveDown", at<&M::mMoveDown>, QT_TRANSLATE_NOOP("hx::MenuTree", "Move downwards"), "",
     F::None},
    {"mMapMenu", "mPasteHere", at<&M::mPasteHere>, QT_TRANSLATE_NOOP("hx::MenuTree", "Paste &here"), "",
     F::None},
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

MenuActions buildMenuTree(QMainWindow& main)
{
    MenuActions actions;
    for (const MenuHeading& h : kMenus) {
        auto* menu = new QMenu(QCoreApplication::translate("hx::MenuTree", h.caption), &main);
        menu->setObjectName(QString::fromUtf8(h.name));
        if (h.member)
            actions.*h.member = menu;
        if (h.inMenuBar)
            main.menuBar()->addMenu(menu);
        for (const MenuEntry& e : kEntries) {
            if (qstrcmp(e.menu, h.name) == 0) {
                QAction* a = makeEntry(*menu, e);
                if (e.slot)
                    e.slot(actions) = a;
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
