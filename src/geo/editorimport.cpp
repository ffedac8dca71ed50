// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/editorimport.h"

#include "document/placementeditor.h"

namespace hx {

EditorImportSink::EditorImportSink(PlacementEditor& editor, double heading)
    : m_editor(editor), m_heading(heading)
{
}

void EditorImportSink::begin(qsizetype)
{
    m_editor.beginAppendRun();
}

void EditorImportSink::addPoint(const QString& key, double latitude, double longitude)
{
    const EditResult added = m_editor.addNewObject(key, kAtEnd, {latitude, longitude, m_heading});
    m_refused = added.status == EditStatus::Refused;
    if (added)
        m_last = added.index;
}

bool EditorImportSink::keepGoing(qsizetype, qsizetype)
{
    return !m_refused;
}

void EditorImportSink::end()
{
    m_editor.endAppendRun();
}

} // namespace hx
