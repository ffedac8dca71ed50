// SPDX-License-Identifier: GPL-3.0-or-later
#include "../buildingfixtures.h"
#include "../framepixels.h"
#include "app/session.h"
#include "app/widgets/dockinglayer.h"
#include "preview/widgets/previewcanvas.h"
#include "preview/widgets/previewwindow.h"
#include "scriptedprompts.h"
#include "testsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace hx;

namespace {

const char* const kBuilding = test::kRectangular;

using test::countPixels;
using test::differingPixels;
using test::isGlass;
using test::isRed;
using test::isWhite;

struct Preview : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session session;
    std::unique_ptr<PreviewWindow> window;
    pugi::xml_document building;

    void open(const QString& fsPath = QStringLiteral(HX_BINARY_DIR "/demo-sim"),
              const std::function<void()>& beforeShow = {})
    {
        session.config.createDefaults(fsPath);
        window = std::make_unique<PreviewWindow>(session);
        if (beforeShow)
            beforeShow();
        window->resize(320, 240);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The renderer as start-up leaves it; false when this display offers no GL.
    bool startRenderer()
    {
        window->initPreviewRenderer();
        window->picPreview().grabFramebuffer();
        return window->renderer().rendererReady;
    }
    PreviewCanvas& canvas() { return window->picPreview(); }
    // A document whose one object is the test building.
    pugi::xml_node openBuilding()
    {
        session.document.createEmpty();
        pugi::xml_node object = session.document.root().append_child("SceneryObject");
        pugi::xml_document parsed;
        parsed.load_string(kBuilding);
        object.append_copy(parsed.first_child());
        session.document.structureChanged();
        return object;
    }
    QImage frame(const char* xml, float angle)
    {
        building.load_string(xml);
        window->renderer().setPreviewBuilding(building.first_child());
        window->renderer().previewAngle = angle;
        window->renderBuilding();
        return canvas().grabFramebuffer();
    }
    QString picture(const QString& key, const char* extension, Qt::GlobalColor colour, QSize size = {8, 8})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = app.file(QStringLiteral("pics/") + key + QLatin1String(extension));
        QDir().mkpath(app.file(QStringLiteral("pics")));
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

#define REQUIRE_GL() HX_REQUIRE_GL(startRenderer())

} // namespace

TEST_F(Preview, WindowHasItsControls)
{
    open();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmPreview"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Preview"));
    EXPECT_EQ(canvas().objectName(), QStringLiteral("picPreview"));
    EXPECT_EQ(canvas().format().profile(), QSurfaceFormat::CompatibilityProfile);
    EXPECT_EQ(window->timer1().objectName(), QStringLiteral("Timer1"));
    EXPECT_EQ(window->timer1().interval(), 100);
    EXPECT_TRUE(window->timer1().isActive());
    QAction* item = window->findChild<QAction*>(QStringLiteral("mRotatePreview"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Rotate Preview"));
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(window->rotatePreview());
    EXPECT_EQ(window->rotateMenu().objectName(), QStringLiteral("mRotate"));
}

TEST_F(Preview, StartUpWithTheDemoTexturesIsQuiet)
{
    open();
    REQUIRE_GL();
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_TRUE(window->renderer().rendererIdle);
}

TEST_F(Preview, MissingTexturesAreListedOnceAndTheRendererStillRuns)
{
    QTemporaryDir sim;
    open(sim.path());
    REQUIRE_GL();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, Icon::Information);
    EXPECT_TRUE(
        prompts.messages[0].text.contains(QDir::toNativeSeparators(sim.filePath(QStringLiteral("texture")))));
    // Untextured faces in the plain colour: the building still shows.
    const QImage image = frame(kBuilding, 0);
    EXPECT_GT(countPixels(image, [](QColor c) { return !isWhite(c); }), 2000);
    EXPECT_EQ(countPixels(image, isGlass), 0);
}

// A context without the fixed-function pipeline (here a core profile): one
// message, no building frames, pictures still shown.
TEST_F(Preview, WithoutFixedFunctionGLOnlyPicturesShow)
{
    open(QStringLiteral(HX_BINARY_DIR "/demo-sim"), [this] {
        QSurfaceFormat core;
        core.setVersion(3, 3);
        core.setProfile(QSurfaceFormat::CoreProfile);
        canvas().setFormat(core);
    });
    window->initPreviewRenderer();
    canvas().grabFramebuffer();
    if (!canvas().context() || canvas().context()->format().profile() != QSurfaceFormat::CoreProfile)
        GTEST_SKIP() << "this display offers no core profile";
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Could not initialize OpenGL, dynamic preview will not work"));
    EXPECT_EQ(prompts.messages[0].icon, Icon::Information);
    EXPECT_FALSE(window->renderer().rendererReady);
    window->initPreviewRenderer(); // said once only
    EXPECT_EQ(prompts.messages.size(), 1u);

    picture(QStringLiteral("rectangular"), ".bmp", Qt::red);
    window->loadPreviewPicture(QStringLiteral("rectangular"));
    const QImage before = canvas().grabFramebuffer();
    EXPECT_TRUE(isRed(before.pixelColor(1, 1)));
    frame(kBuilding, 0); // does nothing: the picture stays
    EXPECT_EQ(differingPixels(before, canvas().grabFramebuffer()), 0);
    EXPECT_FALSE(window->renderer().rendererIdle);
}

