// SPDX-License-Identifier: GPL-3.0-or-later
// What a new user does with the demo app folder, through the main window:
// compile the sample file, watch its generic building, exchange points with a
// GIS and randomise scales.
#include "app/widgets/mainstatusbar.h"
#include "catalogue/widgets/cataloguewindow.h"
#include "catalogue/widgets/objtreeview.h"
#include "common/numbertext.h"
#include "compile/widgets/compilelogdialog.h"
#include "document/objectkind.h"
#include "document/widgets/placementlistwindow.h"
#include "geo/rdtransform.h"
#include "geo/widgets/scalerandomizerwindow.h"
#include "preview/widgets/previewcanvas.h"
#include "preview/widgets/previewwindow.h"
#include "properties/widgets/propertywindow.h"

#include "../../compile/standincompilers.h"
#include "../../preview/framepixels.h"
#include "editorfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <shapefil.h>

using namespace hx;
using test::countPixels;
using test::differingPixels;
using test::isGlass;
using test::isWhite;

namespace {

// Drives the editor through its main window as a user would, on a fresh copy of the demo folder,
// and then checks the document, the files on disk and what the windows show. SetUp lays out the
// folder and starts the editor; a test opens the demo file of seven objects, queues the answers to
// coming prompts, and triggers menu entries by name or clicks rows with a simulated mouse.
// Compiling does not return until its log is closed, so a timer set up beforehand has to do that.
const QString kDemoSource = QStringLiteral(HX_SOURCE_DIR "/demo");
// The simulator folder the build lays out, with its generated textures.
const QString kDemoSim = QStringLiteral(HX_BINARY_DIR "/demo-sim");

// Closes the compile log as a user would once the compiler is done, keeping
// what it showed.
class LogCloser
{
  public:
    QStringList shown;

    // Must exist before the compile is triggered: the timer fires inside the log's event loop, and
    // without it the test would wait there for a click that never comes. The owner has to outlive
    // this object.
    explicit LogCloser(QWidget* owner)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, owner] {
            auto* log = owner->findChild<CompileLogDialog*>(QStringLiteral("frmCompile"));
            // Before the log opens, and again once it is closed and hidden, a tick does nothing,
            // so one log is not recorded twice.
            if (!log || !log->isVisible())
                return;
            auto* close = log->findChild<QPushButton*>(QStringLiteral("cmdClose"));
            // A disabled Close button means the compiler is still running; the next tick looks
            // again.
            if (!close->isEnabled())
                return;
            // The text is read before the click, because the dialog may be gone afterwards.
            shown << log->findChild<QPlainTextEdit*>(QStringLiteral("txt_compile_log"))->toPlainText();
            close->click();
        });
        m_timer.start(10);
    }

  private:
    QTimer m_timer;
};

// PATH as a test sets it, restored afterwards.
class SearchPath
{
  public:
    // The member is initialised before the body runs, so the old value is saved before it is
    // replaced. The destructor also runs when a failed ASSERT leaves the test early, so later
    // tests get their PATH back.
    explicit SearchPath(const QByteArray& path) : m_saved(qgetenv("PATH")) { qputenv("PATH", path); }
    ~SearchPath() { qputenv("PATH", m_saved); }

  private:
    QByteArray m_saved;
};

// Counts the distinct pixel values of the image exactly, without tolerance: two shades one step
// apart count as two colours.
int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Allows for small rounding and filtering differences when a picture is drawn scaled. Each channel
// may differ by at most 11: red 100 against 111 passes, 100 against 112 does not. Alpha is not
// compared.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

// Needs a build that has laid out the demo simulator folder; the rest is copied or written for
// each test, so a test may change its files freely.
struct DemoFlows : test::EditorTest
{
    QString demoFile;

