// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/placementeditor.h"
#include "map/mapshapes.h"
#include "map/mapview.h"
#include "map/spatialindex.h"

#include <QObject>
#include <QTimer>

#include <pugixml.hpp>

#include <string>
#include <unordered_set>
#include <vector>

namespace hx {

class PlacementDocument;
class PlacementEditor;

// Every placed object of the document (nested ones included) as a shape on
// the map plane, kept in step with the editor's changes and indexed for
// culling and hit testing. The plane's origin follows the objects of each
// newly loaded document; an undo keeps it, so the view stays put.
//
// Reading every object is a pass over the whole document, so an open or an
// undo of a large file does not wait for it: the objects are read in slices
// between events, and the shapes take over when the last slice is read (a
// file that fits in one slice is read at once). Inserts, removes, swaps and
// changes touch only their own objects.
class MapScene : public QObject
{
    Q_OBJECT
  public:
    explicit MapScene(PlacementEditor& editor, QObject* parent = nullptr);

    const MapProjection& projection() const { return m_projection; }
    const std::vector<MapShape>& shapes() const { return m_shapes; }
    const SpatialIndex& index() const { return m_index; }
    // Whether the shapes are those of every object of the document; while
    // not, the previous ones (none after an open) are shown.
    bool complete() const { return !m_build.running; }
    // Reads what is left at once, for a step that needs every shape now.
    void finish();

    // The extent of every object, plane metres; null when there are none.
    QRectF extent() const;

    // Objects that may show in the view, in document order.
    std::vector<int> visible(const MapView& view) const;
    // The object under a screen point: a symbol within its reach first, then
    // the topmost outline holding the point or passing within `tolerance`
    // pixels; -1 for none.
    int hitTest(const MapView& view, const QPointF& screen, double tolerance = 3.0) const;
    // Objects whose position lies inside a screen rectangle, in document order.
    std::vector<int> objectsIn(const MapView& view, const QRectF& screenRect) const;
    // Where the objects go when moved by a screen offset: each keeps its own
    // ground offset, so a group moves rigidly however far from the origin it is.
    std::vector<GeoPoint> movedBy(const MapView& view, const std::vector<int>& objects,
                                  const QPointF& screenDelta) const;

    // Writes the positions of objects (as movedBy gives them) as one undo
    // step; false when the history refused the step and nothing moved.
    static bool moveObjects(PlacementEditor& editor, const std::vector<int>& objects,
                            const std::vector<GeoPoint>& positions);

  Q_SIGNALS:
    // A document was opened or created, in a plane of its own: views fit it
    // and the layers of that file open.
    void projectionChanged();
    void changed();
    // The shapes of every object are in: after an open, an undo, a reset.
    void completed();

  private:
    void onReplaced();
    void onClosed();
    void rebuild();
    void startBuild(bool newPlane);
    bool readSlice();
    void adoptBuild();
    void indexShapes();
    MapShape placedShape(int index) const;
    void onObjectModified(int index);
    void onInserted(int first, int count);
    void onRemoved(const ObjectRanges& ranges);
    void onSwapped(int upper);

    const PlacementDocument& m_document;
    MapProjection m_projection;
    std::vector<MapShape> m_shapes;
    std::unordered_set<std::string> m_models; // declared since the last structure change
    std::vector<pugi::xml_node> m_modelNodes; // the document's models when m_models was read
    SpatialIndex m_index;
    struct Build
    {
        bool running = false;
        bool newPlane = false; // an open: the plane's origin follows the new objects
        bool placing = false;  // every object read; now placed in the plane
        std::size_t next = 0;  // the next object to read or place
        std::vector<MapShape> shapes;
        MapProjection projection = MapProjection(); // explicit: a braced reset cannot make one
    } m_build;
    QTimer m_slices;
};

// The origin that suits a set of objects: the median latitude and longitude,
// which one stray object at 0, 0 does not drag away.
GeoPoint medianPosition(std::vector<GeoPoint> points);

} // namespace hx