TEST_F(Preview, BuildingFramesShowOnWhite)
{
    open();
    REQUIRE_GL();
    const QImage plain = frame(kBuilding, 0);
    ASSERT_FALSE(plain.isNull());
    EXPECT_TRUE(isWhite(plain.pixelColor(0, 0)));
    EXPECT_TRUE(isWhite(plain.pixelColor(plain.width() - 1, plain.height() - 1)));
    EXPECT_GT(countPixels(plain, [](QColor c) { return !isWhite(c); }), plain.width() * plain.height() / 20);
    EXPECT_GT(countPixels(plain, isGlass), 300); // the window texture is on
    EXPECT_TRUE(window->renderer().rendererIdle);

    std::string red = kBuilding;
    for (const char* from :
         {"bottomTexture=\"18\"", "topTexture=\"18\"", "windowTexture=\"32\"", "roofTexture=\"25\""})
        red.replace(red.find(from), std::strlen(from),
                    std::string(from, std::strchr(from, '"') + 1) +
                        (from[0] == 'b' || from[0] == 't' ? "2\"" : "1\""));
    const QImage redImage = frame(red.c_str(), 0);
    EXPECT_GT(countPixels(redImage, isRed), 2000);
    EXPECT_EQ(countPixels(plain, isRed), 0);

    const QImage turned = frame(kBuilding, 40);
    EXPECT_GT(differingPixels(plain, turned), 500);
}

TEST_F(Preview, BrokenBuildingShowsALineAndTheNextFrameDraws)
{
    open();
    REQUIRE_GL();
    std::string broken = kBuilding;
    broken.replace(broken.find("sizeX=\"40\""), 10, "");
    auto isDark = [](QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; };
    // Twice: the first time on a fresh surface, then after a drawn building
    // has left its GL state behind.
    for (int round = 0; round < 2; ++round) {
        const QImage failed = frame(broken.c_str(), 0);
        EXPECT_TRUE(canvas().problemLine().contains(QStringLiteral("sizeX")))
            << canvas().problemLine().toStdString();
        EXPECT_GT(countPixels(failed, isDark), 20) << "round " << round; // the line of text
        EXPECT_EQ(countPixels(failed, [](QColor c) { return !isWhite(c) && c.red() != c.blue(); }), 0)
            << round;
        EXPECT_TRUE(window->renderer().rendererIdle);
        const QImage drawn = frame(kBuilding, 0);
        EXPECT_TRUE(canvas().problemLine().isEmpty());
        EXPECT_GT(countPixels(drawn, [](QColor c) { return !isWhite(c); }), 2000);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Preview, RenderingStepFollowsTheSelectionAndTheRotateItem)
{
    open();
    REQUIRE_GL();
    pugi::xml_node object = openBuilding();
    const PreviewSelection selected{1, QStringLiteral("RectangularBuilding"), true};
    PreviewRenderer& r = window->renderer();

    for (const PreviewSelection& ignored : {PreviewSelection{1, QStringLiteral("LibraryObject"), true},
                                            PreviewSelection{1, QStringLiteral("RectangularBuilding"), false},
                                            PreviewSelection{2, QStringLiteral("RectangularBuilding"), true},
                                            PreviewSelection{0, QStringLiteral("RectangularBuilding"), true}})
        window->renderingStep(ignored);
    EXPECT_EQ(r.previewAngle, 0);
    EXPECT_FALSE(r.previewBuilding());

    window->renderingStep(selected);
    window->renderingStep(selected); // the first frame is not painted yet: only the angle moves
    EXPECT_EQ(r.previewAngle, 4);
    ASSERT_TRUE(r.previewBuilding());
    const QImage turning = canvas().grabFramebuffer();

    window->findChild<QAction*>(QStringLiteral("mRotatePreview"))->trigger();
    EXPECT_FALSE(window->rotatePreview());
    window->renderingStep(selected);
    EXPECT_EQ(r.previewAngle, 4);
    const QImage still = canvas().grabFramebuffer();
    EXPECT_EQ(differingPixels(turning, still), 0);
    // Edits still show while the building stands still.
    object.child("GenericBuilding").attribute("bottomTexture").set_value("2");
    window->renderingStep(selected);
    EXPECT_GT(countPixels(canvas().grabFramebuffer(), isRed), 200);

    session.document.close();
    window->renderingStep(selected);
    window->findChild<QAction*>(QStringLiteral("mRotatePreview"))->trigger();
    window->renderingStep(selected);
    EXPECT_EQ(r.previewAngle, 4);
}

// A frame that will never be painted (a picture or a blank replaced it, or
// the window was hidden) must not leave the renderer busy: the next tick
// renders the selected building again.
TEST_F(Preview, ADroppedFrameLeavesTheRendererIdle)
{
    open();
    REQUIRE_GL();
    picture(QStringLiteral("AAAA0001"), ".bmp", Qt::blue);
    openBuilding();
    const PreviewSelection selected{1, QStringLiteral("RectangularBuilding"), true};
    PreviewRenderer& r = window->renderer();
    const std::function<void()> replacements[] = {
        [&] { window->loadPreviewPicture(QStringLiteral("AAAA0001")); }, // a picture
        [&] { window->loadPreviewPicture(QStringLiteral("nothing")); },  // a blank
        [&] { window->hide(); },
    };
    for (const auto& replace : replacements) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        canvas().grabFramebuffer();
        ASSERT_TRUE(r.rendererIdle);
        window->renderingStep(selected);
        ASSERT_FALSE(r.rendererIdle); // the frame waits for its paint
        replace();
        EXPECT_TRUE(r.rendererIdle);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        r.setPreviewBuilding({});
        window->renderingStep(selected);
        EXPECT_TRUE(r.previewBuilding()); // selecting the building renders it
        EXPECT_GT(countPixels(canvas().grabFramebuffer(), [](QColor c) { return !isWhite(c); }), 2000);
        EXPECT_TRUE(r.rendererIdle);
    }
    // Ticks while hidden never leave a frame waiting.
    window->hide();
    window->renderingStep(selected);
    EXPECT_TRUE(r.rendererIdle);
}