    // The demo app folder as the build lays it out, over the build's
    // simulator folder.
    void SetUp() override
    {
        QDir().mkpath(app.file(QStringLiteral("demo")));
        QDir().mkpath(app.file(QStringLiteral("pics")));
        for (const QString& pic : QDir(kDemoSource + QStringLiteral("/pics")).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(kDemoSource + QStringLiteral("/pics/") + pic,
                                    app.file(QStringLiteral("pics/") + pic)));
        ASSERT_TRUE(QFile::copy(kDemoSource + QStringLiteral("/generic.xml"),
                                app.file(QStringLiteral("generic.xml"))));
        const QString model = app.file(QStringLiteral("demo/demo_hangar.mdl"));
        ASSERT_TRUE(QFile::copy(kDemoSource + QStringLiteral("/demo_hangar.mdl"), model));
        demoFile = app.file(QStringLiteral("demo/demo-scenery.xml"));
        // The scenery file is a template: the model's path depends on the temporary folder of this
        // run and is filled in here.
        test::writeFile(demoFile, test::readFile(kDemoSource + QStringLiteral("/demo-scenery.xml.in"))
                                      .replace("@DEMO_MODEL@", model.toUtf8()));
        // Stops at once with a clear message when the build's folder is incomplete, instead of
        // failing later on missing textures.
        ASSERT_EQ(QDir(kDemoSim + QStringLiteral("/texture")).entryList(QDir::Files).size(), 154)
            << "the build lays out the demo simulator folder";
        test::writeFile(app.file(QStringLiteral("config.xml")),
                        "<Configuration><FsPath>" + kDemoSim.toUtf8() + "</FsPath><MDLPath/><XMLPath/>" +
                            test::kDockedWindows + "</Configuration>");
        // The pictures, the scenery and config.xml have to be in place before the start, so that
        // the editor comes up with them.
        ASSERT_TRUE(start());
        EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
        window->show();
        window->activateWindow();
        // Some tests send keys to the widget that has the focus, and that needs an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void trigger(const char* name) { window->action(QLatin1String(name))->trigger(); }
    void openDemo()
    {
        // The answer is queued first because the open dialog is raised inside the trigger. A
        // failed ASSERT below leaves this helper, not the test that called it.
        prompts.file(demoFile);
        trigger("mOpen");
        ASSERT_TRUE(session.document.isOpen());
        ASSERT_EQ(session.document.objectCount(), 7);
    }
    QStringList appFiles() const { return QDir(app.path()).entryList(QDir::Files); }
    // Reads from the SceneryObject itself, with objects counted from 0. A missing attribute gives
    // an empty string.
    QString objectAttr(int object, const char* name) const
    {
        return QString::fromUtf8(session.document.object(object).attribute(name).value());
    }
    // Reads from the element inside the SceneryObject that says what it is, which holds attributes
    // such as name, scale and effectName.
    QString kindAttr(int object, const char* name) const
    {
        return QString::fromUtf8(kindElement(session.document.object(object)).attribute(name).value());
    }

    // Rows count from 1 as in cellText, because row 0 is the heading. clickListRow(3) clicks model
    // row 2, which is object 2 of the document.
    void clickListRow(int row)
    {
        auto* grid = window->listWindow()->findChild<QTableView*>(QStringLiteral("XMLList"));
        const QModelIndex cell = grid->model()->index(row - 1, 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    }
    void clickCatalogueEntry(const QString& key)
    {
        ObjTreeView* view = window->catalogueWindow()->tree();
        const QModelIndex entry = window->catalogueWindow()->entryRow(key);
        // The entry has to be scrolled into view first, since the click goes to a position in the
        // viewport.
        view->scrollTo(entry);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
    }
    // The row is looked up by name because it depends on the properties shown for the selected
    // object. Gives -1 when there is none of that name.
    int propertyRow(const char* name) const
    {
        for (int r = 0; r < window->propertyWindow()->propertyRowCount(); ++r) {
            if (window->propertyWindow()->propertyName(r) == QLatin1String(name))
                return r;
        }
        return -1;
    }
    void clickPropertyValue(int row)
    {
        QTableView* grid = window->propertyWindow()->grid();
        // Column 1 holds the values. Scrolling comes before the position is taken, or the click
        // could miss the visible part.
        grid->scrollTo(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
    }
    // The preview's picture after the next tick of its timer has been painted.
    QImage frameAfterTick()
    {
        // The spy starts here, so an earlier tick does not count. When none comes within two
        // seconds that is reported, and the picture is taken all the same.
        QSignalSpy tick(&window->previewWindow()->timer1(), &QTimer::timeout);
        EXPECT_TRUE(tick.wait(2000));
        return window->previewWindow()->picPreview().grabFramebuffer();
    }
};

// Uses the fixture's window, so it works only inside a DemoFlows test, after SetUp has started the
// editor.
#define REQUIRE_GL() HX_REQUIRE_GL(window->previewWindow()->renderer().rendererReady)

} // namespace

TEST_F(DemoFlows, CompilingWithAStandInOnTheSearchPathShowsTheLogAndWritesTheBglBesideTheFile)
{
    const QString bin = app.file(QStringLiteral("bin"));
    QDir().mkpath(bin);
    test::writeExecutable(bin + QStringLiteral("/bglcomp"), test::workingCompiler());
    const SearchPath path(bin.toUtf8() + ':' + qgetenv("PATH"));
    openDemo();
    // Taken before the compile, to compare with what the compiler was given.
    const QByteArray compiled = session.document.formatted();
    const QStringList before = appFiles();

    // The user takes the proposed name, which comes lowered.
    const QString proposal =
        QString(demoFile).replace(QStringLiteral(".xml"), QStringLiteral(".bgl")).toLower();
    prompts.file(proposal);
    // From here on the log is closed by the timer; trigger returns after that, which is why the
    // checks can follow directly.
    LogCloser closer(window.get());
    trigger("mCompile");

    ASSERT_EQ(prompts.fileRequests.size(), 2u); // the open dialog, then the target
    EXPECT_EQ(prompts.fileRequests[1].title, QStringLiteral("Generate BGL file"));
    EXPECT_EQ(prompts.fileRequests[1].initialName, proposal);
    ASSERT_EQ(closer.shown.size(), 1);
    EXPECT_EQ(closer.shown[0], test::workingCompilerLog());
    // The proposal was lowered as a whole, folders included, but the result is looked for under
    // the real spelling. When the temporary folder's name has capitals, the compile has to find
    // the existing folder.
    const QString bgl = app.file(QStringLiteral("demo/demo-scenery.bgl"));
    // The output is "BGL" and a line break followed by the formatted document, which shows what
    // text reached the compiler.
    EXPECT_EQ(test::readFile(bgl), "BGL\n" + compiled);
    EXPECT_EQ(appFiles(), before); // no job file is left behind
    EXPECT_EQ(window->status().panel(1)->text().section(QStringLiteral("] "), 1),
              proposal + QStringLiteral(" created"));
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(DemoFlows, CompilingWithoutACompilerSaysSoInTheLogAndChangesNothingElse)
{
    // Leaves just the system folders on the path, so that a compiler installed elsewhere on the
    // machine is not picked up.
    const SearchPath path("/usr/bin:/bin");
    openDemo();
    // Snapshots of the document, the saved file and both folders' listings, to show after the
    // failed compile that none of them changed.
    const QByteArray document = session.document.serialized();
    const QByteArray onDisk = test::readFile(demoFile);
    const QStringList before = appFiles();
    const QStringList demoFolder = QDir(app.file(QStringLiteral("demo"))).entryList(QDir::Files);

    prompts.file(app.file(QStringLiteral("demo/demo-scenery.bgl")));
    LogCloser closer(window.get());
    trigger("mCompile");

    ASSERT_EQ(closer.shown.size(), 1);
    // The log names the places that were searched: the app folder first, then the path.
    EXPECT_EQ(closer.shown[0],
              QStringLiteral("bglcomp was not found: neither in %1 nor on the search path (PATH)\n")
                  .arg(app.path()));
    EXPECT_EQ(session.document.serialized(), document);
    EXPECT_EQ(test::readFile(demoFile), onDisk);
    EXPECT_EQ(appFiles(), before);
    EXPECT_EQ(QDir(app.file(QStringLiteral("demo"))).entryList(QDir::Files), demoFolder);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(DemoFlows, RectangularBuildingTurnsTexturedFollowsARoofEditAtTheNextTickAndLibraryEntriesShowPictures)
{
    REQUIRE_GL();
    openDemo();
    clickListRow(3);
    ASSERT_EQ(window->listWindow()->cellText(3, 0), QStringLiteral("RectangularBuilding"));
    // Selecting a building in the list also moves the catalogue to the entry of its kind.
    ASSERT_EQ(window->catalogueWindow()->selectedKey(), QStringLiteral("rectangular"));

    // It turns, with the brick and window textures on.
    const QImage first = frameAfterTick();
    const QImage later = frameAfterTick();
    EXPECT_GT(differingPixels(first, later), 200);
    for (const QImage& frame : {first, later}) {
        // The corner lies outside the building and shows the white background.
        EXPECT_TRUE(isWhite(frame.pixelColor(0, 0)));
        EXPECT_GT(countPixels(frame, isGlass), 300);
        EXPECT_GT(colourCount(frame), 40); // flat-shaded faces would give a handful
    }

    // Standing still, the frame only changes with the building.
    window->previewWindow()->findChild<QAction*>(QStringLiteral("mRotatePreview"))->trigger();
    // This frame is thrown away, because it may still show the last bit of turning. The next one
    // is the reference.
    frameAfterTick();
    const QImage flat = frameAfterTick();
    // Two equal frames prove the picture is still, so the difference measured after the edit comes
    // from the roof.
    EXPECT_EQ(differingPixels(flat, frameAfterTick()), 0);
    const int roof = propertyRow("roofType");
    ASSERT_GE(roof, 0);
    clickPropertyValue(roof);
    // The click on the value opened an editor that took the focus. Down moves to the next roof
    // type and Return accepts it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Checks the document first, so that a failing picture below points to the preview and not to
    // the edit.
    ASSERT_EQ(QString::fromUtf8(buildingElement(session.document.object(2)).attribute("roofType").value()),
              QStringLiteral("PEAKED"));
    const QImage peaked = frameAfterTick();
    EXPECT_GT(differingPixels(flat, peaked), 200);
    EXPECT_TRUE(window->previewWindow()->picPreview().problemLine().isEmpty())
        << window->previewWindow()->picPreview().problemLine().toStdString();
    EXPECT_STREQ(
        window->previewWindow()->renderer().previewBuilding().first_child().attribute("roofType").value(),
        "PEAKED");

    // A library object of the catalogue: its picture, square at the top left, and the building stops.
    const QString house = QStringLiteral("ce97888c4988454d39db07a908b86dab");
    // Choosing a catalogue entry is enough to change the preview; the selected building in the
    // document is not touched.
    clickCatalogueEntry(house);
    ASSERT_EQ(window->catalogueWindow()->selectedKey(), house);
    const QImage picture(app.file(QStringLiteral("pics/") + house + QStringLiteral(".bmp")));
    ASSERT_FALSE(picture.isNull());
    const QImage shown = frameAfterTick();
    // The picture fills a square as wide as the shorter side. In a preview of 400 by 300 that is
    // 300 by 300, and the far corner is sampled at (298, 298), just inside the edge.
    const int side = std::min(shown.width(), shown.height());
    EXPECT_TRUE(near(shown.pixelColor(1, 1), picture.pixelColor(0, 0)));
    EXPECT_TRUE(near(shown.pixelColor(side - 2, side - 2),
                     picture.pixelColor(picture.width() - 1, picture.height() - 1)));
    // A picture does not turn, so the next tick must give the same frame.
    EXPECT_EQ(differingPixels(shown, frameAfterTick()), 0);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(DemoFlows, ExportReadsBackInAGisImportAddsRdPointsAndOneObjectsInstancesGetRandomScales)
{
    openDemo();
    // Export: one point per object at (lon, lat), and the table a GIS shows.
    const QString shp = app.file(QStringLiteral("demo/export.shp"));
    prompts.file(shp);
    trigger("mExportSHP");
    // The library takes the path as a C string, so it is encoded the way the file system expects.
    SHPHandle points = SHPOpen(QFile::encodeName(shp).constData(), "rb");
    ASSERT_TRUE(points);
    int count = 0, type = 0;
    SHPGetInfo(points, &count, &type, nullptr, nullptr);
    EXPECT_EQ(type, SHPT_POINT);
    ASSERT_EQ(count, 7);
    for (int i = 0; i < count; ++i) {
        SHPObject* p = SHPReadObject(points, i);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->nVertices, 1);
        // Exact equality holds because a .shp file stores coordinates as 64-bit doubles, so
        // nothing is rounded on the way.
        EXPECT_EQ(p->padfX[0], leadingNumber(objectAttr(i, "lon"))) << i;
        EXPECT_EQ(p->padfY[0], leadingNumber(objectAttr(i, "lat"))) << i;
        SHPDestroyObject(p);
    }
    SHPClose(points);

    // DBFOpen replaces the extension, so the name of the .shp leads to the .dbf beside it.
    DBFHandle table = DBFOpen(QFile::encodeName(shp).constData(), "rb");
    ASSERT_TRUE(table);
    const struct Field
    {
        const char* name;
        DBFFieldType type;
        // A heading such as 359.000000000000 has three digits, the point and twelve decimals,
        // which fills the 16 characters exactly.
        int width, decimals;
    } fields[] = {{"code", FTString, 65, 0},
                  {"guid", FTString, 33, 0},
                  {"xmlComment", FTString, 65, 0},
                  {"aoo", FTDouble, 16, 12}};
    ASSERT_EQ(DBFGetFieldCount(table), 4);
    for (int f = 0; f < 4; ++f) {
        // DBFGetFieldInfo needs room for 12 characters, the closing zero included.
        char name[12] = {};
        int width = 0, decimals = 0;
        EXPECT_EQ(DBFGetFieldInfo(table, f, name, &width, &decimals), fields[f].type) << f;
        EXPECT_STREQ(name, fields[f].name);
        EXPECT_EQ(width, fields[f].width) << name;
        EXPECT_EQ(decimals, fields[f].decimals) << name;
    }
    // Objects without a code and guid to export, such as the rectangular building in third place,
    // get "unknown" in both columns.
    const struct Record
    {
        const char *code, *guid, *comment;
        double heading;
    } records[] = {
        {"ag_eurhouse01", "ce97888c4988454d39db07a908b86dab", "Object 1", 90},
        {"fx_beacon", "fx_beacon.fx", "Object 2", 0},
        {"unknown", "unknown", "Object 3", 30},
        {"unknown", "unknown", "Object 4", 0},
        {"unknown", "unknown", "Object 5", 0},
        {"unknown", "unknown", "Object 6", 0},
        {"demo_hangar", "6f1b2c3d4e5f40718293a4b5c6d7e8f9", "Object 7", 45},
    };
    ASSERT_EQ(DBFGetRecordCount(table), 7);
    for (int r = 0; r < 7; ++r) {
        // The returned string lives in a buffer of the library that the next read may overwrite,
        // so it is compared at once and not kept.
        EXPECT_STREQ(DBFReadStringAttribute(table, r, 0), records[r].code) << r;
        EXPECT_STREQ(DBFReadStringAttribute(table, r, 1), records[r].guid) << r;
        EXPECT_STREQ(DBFReadStringAttribute(table, r, 2), records[r].comment) << r;
        EXPECT_EQ(DBFReadDoubleAttribute(table, r, 3), records[r].heading) << r;
    }
    DBFClose(table);

    // Import: points in RD metres with catalogue keys in "Text".
    const QString rd = app.file(QStringLiteral("rd points.shp"));
    // The keys cover the kinds an import can make: a generic building, a library object and an
    // effect. The library key comes twice on purpose, to give the randomizer two instances to
    // scale.
    const struct Point
    {
        double x, y;
        const char* key;
    } rdPoints[] = {{155000, 463000, "rectangular"},
                    {121687, 487484, "ce17c30d4bdfb8faf9f93982e8871c21"},
                    {112000, 480000, "ce17c30d4bdfb8faf9f93982e8871c21"},
                    {100000, 400000, "fx_smoke_w.fx"}};
    {
        SHPHandle out = SHPCreate(QFile::encodeName(rd).constData(), SHPT_POINT);
        DBFHandle dbf = DBFCreate(QFile::encodeName(rd).constData());
        ASSERT_TRUE(out && dbf);
        DBFAddField(dbf, "Text", FTString, 40, 0);
        for (int i = 0; i < 4; ++i) {
            SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &rdPoints[i].x, &rdPoints[i].y, nullptr);
            // -1 appends the shape. Row i of the table belongs to shape i, so both are written in
            // the same order.
            SHPWriteObject(out, -1, o);
            SHPDestroyObject(o);
            DBFWriteStringAttribute(dbf, i, 0, rdPoints[i].key);
        }
        // Closing writes the final headers with the record counts, so it has to happen before the
        // import reads the files.
        DBFClose(dbf);
        SHPClose(out);
    }
    // The import asks twice: first for the file, then for the coordinate system of its points.
    prompts.file(rd).text(QStringLiteral("RD (formula)"));
    trigger("mImportSHP");
    ASSERT_EQ(session.document.objectCount(), 11);
    for (int i = 0; i < 4; ++i) {
        // The demo file holds objects 0 to 6, so the imported ones are 7 to 10.
        const int object = 7 + i;
        EXPECT_EQ(objectAttr(object, "lat"), formatNumber(rdToLatitude(rdPoints[i].x, rdPoints[i].y))) << i;
        EXPECT_EQ(objectAttr(object, "lon"), formatNumber(rdToLongitude(rdPoints[i].x, rdPoints[i].y))) << i;
        // The comment stands just before its object and counts on from 1: object 7 is called
        // "Object 8".
        EXPECT_STREQ(session.document.object(object).previous_sibling().value(),
                     QStringLiteral("Object %1").arg(object + 1).toUtf8().constData());
    }
    EXPECT_STREQ(buildingElement(session.document.object(7)).name(), "RectangularBuilding");
    EXPECT_EQ(kindAttr(8, "name"), QStringLiteral("ce17c30d4bdfb8faf9f93982e8871c21"));
    EXPECT_EQ(kindAttr(10, "effectName"), QStringLiteral("fx_smoke_w.fx"));
    // Eleven objects and the heading make 12 rows. The last import, object 10, is selected in row
    // 11, and its latitude is the first property shown.
    EXPECT_EQ(window->listWindow()->rowCount(), 12);
    EXPECT_EQ(window->listWindow()->selectedRow(), 11);
    EXPECT_EQ(window->propertyWindow()->propertyValue(0), objectAttr(10, "lat"));

    // The randomizer lists the library objects when it gets the focus; the
    // imported house's two instances get scales, the others stay.
    trigger("mScaleRand");
    ScaleRandomizerWindow& randomizer = *window->scaleRandomizerWindow();
    ASSERT_TRUE(randomizer.isVisible());
    auto* names = randomizer.findChild<QListWidget*>(QStringLiteral("lstRandObject"));
    randomizer.activateWindow();
    randomizer.findChild<QLineEdit*>(QStringLiteral("txtMinScale"))->setFocus();
    // The list is filled when the focus arrives, which may take a few turns of the event loop, so
    // the test waits for the first name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return names->count() > 0; }, 2000));
    QStringList listed;
    for (int i = 0; i < names->count(); ++i)
        listed << names->item(i)->text();
    // One name per library object, however many instances it has, in order of first appearance:
    // object 0, object 6, then objects 8 and 9 together.
    EXPECT_EQ(listed, (QStringList{"ag_eurhouse01", "demo_hangar.mdl", "ag_eurhouse02"}));
    const QList<QListWidgetItem*> house = names->findItems(QStringLiteral("ag_eurhouse02"), Qt::MatchExactly);
    ASSERT_EQ(house.size(), 1);
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->visualItemRect(house[0]).center());
    QTest::mouseClick(randomizer.findChild<QPushButton*>(QStringLiteral("cmdRand")), Qt::LeftButton);
    // Objects 8 and 9 are the two imported houses.
    for (const int object : {8, 9}) {
        const QString scale = kindAttr(object, "scale");
        // A 1 with at most six decimals: 1.203125 passes, 1.2031250 does not. No limits were
        // typed, so the range from 1 up to 1.25 is the one the window starts with.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^1(\\.\\d{1,6})?$")).match(scale).hasMatch())
            << scale.toStdString();
        EXPECT_GE(scale.toDouble(), 1.0);
        EXPECT_LT(scale.toDouble(), 1.25);
        EXPECT_EQ(objectAttr(object, "heading"), QStringLiteral("0"));
    }
    // Library objects that were not chosen in the list keep both scale and heading.
    EXPECT_EQ(kindAttr(0, "scale"), QStringLiteral("1.0"));
    EXPECT_EQ(objectAttr(0, "heading"), QStringLiteral("90"));
    EXPECT_EQ(kindAttr(6, "scale"), QStringLiteral("1.0"));
    EXPECT_EQ(objectAttr(6, "heading"), QStringLiteral("45"));

    // Saved, the new scales are in the file.
    trigger("mSave");
    const QByteArray saved = test::readFile(demoFile);
    EXPECT_TRUE(saved.contains("scale=\"" + kindAttr(8, "scale").toUtf8() + "\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("scale=\"" + kindAttr(9, "scale").toUtf8() + "\""));
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(DemoFlows, EveryInstanceOfAHouseIsSelectedAndReplacedByAnotherAndOneUndoBringsThemBack)
{
    openDemo();
    const QString house = QStringLiteral("ce97888c4988454d39db07a908b86dab");
    const QString other = QStringLiteral("ce17c30d4bdfb8faf9f93982e8871c21");
    // A second house at the end, from the catalogue entry the first row shows.
    clickListRow(1);
    // Adding at the end uses the chosen entry, so the click on the list must first have made the
    // house the chosen one.
    ASSERT_EQ(session.chosenEntry, house);
    trigger("mAddNewEnd");
    ASSERT_EQ(session.document.objectCount(), 8);
    // Taken after the second house was added: the undo below must come back to this state, not to
    // the file as opened.
    const QByteArray twoHouses = session.document.serialized();

    clickListRow(1);
    trigger("mSelectInstances");
    // Object 7 is the house just added. The clicked one stays current, so the list does not jump.
    EXPECT_EQ(session.selection.selected(), std::vector<int>({0, 7}));
    EXPECT_EQ(session.selection.current(), 0);

    clickCatalogueEntry(other);
    ASSERT_EQ(session.chosenEntry, other);
    // The menu is never opened here, so its signal is sent by hand to let the entries adjust to
    // the selection and the chosen entry.
    Q_EMIT window->menu(QStringLiteral("mObjects"))->aboutToShow();
    ASSERT_TRUE(window->action(QStringLiteral("mReplaceAll"))->isEnabled());
    prompts.answer(Answer::Yes);
    trigger("mReplaceAll");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Replace 2 instances of ag_eurhouse01 by ag_eurhouse02?"));
    EXPECT_EQ(kindAttr(0, "name"), other);
    EXPECT_EQ(kindAttr(7, "name"), other);
    EXPECT_EQ(window->listWindow()->cellText(8, 0), QStringLiteral("ag_eurhouse02"));
    EXPECT_EQ(window->action(QStringLiteral("mUndo"))->text(), QStringLiteral("Undo change parameter"));

    trigger("mUndo");
    // Both replacements form one undo step, and the document is again the same byte for byte.
    EXPECT_EQ(session.document.serialized(), twoHouses);
    EXPECT_EQ(window->listWindow()->cellText(1, 0), QStringLiteral("ag_eurhouse01"));
    EXPECT_EQ(window->listWindow()->cellText(8, 0), QStringLiteral("ag_eurhouse01"));
}
