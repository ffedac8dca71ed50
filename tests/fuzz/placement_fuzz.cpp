// SPDX-License-Identifier: GPL-3.0-or-later
// The placement loader with the list fill, and the save round trip: what a
// save writes loads back into the same document.
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/placementlistmodel.h"
#include "document/undohistory.h"

#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hx::fuzz::workFolder();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    hx::PlacementDocument doc;
    if (!doc.loadBuffer(bytes).ok)
        return 0;
    hx::UndoHistory undo(doc);
    hx::PlacementEditor editor(doc, undo);
    hx::PlacementListModel list(editor);
    list.setNameLookup([](const QString& key) { return key; });
    list.refill();
    for (int row = 0; row < list.rowCount(); ++row) {
        for (int column = 0; column < hx::PlacementListModel::ColumnCount; ++column)
            (void)list.cellText(row, column);
    }
    // Saved to a file in the file's own encoding and formatted, as Save does.
    const QString path = hx::fuzz::workFolder().filePath(QStringLiteral("saved.xml"));
    try {
        doc.saveTo(path);
    } catch (const hx::HxError&) {
        hx::fuzz::broken("a document that loaded could not be saved");
    }
    hx::PlacementDocument back;
    if (!back.loadFile(path).ok)
        hx::fuzz::broken("a saved file does not load");
    if (back.serialized() != doc.serialized())
        hx::fuzz::broken("a saved file loads as another document");
    if (back.objectCount() != doc.objectCount())
        hx::fuzz::broken("a saved file has another number of objects");
    // An undo snapshot restores the same document.
    hx::PlacementDocument restored;
    restored.loadBuffer(bytes);
    if (!restored.restoreSnapshot(doc.snapshot()).ok || restored.serialized() != doc.serialized())
        hx::fuzz::broken("a snapshot restores another document");
    return 0;
}
