// SPDX-License-Identifier: GPL-3.0-or-later
// Where the map puts the objects' names: text needs the fonts of a GUI application.
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/undohistory.h"
#include "map/mappainter.h"
#include "map/mapscene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QLineF>

namespace hx {
namespace {

class MapLabelsTest : public ::testing::Test
{
  protected:
    // A row of library objects from west to east, the view on the first.
    void load(int count)
    {
        QByteArray body = "<FSData version=\"9.0\">";
        for (int i = 0; i < count; ++i)
            body += "<SceneryObject lat=\"52.3\" lon=\"" + QByteArray::number(4.76 + i * 0.00005, 'f', 8) +
                    "\" alt=\"0M\" heading=\"0\"><LibraryObject name=\"ce97888c4988454d39db07a908b86dab\" "
                    "scale=\"1\"/></SceneryObject>";
        ASSERT_TRUE(document.loadBuffer(body + "</FSData>").ok);
        view.projection = scene.projection();
        view.size = QSize(800, 600);
        view.metresPerPixel = 0.25;
        view.centre = scene.shapes().front().position;
    }
    PlacementDocument document;
    UndoHistory undo{document};
    PlacementEditor editor{document, undo};
    MapScene scene{editor};
    MapView view;
};

TEST_F(MapLabelsTest, NamesThatWouldCoverOneAnotherAreLeftOutButNotTheCurrentOnes)
{
    load(12); // about 3.4 m apart: 14 pixels
    const QFontMetrics metrics{QFont()};
    const MapLabels names = [](int i) { return QStringLiteral("Hangar %1").arg(i); };
    const MapSelection selection{7, {2, 7}};
    std::vector<MapLabel> labels = placeLabels(view, scene, scene.visible(view), selection, names, metrics);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0].object, 7) << "the current object's name goes first";
    EXPECT_EQ(labels[1].object, 2) << "then the selected ones'";
    EXPECT_TRUE(std::none_of(labels.begin(), labels.end(), [](const MapLabel& l) { return l.object == 6; }))
        << "the name of 6 would run into that of 7";
    EXPECT_LT(labels.size(), 12u) << "names 14 pixels apart cannot all show";
    for (std::size_t l = 2; l < labels.size(); ++l)
        for (const MapShape& s : scene.shapes()) {
            const QPointF at = view.toScreen(s.position);
            EXPECT_FALSE(labels[l].plate.intersects(QRectF(at - QPointF(7, 7), QSizeF(14, 14)).toRect()))
                << "the name of " << labels[l].object << " covers a symbol";
        }
    auto apart = [](const std::vector<MapLabel>& placed) {
        for (std::size_t a = 0; a < placed.size(); ++a)
            for (std::size_t b = a + 1; b < placed.size(); ++b)
                if (placed[a].plate.intersects(placed[b].plate))
                    return false;
        return true;
    };
    EXPECT_TRUE(apart(labels));

    // At the edges a name moves into the view: left of its symbol at the right
    // edge, up at the bottom one. A long name ends in an ellipsis.
    const QString longName(200, QLatin1Char('W'));
    const struct
    {
        QPointF at; // where object 11 shows
        bool left;
    } edges[] = {{{797, 300}, true}, {{400, 599}, false}, {{300, 1}, false}};
    for (const auto& e : edges) {
        view.centre =
            scene.shapes()[11].position + QPointF(400 - e.at.x(), e.at.y() - 300) * view.metresPerPixel;
        ASSERT_NEAR(QLineF(view.toScreen(scene.shapes()[11].position), e.at).length(), 0, 1e-6);
        labels = placeLabels(
            view, scene, {11}, {}, [&](int) { return longName; }, metrics);
        ASSERT_EQ(labels.size(), 1u) << e.at.x() << "," << e.at.y();
        EXPECT_TRUE(QRect(QPoint(0, 0), view.size).contains(labels[0].plate)) << e.at.x() << "," << e.at.y();
        EXPECT_EQ(labels[0].plate.right() < e.at.x(), e.left) << e.at.x() << "," << e.at.y();
        EXPECT_LE(labels[0].plate.width(), kLabelWidth + 6);
        EXPECT_TRUE(labels[0].text.endsWith(QChar(0x2026)));
    }
}

} // namespace
} // namespace hx
