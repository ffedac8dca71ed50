// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geo/shapefileexchange.h"

namespace hx {

class PlacementEditor;

// An import's points through the editor: each one added at the end as its own
// undo step, within one append run so the run costs each point only its own
// nodes. Nothing is selected per point; lastAdded() names the last object
// added for the caller to show once the import is over.
class EditorImportSink : public ShapefileImportSink
{
  public:
    // Every imported object gets `heading` (read once, before the import).
    EditorImportSink(PlacementEditor& editor, double heading);

    void begin(qsizetype total) override;
    void addPoint(const QString& key, double latitude, double longitude) override;
    // Stops after an add the undo history refused (the user was told).
    bool keepGoing(qsizetype done, qsizetype total) override;
    void end() override;

    int lastAdded() const { return m_last; }

  private:
    PlacementEditor& m_editor;
    double m_heading;
    int m_last = -1;
    bool m_refused = false;
};

// What an import's end says: a refusal or failure as a message, naming the
// points kept; a count on the status line.
void reportImport(const QString& path, const ImportResult& result);

} // namespace hx