TEST_F(Preview, PicturesBmpFirstSquareAtTopLeftOrCleared)
{
    open();
    REQUIRE_GL();
    const int w = twipsToPixels(3000), h = twipsToPixels(1800);
    canvas().setGeometry(0, 0, w, h);
    const QString key = QStringLiteral("ce97888c4988454d39db07a908b86dab");
    const QString bmp = picture(key, ".bmp", Qt::red, {16, 4});
    picture(key, ".jpg", Qt::blue);

    window->loadPreviewPicture(key);
    QImage shown = canvas().grabFramebuffer();
    ASSERT_EQ(shown.size(), QSize(w, h) * canvas().devicePixelRatioF());
    EXPECT_TRUE(isRed(shown.pixelColor(1, 1)));
    EXPECT_TRUE(isRed(shown.pixelColor(h - 2, h - 2))); // stretched to h by h, whatever its own shape
    EXPECT_TRUE(isWhite(shown.pixelColor(h + 2, h / 2)));
    EXPECT_TRUE(isWhite(shown.pixelColor(w - 1, 0)));

    QFile::remove(bmp);
    window->loadPreviewPicture(key);
    shown = canvas().grabFramebuffer();
    const QColor jpg = shown.pixelColor(h / 2, h / 2);
    EXPECT_GT(jpg.blue(), 200);
    EXPECT_LT(jpg.red(), 60);

    window->loadPreviewPicture(QStringLiteral("nosuchkey"));
    shown = canvas().grabFramebuffer();
    EXPECT_EQ(countPixels(shown, isWhite), shown.width() * shown.height());
}

TEST_F(Preview, UnreadablePictureClearsTheBox)
{
    open();
    REQUIRE_GL();
    test::writeFile(app.file(QStringLiteral("pics/rectangular.bmp")), "BM broken");
    picture(QStringLiteral("rectangular"), ".jpg", Qt::blue);
    window->loadPreviewPicture(QStringLiteral("rectangular"));
    const QImage shown = canvas().grabFramebuffer();
    EXPECT_EQ(countPixels(shown, [](QColor c) { return c.blue() > 200 && c.red() < 60; }), 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Preview, FloatingLayoutFollowsTheWindowSize)
{
    open();
    auto near = [](int actual, int twips) { return std::abs(actual - twipsToPixels(twips)) <= 1; };
    window->resize(twipsToPixels(4000), twipsToPixels(3000));
    QRect g = canvas().geometry();
    EXPECT_TRUE(near(g.left(), 0) && near(g.top(), 0)) << g.left() << "," << g.top();
    EXPECT_TRUE(near(g.width(), 3850)) << g.width();
    EXPECT_TRUE(near(g.height(), 2800)) << g.height();
    // Too small: the box keeps its place.
    window->resize(twipsToPixels(140), twipsToPixels(3000));
    EXPECT_EQ(canvas().geometry(), g);
}

TEST_F(Preview, RightClickOffersTheRotateItem)
{
    open();
    window->picPreview_MouseUp(Qt::LeftButton, QPoint(10, 10));
    EXPECT_FALSE(window->rotateMenu().isVisible());
    window->mRotatePreview_Click();
    window->picPreview_MouseUp(Qt::RightButton, QPoint(10, 10));
    EXPECT_TRUE(window->rotateMenu().isVisible());
    EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("mRotatePreview"))->isChecked());
    window->rotateMenu().close();
}
