// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session.h"

namespace hx {

Session::Session()
    : m_sim(std::make_unique<NoSimPosition>()), m_clipboard(std::make_unique<MemoryClipboard>())
{
    // A new, loaded or closed file starts a history of its own.
    QObject::connect(&store, &DocumentStore::created, &undo, &UndoHistory::reset);
    QObject::connect(&store, &DocumentStore::loaded, &undo, &UndoHistory::reset);
    QObject::connect(&store, &DocumentStore::closed, &undo, &UndoHistory::reset);
    listModel.setNameLookup([this](const QString& key) { return catalogue.getObjectName(key); });
    finder.setNameLookup([this](const QString& key) { return catalogue.getObjectName(key); });
    // A rebuilt catalogue (a library added, local models back from an undo)
    // may name the placed objects otherwise.
    QObject::connect(&catalogue.model(), &QAbstractItemModel::modelReset, &listModel,
                     &PlacementListModel::refreshNames);
    QObject::connect(&catalogue.model(), &QAbstractItemModel::modelReset, &finder,
                     &ObjectFinder::refreshNames);
    // New buildings copy the last building of their shape that was selected.
    QObject::connect(&selection, &ObjectSelection::currentChanged, &editor,
                     &PlacementEditor::rememberTemplate);
}

pugi::xml_node Session::currentObject() const
{
    return document.isOpen() ? document.object(selection.current()) : pugi::xml_node();
}

Session::~Session() = default;

} // namespace hx
