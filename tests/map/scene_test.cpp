// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numbertext.h"
#include "document/objectselection.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/placementlistmodel.h"
#include "document/undohistory.h"
#include "map/mapinteraction.h"
#include "map/mapscene.h"
#include "map/mapselection.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineF>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace hx {
namespace {

QByteArray object(double lat, double lon, double heading, const QByteArray& kind)
{
    return "<SceneryObject lat=\"" + QByteArray::number(lat, 'f', 8) + "\" lon=\"" +
           QByteArray::number(lon, 'f', 8) + "\" alt=\"0M\" pitch=\"0\" bank=\"0\" heading=\"" +
           QByteArray::number(heading) + "\" altitudeIsAgl=\"TRUE\" imageComplexity=\"NORMAL\">" + kind +
           "</SceneryObject>";
}

const QByteArray kLibrary = "<LibraryObject name=\"ce97888c4988454d39db07a908b86dab\" scale=\"1\"/>";
const QByteArray kModel = "<LibraryObject name=\"6f1b2c3d4e5f40718293a4b5c6d7e8f9\" scale=\"1\"/>";
const QByteArray kEffect = "<Effect effectName=\"fx_beacon.fx\" effectParams=\"\"/>";
QByteArray rectangle(double x, double z, double scale = 1)
{
    return "<GenericBuilding scale=\"" + QByteArray::number(scale) +
           "\" bottomTexture=\"18\" windowTexture=\"32\" topTexture=\"18\" roofTexture=\"25\">"
           "<RectangularBuilding roofType=\"FLAT\" sizeX=\"" +
           QByteArray::number(x) + "\" sizeZ=\"" + QByteArray::number(z) +
           "\" sizeBottomY=\"10\" sizeWindowY=\"80\" sizeTopY=\"10\"/></GenericBuilding>";
}
const QByteArray kTwelveSided =
    "<GenericBuilding scale=\"1\"><MultiSidedBuilding buildingSides=\"12\" "
    "smoothing=\"FALSE\" sizeX=\"40\" sizeZ=\"40\" sizeBottomY=\"10\"/></GenericBuilding>";
const QByteArray kTrigger =
    "<Trigger type=\"REFUEL_REPAIR\"><Fuel type=\"100\" availability=\"YES\"/>"
    "<Vertex biasX=\"-10\" biasZ=\"-10\"/><Vertex biasX=\"10\" biasZ=\"-10\"/>"
    "<Vertex biasX=\"10\" biasZ=\"10\"/><Vertex biasX=\"-10\" biasZ=\"10\"/></Trigger>";

QByteArray file(const QByteArray& body)
{
    return "<FSData version=\"9.0\">" + body +
           "<ModelData name=\"6f1b2c3d4e5f40718293a4b5c6d7e8f9\" sourceFile=\"C:\\hangar.mdl\"/></FSData>";
}

class MapSceneTest : public ::testing::Test
{
  protected:
    void load(const QByteArray& body)
    {
        ASSERT_TRUE(document.loadBuffer(file(body)).ok);
        view.projection = scene.projection();
        view.size = QSize(800, 600);
        view.metresPerPixel = 0.25;
        view.centre = scene.shapes().front().position;
    }
    test::TempAppFolder folder;
    PlacementDocument document;
    UndoHistory undo{document};
    PlacementEditor editor{document, undo};
    MapScene scene{editor};
    MapView view;
};

TEST_F(MapSceneTest, EachKindGetsItsShape)
{
    load(object(52.3, 4.76, 0, kLibrary) + object(52.3, 4.7601, 0, kModel) +
         object(52.3, 4.7602, 0, kEffect) + object(52.3, 4.7603, 0, rectangle(40, 10)) +
         object(52.3, 4.7604, 0, kTwelveSided) + object(52.3, 4.7605, 0, kTrigger) +
         object(52.3, 4.7606, 0, "<Windsock poleHeight=\"5\"/>") +
         object(52.3, 4.7607, 0, "<GenericBuilding scale=\"1\"/>"));
    const MapSymbol expected[] = {MapSymbol::LibraryObject, MapSymbol::LocalModel, MapSymbol::Effect,
                                  MapSymbol::Footprint,     MapSymbol::Footprint,  MapSymbol::TriggerArea,
                                  MapSymbol::Other,         MapSymbol::Other};
    ASSERT_EQ(scene.shapes().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(scene.shapes()[i].symbol, expected[i]) << i;
    const MapShape& twelve = scene.shapes()[4];
    EXPECT_EQ(twelve.outline.size(), 13) << "twelve corners and the closing point";
    EXPECT_NEAR(twelve.bounds.width(), 40, 1e-3) << "the stretched polygon spans sizeX";
    EXPECT_NEAR(twelve.bounds.height(), 40, 1e-3);
    EXPECT_NEAR(scene.shapes()[5].bounds.width(), 20, 1e-9);
}

TEST_F(MapSceneTest, FootprintsAreToScaleAndTurnedByHeading)
{
    const struct
    {
        double heading, scale, east, north;
    } cases[] = {{0, 1, 40, 10}, {90, 1, 10, 40}, {180, 2, 80, 20}, {270, 0.5, 5, 20}};
    for (const auto& c : cases) {
        load(object(52.3, 4.76, c.heading, rectangle(40, 10, c.scale)));
        const MapShape& s = scene.shapes().front();
        EXPECT_NEAR(s.bounds.width(), c.east, 1e-4) << c.heading;
        EXPECT_NEAR(s.bounds.height(), c.north, 1e-4) << c.heading;
        EXPECT_NEAR(s.bounds.center().x(), s.position.x(), 1e-4) << "single-float corners";
    }
    // At 30 degrees the corner that points north-east at 0 turns clockwise.
    load(object(52.3, 4.76, 30, rectangle(40, 40)));
    const QPointF corner = scene.shapes().front().outline.first() - scene.shapes().front().position;
    const double a = 45 + 30;
    EXPECT_NEAR(corner.x(), std::sqrt(800.0) * std::sin(a * M_PI / 180), 1e-4);
    EXPECT_NEAR(corner.y(), std::sqrt(800.0) * std::cos(a * M_PI / 180), 1e-4);
}

TEST_F(MapSceneTest, NestedObjectsAndTheRealAirportAllShow)
{
    load(object(52.3, 4.76, 0, kLibrary) + "<Airport><Jetway>" + object(52.3001, 4.76, 0, kEffect) +
         "</Jetway></Airport>");
    EXPECT_EQ(scene.shapes().size(), 2u);
    EXPECT_EQ(scene.shapes()[1].symbol, MapSymbol::Effect);

    ASSERT_TRUE(document.loadFile(test::realworld("placement/LEAB_ADEP5_ARV187.xml")).ok);
    ASSERT_EQ(int(scene.shapes().size()), document.objectCount());
    EXPECT_EQ(scene.shapes().size(), 374u);
    view.projection = scene.projection();
    view.size = QSize(1000, 800);
    view.fit(scene.extent());
    EXPECT_EQ(scene.visible(view).size(), 374u);
    // A few objects stand kilometres out (the file spans 20 km); the plane sits on the airport.
    const auto nearOrigin =
        std::count_if(scene.shapes().begin(), scene.shapes().end(),
                      [](const MapShape& s) { return std::hypot(s.position.x(), s.position.y()) < 3000; });
    EXPECT_GT(nearOrigin, 340);
}

TEST_F(MapSceneTest, ClicksFindSymbolsBeforeTheOutlinesAroundThem)
{
    load(object(52.3, 4.76, 0, rectangle(40, 40)) + object(52.3, 4.76, 0, kLibrary) +
         object(52.3, 4.7605, 45, kEffect));
    const QPointF building = view.toScreen(scene.shapes()[0].position);
    EXPECT_EQ(scene.hitTest(view, building), 1) << "the symbol in the middle of the building";
    EXPECT_EQ(scene.hitTest(view, building + QPointF(60, 40)), 0) << "15 m east, 10 m south: inside";
    EXPECT_EQ(scene.hitTest(view, building + QPointF(81, 0)), 0) << "a pixel outside the wall";
    EXPECT_EQ(scene.hitTest(view, building + QPointF(90, 0)), -1);
    const QPointF effect = view.toScreen(scene.shapes()[2].position);
    EXPECT_EQ(scene.hitTest(view, effect + QPointF(5, 5)), 2);
    EXPECT_EQ(scene.hitTest(view, effect + QPointF(12, 0)), -1);
}

TEST_F(MapSceneTest, RubberBandTakesTheObjectsWhosePositionIsInside)
{
    QByteArray body;
    for (int i = 0; i < 10; ++i)
        body += object(52.3, 4.76 + i * 0.0001, 0, kLibrary); // about 6.8 m apart
    load(body);
    const QPointF a = view.toScreen(scene.shapes()[2].position),
                  b = view.toScreen(scene.shapes()[5].position);
    EXPECT_EQ(scene.objectsIn(view, QRectF(b + QPointF(1, 5), a - QPointF(1, 5))),
              (std::vector<int>{2, 3, 4, 5}))
        << "a band drawn right to left";
    EXPECT_TRUE(scene.objectsIn(view, QRectF(a + QPointF(1, -5), QSizeF(4, 10))).empty());
}

TEST_F(MapSceneTest, AMoveKeepsEveryGroundOffsetAndFollowsTheDocument)
{
    load(object(52.3, 4.76, 0, kLibrary) + object(52.31, 4.78, 0, kEffect));
    view.metresPerPixel = 0.5;
    const std::vector<GeoPoint> moved = scene.movedBy(view, {0, 1}, QPointF(100, -40));
    ASSERT_EQ(moved.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const QPointF d =
            scene.projection().toPlane(moved[std::size_t(i)]) - scene.shapes()[std::size_t(i)].position;
        EXPECT_NEAR(d.x(), 50, 1e-6);
        EXPECT_NEAR(d.y(), 20, 1e-6);
    }
    // Written back, the object is found at its new place.
    pugi::xml_node o = document.object(0);
    o.attribute("lat").set_value(QByteArray::number(moved[0].lat, 'f', 12).constData());
    o.attribute("lon").set_value(QByteArray::number(moved[0].lon, 'f', 12).constData());
    const QPointF before = view.toScreen(scene.shapes()[0].position);
    document.objectChanged(0);
    EXPECT_EQ(scene.hitTest(view, before + QPointF(100, -40)), 0);
    EXPECT_EQ(scene.hitTest(view, before), -1);
}

const QByteArray kFarApart = object(52.3086, 4.7639, 0, kLibrary) + object(0, 0, 0, kLibrary) +
                             object(-33.9, 151.2, 0, kLibrary) + object(0, 90, 0, kLibrary) +
                             object(52.31, 4.77, 0, kLibrary);

// Objects far apart: the plane lies around their median (0, 4.77), and an
// object on the equator 85 degrees east of it came back from its series 85
// degrees west, so a nudge of one pixel sent it round the earth. So far out
// the plane has no room left to move it in; it stays where it stands.
TEST_F(MapSceneTest, AMoveFarFromTheOthersStartsWhereTheObjectStands)
{
    load(kFarApart);
    const struct
    {
        int object;
        GeoPoint stands;
        bool moves;
    } cases[] = {{3, {0, 90}, false}, {2, {-33.9, 151.2}, true}, {0, {52.3086, 4.7639}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        const std::vector<GeoPoint> moved = scene.movedBy(view, {c.object}, QPointF(4, -4));
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_NEAR(moved[0].lat, c.stands.lat, 1e-4);
        EXPECT_NEAR(moved[0].lon, c.stands.lon, 1e-4);
        EXPECT_EQ(moved[0].lat != c.stands.lat || moved[0].lon != c.stands.lon, c.moves);
    }
}

// The position under the cursor, in the same far-flung file: where the plane
// tells it, the point's own position; where its series do not lead back (on
// the equator far east of the median) none, where the readout showed a
// figure from the other side of the earth or a few metres off.
TEST_F(MapSceneTest, ThePositionUnderTheCursorIsTheOneThePlaneShowsOrNone)
{
    load(kFarApart);
    const struct
    {
        GeoPoint under;
        bool told;
    } cases[] = {{{52.3086, 4.7639}, true}, {{-33.9, 151.2}, true}, {{0, 60}, true},
                 {{0, 90}, false},          {{0, 85}, false},       {{0, 80}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.under.lat).arg(c.under.lon).toStdString());
        const std::optional<GeoPoint> at = view.positionAt(view.toScreen(c.under));
        ASSERT_EQ(at.has_value(), c.told);
        if (at) {
            EXPECT_NEAR(at->lat, c.under.lat, 1e-8);
            EXPECT_NEAR(at->lon, c.under.lon, 1e-8);
        }
    }
}

// The shapes kept in step with edits against those a fresh read of the
// document gives, in the kept plane, and the index against its shapes.
void expectFreshBuild(const MapScene& kept, PlacementEditor& editor, const char* after)
{
    SCOPED_TRACE(after);
    MapScene fresh{editor};
    fresh.finish();
    ASSERT_TRUE(kept.complete());
    ASSERT_EQ(kept.shapes().size(), fresh.shapes().size());
    ASSERT_EQ(kept.index().size(), int(kept.shapes().size()));
    for (std::size_t i = 0; i < fresh.shapes().size(); ++i) {
        MapShape f = fresh.shapes()[i];
        placeShape(f, kept.projection());
        const MapShape& k = kept.shapes()[i];
        EXPECT_EQ(k.symbol, f.symbol) << i;
        EXPECT_EQ(k.geo.lat, f.geo.lat) << i;
        EXPECT_EQ(k.geo.lon, f.geo.lon) << i;
        EXPECT_EQ(k.heading, f.heading) << i;
        EXPECT_NEAR(QLineF(k.position, f.position).length(), 0, 1e-6) << i;
        ASSERT_EQ(k.outline.size(), f.outline.size()) << i;
        for (qsizetype p = 0; p < k.outline.size(); ++p)
            EXPECT_NEAR(QLineF(k.outline[p], f.outline[p]).length(), 0, 1e-6) << i;
        EXPECT_EQ(kept.index().bounds(int(i)), k.bounds) << i;
    }
    // The index finds what a look at every shape finds.
    const QRectF all = kept.extent();
    for (int q = 0; q < 16; ++q) {
        const QRectF r(all.left() + all.width() * (q % 4) / 4, all.top() + all.height() * (q / 4) / 4,
                       all.width() / 3, all.height() / 3);
        std::vector<int> brute;
        for (int i = 0; i < int(kept.shapes().size()); ++i)
            if (rectsMeet(kept.shapes()[std::size_t(i)].bounds, r))
                brute.push_back(i);
        EXPECT_EQ(kept.index().query(r), brute) << q;
    }
}

TEST_F(MapSceneTest, InsertsRemovesMovesAndUndoKeepTheShapesOfAFreshRead)
{
    QByteArray body;
    for (int i = 0; i < 12; ++i)
        body += object(52.3 + i * 0.0003, 4.76 + (i % 4) * 0.0004, i * 30,
                       i % 3 == 0   ? rectangle(20, 10)
                       : i % 3 == 1 ? kEffect
                                    : kLibrary);
    load(body + "<Airport><Jetway>" + object(52.3001, 4.7612, 0, kEffect) +
         object(52.3002, 4.7613, 0, kModel) + "</Jetway></Airport>");
    const MapProjection plane = scene.projection();
    const struct
    {
        const char* what;
        std::function<bool()> edit;
    } edits[] = {
        {"a library object at the front",
         [&] {
             return bool(editor.addNewObject(QStringLiteral("AAAA0002"), 0, {52.301, 4.761, 10}));
         }},
        {"a local model in the middle",
         [&] {
             return bool(editor.addNewObject(QStringLiteral("6f1b2c3d4e5f40718293a4b5c6d7e8f9"), 5,
                                             {52.302, 4.7615, 0}));
         }},
        {"a building far outside the others",
         [&] {
             return bool(editor.addNewObject(QStringLiteral("rectangular"), kAtEnd, {52.4, 4.9, 45}));
         }},
        {"a fuel trigger at the end",
         [&] {
             return bool(editor.addNewObject(QStringLiteral("fueltrigger"), kAtEnd, {52.3005, 4.7605, 0}));
         }},
        {"scattered removes",
         [&] {
             return bool(editor.removeObjects({1, 4, 9}));
         }},
        {"the objects nested in a removed one", [&] { return bool(editor.removeObject(11)); }},
        {"a swap with the neighbour", [&] { return bool(editor.moveDown(2)); }},
        {"a move",
         [&] {
             return MapScene::moveObjects(editor, {0, 3}, {{52.31, 4.77}, {52.29, 4.75}});
         }},
        {"an undo of the move", [&] { return editor.undo(); }},
        {"an undo of the removes", [&] { return editor.undo() && editor.undo() && editor.undo(); }},
        {"an undo of every insert", [&] { return editor.undo() && editor.undo() && editor.undo(); }},
    };
    for (const auto& e : edits) {
        ASSERT_TRUE(e.edit()) << e.what;
        scene.finish();
        expectFreshBuild(scene, editor, e.what);
        EXPECT_EQ(scene.projection().origin().lat, plane.origin().lat) << "edits keep the plane";
    }
}

// Many ranges at once close the shapes up in one pass: the same shapes and
// index as a fresh read, and as the removal is undone.
TEST_F(MapSceneTest, AScatteredRemovalOfManyObjectsKeepsTheShapesOfAFreshRead)
{
    QByteArray body;
    for (int i = 0; i < 30; ++i)
        body +=
            object(52.3 + i * 0.0003, 4.76 + (i % 5) * 0.0004, i * 12, i % 2 ? kEffect : rectangle(20, 10));
    load(body);
    std::vector<int> everyOther;
    for (int i = 1; i < 30; i += 2)
        everyOther.push_back(i);
    ASSERT_TRUE(editor.removeObjects(everyOther));
    scene.finish();
    expectFreshBuild(scene, editor, "every other object removed");
    ASSERT_TRUE(editor.removeObjects({0, 1, 2}));
    scene.finish();
    expectFreshBuild(scene, editor, "one range removed");
    ASSERT_TRUE(editor.undo() && editor.undo());
    scene.finish();
    expectFreshBuild(scene, editor, "both undone");
}

TEST_F(MapSceneTest, ALargeFileIsReadBetweenEventsAndAnEditMeanwhileIsNotLost)
{
    QByteArray body;
    for (int i = 0; i < 2500; ++i)
        body += object(52.3 + (i % 50) * 0.0002, 4.76 + (i / 50) * 0.0003, 0, i % 7 ? kLibrary : kEffect);
    int completed = 0;
    QObject::connect(&scene, &MapScene::completed, [&] { ++completed; });
    ASSERT_TRUE(document.loadBuffer(file(body)).ok);
    EXPECT_FALSE(scene.complete()) << "the open does not wait for every shape";
    EXPECT_TRUE(scene.shapes().empty()) << "nothing of the last file stays";
    EXPECT_EQ(scene.index().size(), 0);
    // An edit of an object read in the first slice, and one not read yet.
    QCoreApplication::processEvents();
    ASSERT_FALSE(scene.complete());
    for (int i : {3, 2400}) {
        pugi::xml_node o = document.object(i);
        o.attribute("lat").set_value("52.35");
        document.objectChanged(i);
    }
    QElapsedTimer waited;
    waited.start();
    while (!scene.complete() && waited.elapsed() < 30000)
        QCoreApplication::processEvents();
    ASSERT_TRUE(scene.complete());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(scene.shapes()[3].geo.lat, 52.35);
    EXPECT_EQ(scene.shapes()[2400].geo.lat, 52.35);
    expectFreshBuild(scene, editor, "a build in slices");

    // A remove during the build starts it again on what the document holds.
    ASSERT_TRUE(document.loadBuffer(file(body)).ok);
    ASSERT_TRUE(editor.removeObjects({0, 1, 2}));
    EXPECT_FALSE(scene.complete());
    scene.finish();
    EXPECT_EQ(scene.shapes().size(), 2497u);
    EXPECT_EQ(completed, 2);
    expectFreshBuild(scene, editor, "a remove during the build");
    std::vector<GeoPoint> points;
    for (const MapShape& s : scene.shapes())
        points.push_back(s.geo);
    const GeoPoint median = medianPosition(points);
    EXPECT_EQ(scene.projection().origin().lat, median.lat) << "the plane of the file as it now stands";
    EXPECT_EQ(scene.projection().origin().lon, median.lon);
}

TEST(SpatialIndex, QueriesAgreeWithLookingAtEveryEntry)
{
    QRandomGenerator random(17);
    std::vector<QRectF> bounds;
    for (int i = 0; i < 3000; ++i) {
        const QPointF p(random.bounded(10000.0), random.bounded(6000.0));
        // Points, small footprints and a few that span much of the plane.
        const double size = i % 50 == 0 ? random.bounded(8000.0) : i % 3 == 0 ? random.bounded(60.0) : 0;
        bounds.emplace_back(p, QSizeF(size, size / 2));
    }
    SpatialIndex index;
    index.build(bounds);
    auto brute = [&](const QRectF& r) {
        std::vector<int> v;
        for (int i = 0; i < int(bounds.size()); ++i)
            if (rectsMeet(bounds[std::size_t(i)], r))
                v.push_back(i);
        return v;
    };
    for (int q = 0; q < 300; ++q) {
        if (q == 150) {
            // Moved entries, some off the grid built at the start.
            for (int i = 0; i < 300; ++i) {
                const QPointF p(random.bounded(14000.0) - 2000, random.bounded(9000.0) - 1500);
                bounds[std::size_t(i * 7)] = QRectF(p, QSizeF(i % 2 ? 0 : 25, 10));
                index.update(i * 7, bounds[std::size_t(i * 7)]);
            }
        }
        const QRectF r(random.bounded(14000.0) - 2000, random.bounded(9000.0) - 1500, random.bounded(3000.0),
                       random.bounded(2000.0));
        ASSERT_EQ(index.query(r), brute(r)) << q;
    }
    EXPECT_EQ(index.query(QRectF(-1e7, -1e7, 2e7, 2e7)).size(), bounds.size());
}

TEST(SpatialIndex, InsertsAndErasesMoveTheEntriesAfterThem)
{
    QRandomGenerator random(29);
    auto some = [&](int count) {
        std::vector<QRectF> v;
        for (int i = 0; i < count; ++i) {
            const QPointF p(random.bounded(12000.0) - 1000, random.bounded(8000.0) - 1000);
            v.emplace_back(p, QSizeF(i % 4 ? 0 : random.bounded(80.0), i % 5 ? 0 : 30));
        }
        return v;
    };
    // From empty the grid is laid out again as it grows; from 2000 it stays.
    for (int start : {0, 2000}) {
        std::vector<QRectF> bounds = some(start);
        SpatialIndex index;
        index.build(bounds);
        for (int round = 0; round < 60; ++round) {
            const int at = int(random.bounded(int(bounds.size()) + 1));
            if (round % 3 == 2 && !bounds.empty()) {
                const int first = std::min(at, int(bounds.size()) - 1);
                const int count = std::min(int(random.bounded(1, 40)), int(bounds.size()) - first);
                bounds.erase(bounds.begin() + first, bounds.begin() + first + count);
                index.eraseEntries(first, count);
            } else {
                const std::vector<QRectF> added = some(int(random.bounded(1, 80)));
                bounds.insert(bounds.begin() + at, added.begin(), added.end());
                index.insertEntries(at, added);
            }
            ASSERT_EQ(index.size(), int(bounds.size()));
            const QRectF r(random.bounded(12000.0) - 1000, random.bounded(8000.0) - 1000,
                           random.bounded(4000.0), random.bounded(3000.0));
            std::vector<int> brute;
            for (int i = 0; i < int(bounds.size()); ++i)
                if (rectsMeet(bounds[std::size_t(i)], r))
                    brute.push_back(i);
            ASSERT_EQ(index.query(r), brute) << start << " " << round;
            ASSERT_EQ(index.query(QRectF(-1e7, -1e7, 2e7, 2e7)).size(), bounds.size());
        }
    }
}

TEST(MapSelection, ClicksAndBandsChangeTheSelectionAsTheListDoes)
{
    const MapSelection three{4, {2, 4, 7}};
    const struct
    {
        const char* what;
        MapSelection result;
        MapSelection expected;
    } cases[] = {
        {"plain click", clickSelection(three, 9, false), {9, {9}}},
        {"click on nothing", clickSelection(three, -1, false), three},
        {"ctrl adds", clickSelection(three, 5, true), {5, {2, 4, 5, 7}}},
        {"ctrl removes the current one", clickSelection(three, 4, true), {7, {2, 7}}},
        {"ctrl removes another", clickSelection(three, 2, true), {4, {4, 7}}},
        {"ctrl removes the last one", clickSelection({3, {3}}, 3, true), {-1, {}}},
        {"band replaces", bandSelection(three, {1, 8}, false), {1, {1, 8}}},
        {"band keeps a current one inside", bandSelection(three, {3, 4}, false), {4, {3, 4}}},
        {"ctrl band adds", bandSelection(three, {1, 4}, true), {4, {1, 2, 4, 7}}},
        {"band over nothing", bandSelection(three, {}, false), {4, {4}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.current, c.expected.current) << c.what;
        EXPECT_EQ(c.result.selected, c.expected.selected) << c.what;
    }
    EXPECT_EQ(dragSet(three, 7), (std::vector<int>{2, 4, 7})) << "grabbing a selected object moves them all";
    EXPECT_EQ(dragSet(three, 5), (std::vector<int>{5}));
}

} // namespace
} // namespace hx

namespace hx {
namespace {

// The map over the editor as the session wires it: the list's rows and the
// property rows follow what the map writes.
class MapDragTest : public ::testing::Test
{
  protected:
    MapDragTest()
    {
        QByteArray body;
        for (int i = 0; i < 5; ++i)
            body += object(52.3 + i * 0.0002, 4.76 + i * 0.0003, 0, kLibrary);
        document.loadBuffer(file(body));
        map.resize(QSize(800, 600));
        map.zoomAt(QPointF(400, 300), 1); // fitted on resize
    }
    QPointF at(int object) const { return map.view().toScreen(scene.shapes()[std::size_t(object)].position); }
    void click(const QPointF& p, bool ctrl = false)
    {
        map.press(p, ctrl);
        map.release(p);
    }
    GeoPoint position(int object) const
    {
        const pugi::xml_node o = document.object(object);
        return {leadingNumberOf(o.attribute("lat").value()), leadingNumberOf(o.attribute("lon").value())};
    }

    test::TempAppFolder folder;
    PlacementDocument document;
    UndoHistory undo{document};
    PlacementEditor editor{document, undo};
    PlacementListModel list{editor};
    ObjectSelection selection{editor};
    MapScene scene{editor};
    MapInteraction map{scene, editor, selection};
};

TEST_F(MapDragTest, ClicksAndBandsSelectAsInTheList)
{
    click(at(3));
    EXPECT_EQ(selection.current(), 3);
    click(at(1), true);
    EXPECT_EQ(selection.selected(), (std::vector<int>{1, 3}));
    click(at(3), true);
    EXPECT_EQ(selection.selected(), (std::vector<int>{1}));
    map.press(at(0) + QPointF(-15, 15), false);
    map.moveTo(at(2) + QPointF(0, 0));
    EXPECT_FALSE(map.rubberBand().isNull());
    map.release(at(2) + QPointF(15, -15));
    EXPECT_EQ(selection.selected(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(map.rubberBand().isNull());
}

TEST_F(MapDragTest, ADragMovesTheSelectionInOneUndoStepAndTheListFollows)
{
    click(at(1));
    click(at(2), true);
    const GeoPoint before1 = position(1), before2 = position(2);
    const QString listBefore = list.cellText(2, PlacementListModel::Latitude);
    const int steps = undo.count();
    map.press(at(2), false);
    map.moveTo(at(2) + QPointF(30, 0));
    EXPECT_EQ(map.dragged(), (std::vector<int>{1, 2}));
    map.release(at(2) + QPointF(60, -40));
    EXPECT_EQ(undo.count(), steps + 1) << "one step for the whole drag";
    const double mpp = map.view().metresPerPixel;
    for (const auto& [i, was] : {std::pair{1, before1}, std::pair{2, before2}}) {
        const QPointF d = scene.projection().toPlane(position(i)) - scene.projection().toPlane(was);
        EXPECT_NEAR(d.x(), 60 * mpp, 1e-6) << i;
        EXPECT_NEAR(d.y(), 40 * mpp, 1e-6) << i;
    }
    EXPECT_NE(list.cellText(2, PlacementListModel::Latitude), listBefore);
    EXPECT_EQ(list.cellText(2, PlacementListModel::Latitude),
              QString::fromUtf8(document.object(2).attribute("lat").value()));
    const std::vector<PropertyRow> rows = editor.showProperties(2);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].value, QString::fromUtf8(document.object(2).attribute("lat").value()));
    EXPECT_EQ(scene.hitTest(map.view(), at(2)), 2) << "the map shows it where it went";

    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(position(1).lat, before1.lat);
    EXPECT_EQ(position(2).lon, before2.lon);
    EXPECT_EQ(list.cellText(2, PlacementListModel::Latitude), listBefore);
}

TEST_F(MapDragTest, ArrowKeysNudgeByScreenPixelsAndAShortPressIsAClick)
{
    click(at(4));
    const GeoPoint before = position(4);
    map.nudge(10, 0);
    const QPointF d = scene.projection().toPlane(position(4)) - scene.projection().toPlane(before);
    EXPECT_NEAR(d.x(), 10 * map.view().metresPerPixel, 1e-6);
    EXPECT_NEAR(d.y(), 0, 1e-6);
    const int steps = undo.count();
    map.press(at(0), false);
    map.moveTo(at(0) + QPointF(2, 0));
    map.release(at(0) + QPointF(2, 1));
    EXPECT_EQ(undo.count(), steps) << "below the drag threshold nothing moves";
    EXPECT_EQ(selection.current(), 0);
}

TEST_F(MapDragTest, AHeldArrowKeyShowsTheMoveAndWritesItAsOneStepWhenLetGo)
{
    click(at(4));
    const GeoPoint before = position(4);
    const int steps = undo.count();
    for (int i = 0; i < 5; ++i)
        map.holdNudge(1, 0);
    map.holdNudge(0, 10);
    EXPECT_EQ(undo.count(), steps) << "nothing is written while the key is held";
    EXPECT_EQ(position(4).lon, before.lon);
    EXPECT_EQ(map.dragged(), (std::vector<int>{4}));
    EXPECT_EQ(map.dragOffset(), QPointF(5, 10)) << "the map shows where it goes";
    map.endNudge();
    EXPECT_EQ(undo.count(), steps + 1);
    const QPointF d = scene.projection().toPlane(position(4)) - scene.projection().toPlane(before);
    EXPECT_NEAR(d.x(), 5 * map.view().metresPerPixel, 1e-6);
    EXPECT_NEAR(d.y(), -10 * map.view().metresPerPixel, 1e-6);
    EXPECT_TRUE(map.dragged().empty());
    EXPECT_EQ(map.dragOffset(), QPointF());
    map.endNudge();
    EXPECT_EQ(undo.count(), steps + 1) << "let go twice, written once";
    // A click while a key is held writes the nudge first.
    map.holdNudge(-3, 0);
    click(at(0));
    EXPECT_EQ(undo.count(), steps + 2);
    EXPECT_EQ(selection.current(), 0);
}

TEST_F(MapDragTest, SelectingElsewhereCentresTheMapOnAnObjectOffScreen)
{
    map.zoomAt(at(0), 50);
    ASSERT_FALSE(map.view().showsOnScreen(scene.shapes()[4].position));
    selection.setCurrent(4);
    EXPECT_TRUE(map.view().showsOnScreen(scene.shapes()[4].position));
    const QPointF centre = map.view().centre;
    selection.setCurrent(4);
    selection.setCurrent(4);
    EXPECT_EQ(map.view().centre, centre) << "an object in view leaves the view alone";
}

// The selection hears of an edit before the scene does: the map must show the
// object that is current after it, not the one that stood at that place before.
TEST_F(MapDragTest, AnEditBesideTheCurrentObjectKeepsItOnTheMap)
{
    const struct
    {
        const char* what;
        std::function<void()> edit;
    } cases[] = {
        {"the current object removed: the next one takes its place", [this] { editor.removeObject(3); }},
        {"an object added before the current one",
         [this] {
             editor.addNewObject(QStringLiteral("rectangular"), 0, {52.3, 4.76, 0});
         }},
        {"an object removed before the current one", [this] { editor.removeObject(0); }},
    };
    const QByteArray opened = document.serialized();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(document.loadBuffer(opened).ok);
        selection.setCurrent(3);
        map.zoomAt(at(3), 50); // its neighbours are off the screen
        ASSERT_FALSE(map.view().showsOnScreen(scene.shapes()[4].position));
        c.edit();
        const int current = selection.current();
        ASSERT_GE(current, 0);
        EXPECT_TRUE(map.view().showsOnScreen(scene.shapes()[std::size_t(current)].position));
    }
}

// A position written by another window (the grid, the coordinate window, the
// aircraft's position read into the grid) can take the current object off the
// screen; the map follows it there, as it does when another object becomes
// current. The map's own drags leave the view where the user holds it.
TEST_F(MapDragTest, ACurrentObjectMovedElsewhereStaysOnTheMap)
{
    const struct
    {
        const char* what;
        std::function<void()> edit;
    } cases[] = {
        {"its latitude written", [this] { editor.setPropertyOf({3}, QStringLiteral("lat"), "52.4"); }},
        {"its longitude written with the others'",
         [this] {
             editor.setPropertyOf({2, 3}, QStringLiteral("lon"), "4.9");
         }},
    };
    const QByteArray opened = document.serialized();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(document.loadBuffer(opened).ok);
        selection.setSelection({2, 3}, 3);
        map.zoomAt(at(3), 50);
        ASSERT_TRUE(map.view().showsOnScreen(scene.shapes()[3].position));
        c.edit();
        EXPECT_TRUE(map.view().showsOnScreen(scene.shapes()[3].position));
    }
    // A drag of the selection past the edge of the screen is the user's own
    // doing: the view stays.
    ASSERT_TRUE(document.loadBuffer(opened).ok);
    selection.setSelection({3, 4}, 3);
    map.zoomAt(at(3), 50);
    const QPointF centre = map.view().centre;
    map.press(at(3), false);
    map.moveTo(at(3) + QPointF(300, 0));
    map.release(at(3) + QPointF(2000, 0));
    ASSERT_FALSE(map.view().showsOnScreen(scene.shapes()[3].position));
    EXPECT_EQ(map.view().centre, centre);
}

// An empty file keeps the plane of the file shown before it. Objects that
// then arrive far from there are drawn in a plane around them, as an open
// draws a file, and the map shows them: on the earlier plane 100 m at a New
// York airport measured 150 m on the map.
TEST_F(MapDragTest, TheFirstObjectsOfAnEmptyFileAreDrawnToScaleWhereTheyStand)
{
    ASSERT_TRUE(document.loadBuffer(file({})).ok);
    ASSERT_TRUE(scene.shapes().empty());
    ASSERT_TRUE(editor.addNewObject(QStringLiteral("rectangular"), kAtEnd, {40.64, -73.78, 0}));
    ASSERT_EQ(scene.shapes().size(), 1u);
    const GeoPoint placed = position(0);
    const double east =
        100 / (6378137 * std::cos(placed.lat * std::numbers::pi / 180)) * 180 / std::numbers::pi;
    const QPointF a = scene.projection().toPlane(placed);
    const QPointF b = scene.projection().toPlane({placed.lat, placed.lon + east});
    EXPECT_NEAR(std::hypot(b.x() - a.x(), b.y() - a.y()), 100, 1);
    EXPECT_TRUE(map.view().showsOnScreen(scene.shapes()[0].position));
    EXPECT_LT(map.view().metresPerPixel, 10) << "the building is seen, not a dot on a continent";
    // The next object is drawn in the same plane.
    const GeoPoint origin = scene.projection().origin();
    ASSERT_TRUE(editor.addNewObject(QStringLiteral("rectangular"), kAtEnd, {40.65, -73.79, 0}));
    EXPECT_EQ(scene.projection().origin().lat, origin.lat);
    EXPECT_EQ(scene.projection().origin().lon, origin.lon);
}

} // namespace
} // namespace hx
