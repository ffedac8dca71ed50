// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session.h"
#include "app/shapefilecommands.h"
#include "app/widgets/dockinglayer.h"
#include "app/widgets/mainwindow.h"
#include "common/numbertext.h"
#include "common/statuslog.h"
#include "common/xmlservices.h"
#include "document/widgets/placementlistwindow.h"
#include "geo/crstransform.h"
#include "geo/rdconverter.h"
#include "geo/rdtransform.h"
#include "geo/widgets/coordinatewindow.h"
#include "geo/widgets/importprogressdialog.h"
#include "geo/widgets/scalerandomizerwindow.h"
#include "properties/widgets/propertywindow.h"

#include "editorfixture.h"
#include "shapefilefixtures.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>
#include <shapefil.h>

#include <span>

using namespace hx;

namespace {

// The heading is the one position attribute a caller can vary; lat is n and lon is ten times n, so
// object 3 stands at lat 3, lon 30. The number in the leading XML comment counts from 1, while
// document.object() counts from 0: "Object 1" is object(0).
QByteArray objectXml(int n, const char* kind, const char* heading = "90")
{
    return "<!--Object " + QByteArray::number(n) + "--><SceneryObject lat=\"" + QByteArray::number(n) +
           "\" lon=\"" + QByteArray::number(n * 10) + "\" alt=\"0M\" pitch=\"0.0\" bank=\"0.0\" heading=\"" +
           heading + "\" altitudeIsAgl=\"TRUE\" imageComplexity=\"NORMAL\">" + kind + "</SceneryObject>";
}

// Several tests lean on this exact mix by index. 0 and 3 share a catalogued key but differ in
// scale, 2 has a key the catalogue lacks, 1 is an effect and 4 a building. Adding or reordering
// objects shifts the counts (5 objects, 2 distinct library names) that are written out below.
const QByteArray kFile =
    "<FSData version=\"9.0\">" + objectXml(1, "<LibraryObject name=\"AAAA0001\" scale=\"1.0\"/>") +
    objectXml(2, "<Effect effectName=\"fx_beacon.fx\" effectParams=\"\"/>") +
    objectXml(3, "<LibraryObject name=\"FFFF9999\" scale=\"1.0\"/>") +
    objectXml(4, "<LibraryObject name=\"AAAA0001\" scale=\"2.0\"/>") +
    objectXml(5, "<GenericBuilding scale=\"1.0\"><RectangularBuilding roofType=\"FLAT\"/>"
                 "</GenericBuilding>") +
    "</FSData>";

using test::RdPoint;

// Progress that never waits: counts its calls and stops after `stopAfter` points.
struct ScriptedProgress : ImportProgress
{
    // Kept apart from the progress object because the import gets that object as a unique_ptr and
    // may destroy it before the test looks. The fixture owns the log, so the results are still
    // there afterwards.
    struct Log
    {
        // -1 tells "not called" from a real count of 0.
        qsizetype total = -1;
        qsizetype lastDone = -1;
        bool finished = false;
    };
    ScriptedProgress(Log& l, qsizetype stop) : log(l), stopAfter(stop) {}
    void start(qsizetype total) override { log.total = total; }
    bool advance(qsizetype done) override
    {
        log.lastDone = done;
        // A negative stopAfter lets the import run to its end. With stopAfter 20, advance(19)
        // returns true and advance(20) returns false, so the stop comes after the 20th point is
        // reported, not before it.
        return stopAfter < 0 || done < stopAfter;
    }
    void finish() override { log.finished = true; }
    // A reference, so whoever creates a ScriptedProgress must keep the log alive for as long as
    // the object is used.
    Log& log;
    qsizetype stopAfter;
};

// The house is named after its model file here.
const QByteArray kCatalogue =
    "<Library><LibraryObject><Name>house.mdl</Name><GUID>AAAA0001</GUID></LibraryObject>"
    "<LibraryObject><Name>tower</Name><GUID>AAAA0002</GUID></LibraryObject></Library>";

// Every test here starts from a running editor with no scenery file loaded; a test that needs one
// calls open() itself. Tests share no state through this struct, since GoogleTest builds a new
// fixture for each.
struct GeoTools : test::EditorTest
{
    ScriptedProgress::Log progress;
    // Read when the factory runs, not when SetUp() installs it, so a test can still set it right
    // before its import.
    qsizetype stopAfter = -1;

    void SetUp() override
    {
        // The catalogue goes in place before start(), and start() must succeed before the next
        // statement, because shapefiles() dereferences the window.
        test::layOutApp(app, {.catalogue = kCatalogue});
        ASSERT_TRUE(start());
        // Replaces the real progress dialog, so that an import needs no user and leaves its calls
        // in the log. The lambda captures the fixture and builds a new object per call, all
        // writing to the same log.
        shapefiles().setProgressFactory(
            [this] { return std::make_unique<ScriptedProgress>(progress, stopAfter); });
    }

    CoordinateWindow& coordinates() { return *window->coordinateWindow(); }
    ScaleRandomizerWindow& randomizer() { return *window->scaleRandomizerWindow(); }
    ShapefileCommands& shapefiles() { return *window->shapefileCommands(); }
    PlacementListWindow& list() { return *window->listWindow(); }
    // Finds by object name, which must match exactly: findChild() gives null for a name that is
    // not there, and the callers use the result directly.
    QLineEdit* box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QLatin1String(name)); }
    QAction* entry(const char* name) { return window->action(QLatin1String(name)); }
    // What the geo commands said; the preview's notice about the simulator
    // textures this fixture does not have is none of theirs.
    std::vector<Message> said() const
    {
        // A filtered copy of the messages so far. Later messages need a new call, and a test that
        // wants to count from zero again clears prompts.messages first.
        std::vector<Message> out;
        for (const Message& m : prompts.messages)
            if (!m.text.startsWith(QLatin1String("These building textures")))
                out.push_back(m);
        return out;
    }
    // Emits what Qt emits just before a menu pops up. The tests call this before they read an
    // entry's enabled state, check mark or text, so that what they see is what a user opening the
    // menu would see.
    void openEditMenu() { Q_EMIT window->menu(QStringLiteral("mEdit"))->aboutToShow(); }
    // Writes to the same path on every call, so a second open() in one test overwrites the first
    // file and loads the new content. The returned path lets the export test derive the name it
    // expects to be proposed.
    QString open(const QByteArray& xml = kFile)
    {
        const QString path = app.file(QStringLiteral("scenery.xml"));
        test::writeFile(path, xml);
        EXPECT_TRUE(session.store.loadXML(path));
        return path;
    }
    // The index counts from 0, so attr(0, "lat") is "1" in the standard file.
    QString attr(int object, const char* name)
    {
        return toQString(session.document.object(object).attribute(name).value());
    }
    // Reads from the element inside the SceneryObject, where scale and name stand, whereas attr()
    // reads the SceneryObject itself, where position and heading stand.
    QString kindAttr(int object, const char* name)
    {
        return toQString(session.document.object(object).first_child().attribute(name).value());
    }
};

} // namespace

// The expected texts come from the same formula functions, so the table checks parsing, formatting
// and the reaction to typing. The formula's own result is checked further down against fixed
// digits.
TEST_F(GeoTools, CoordinatesConvertWithEveryKeystrokeInTheDocumentNumberForm)
{
    // Under this locale a locale-aware parser would read "155000,5" as 155000.5 and a locale-aware
    // formatter would write a comma. Both would fail the comparisons below.
    QLocale::setDefault(QLocale(QLocale::Dutch)); // a decimal comma where the user's settings use one
    CoordinateWindow& w = coordinates();
    // Input is read as a leading number: "12abc" counts as 12, while "abc" and an empty box count
    // as 0. Bad input therefore still gives a position and no error.
    struct Case
    {
        const char* x;
        const char* y;
        double rdX, rdY;
    } cases[] = {
        {"155000", "463000", 155000, 463000},
        {"121687", "487484", 121687, 487484},
        {"155000,5", "463000", 155000, 463000}, // the comma ends the number
        {"155000", "", 155000, 0},
        {"", "", 0, 0},
        {"abc", "12abc", 0, 12},
    };
    for (const Case& c : cases) {
        // keyClicks() types into whatever text is there, so without clearing, each case would be
        // appended to the one before.
        box(w, "txt_rd_x")->clear();
        box(w, "txt_rd_y")->clear();
        QTest::keyClicks(box(w, "txt_rd_x"), QLatin1String(c.x));
        QTest::keyClicks(box(w, "txt_rd_y"), QLatin1String(c.y));
        EXPECT_EQ(box(w, "txt_lat")->text(), formatNumber(rdToLatitude(c.rdX, c.rdY))) << c.x << " " << c.y;
        EXPECT_EQ(box(w, "txt_lon")->text(), formatNumber(rdToLongitude(c.rdX, c.rdY))) << c.x << " " << c.y;
    }
    // The default locale belongs to the whole process and would otherwise carry over into the
    // tests that run after this one.
    QLocale::setDefault(QLocale::c());
    box(w, "txt_rd_x")->setText(QStringLiteral("155000"));
    box(w, "txt_rd_y")->setText(QStringLiteral("463000"));
    // Digits written out by hand, so this fails if the formula itself changes, which the
    // comparisons above would not notice.
    EXPECT_TRUE(box(w, "txt_lat")->text().startsWith(QLatin1String("52.15517327")))
        << box(w, "txt_lat")->text().toStdString();
    // Typing X alone updates with every digit.
    box(w, "txt_rd_y")->clear();
    box(w, "txt_rd_x")->clear();
    QTest::keyClicks(box(w, "txt_rd_x"), QStringLiteral("15"));
    // Y was cleared and counts as 0, so X alone decides the result: first 15, then 155 after one
    // more key.
    EXPECT_EQ(box(w, "txt_lat")->text(), formatNumber(rdToLatitude(15, 0)));
    QTest::keyClick(box(w, "txt_rd_x"), Qt::Key_5);
    EXPECT_EQ(box(w, "txt_lat")->text(), formatNumber(rdToLatitude(155, 0)));
    // A number so long that the series overflows leaves both boxes as they were.
    box(w, "txt_rd_x")->setText(QStringLiteral("1") + QString(70, QLatin1Char('0')));
    // 1 followed by 70 zeros is 1e70, still a finite double, so the number parses and it is the
    // conversion that runs out of range. The boxes keep the result for 155, 0.
    EXPECT_EQ(box(w, "txt_lat")->text(), formatNumber(rdToLatitude(155, 0)));
    EXPECT_EQ(box(w, "txt_lon")->text(), formatNumber(rdToLongitude(155, 0)));
}

TEST_F(GeoTools, ConversionByProjSaysWhichTransformationAndHowFarFromTheFormula)
{
    CoordinateWindow& w = coordinates();
    auto* method = w.findChild<QComboBox*>(QStringLiteral("cmb_method"));
    auto* note = w.findChild<QLabel*>(QStringLiteral("lbl_method"));
    ASSERT_TRUE(method && note);
    // The formula is the method at start; index 0 and index 1 are used below to switch between the
    // two.
    EXPECT_EQ(method->currentText(), QStringLiteral("RD (formula)"));
    EXPECT_EQ(method->itemText(1), QStringLiteral("PROJ (EPSG:28992)"));
    w.show();
    EXPECT_TRUE(note->text().startsWith(QLatin1String("PROJ: Inverse of RD New + Amersfoort to ETRS89")))
        << note->text().toStdString();

    box(w, "txt_rd_x")->setText(QStringLiteral("121687"));
    box(w, "txt_rd_y")->setText(QStringLiteral("487484"));
    // The formula still fills the boxes at this point, although the note already compares it with
    // PROJ.
    EXPECT_EQ(box(w, "txt_lat")->text(), formatNumber(rdToLatitude(121687, 487484)));
    // Without the grid PROJ says it falls back on a Helmert transformation.
    const QRegularExpression said(
        QStringLiteral("^PROJ: .*(a Helmert transformation \\(no grid\\)|with the RDNAPTRANS grid)\\. "
                       "Formula and PROJ differ by (\\d+\\.\\d\\d) m\\.$"));
    // Group 1 takes either transformation, so the test passes with and without the grid installed.
    // Group 2 is the distance in metres with two decimals.
    const QRegularExpressionMatch m = said.match(note->text());
    ASSERT_TRUE(m.hasMatch()) << note->text().toStdString();
    const double apart = m.captured(2).toDouble();
    // The distance is rounded to centimetres, so anything above 0.0 means at least 0.01 m. Zero
    // would suggest that both values came from the same method.
    EXPECT_GT(apart, 0.0);
    EXPECT_LT(apart, 1.0);

    method->setCurrentIndex(1);
    const double lat = leadingNumber(box(w, "txt_lat")->text());
    const double lon = leadingNumber(box(w, "txt_lon")->text());
    EXPECT_NE(box(w, "txt_lat")->text(), formatNumber(rdToLatitude(121687, 487484)));
    // Measures the distance again from the PROJ result in the boxes and the formula. The 0.01 m
    // leaves room for the note's rounding, at most 0.005 m, and for the rounded coordinates in the
    // boxes.
    EXPECT_NEAR(metresBetween(lat, lon, rdToLatitude(121687, 487484), rdToLongitude(121687, 487484)), apart,
                0.01);
    // Changing the method converts again by itself, without a keystroke in the X or Y box.
    method->setCurrentIndex(0);
    EXPECT_EQ(box(w, "txt_lat")->text(), formatNumber(rdToLatitude(121687, 487484)));
    // Where the series overflows there is no difference to give, and the boxes stay.
    box(w, "txt_rd_x")->setText(QStringLiteral("1") + QString(70, QLatin1Char('0')));
    EXPECT_EQ(box(w, "txt_lat")->text(), formatNumber(rdToLatitude(121687, 487484)));
    EXPECT_TRUE(note->text().endsWith(QLatin1String("The formula cannot convert this position.")))
        << note->text().toStdString();
}

TEST_F(GeoTools, WriteToPropertiesSetsLatAndLonOfTheShownObjectEachWithItsUndoStep)
{
    open();
    // The list has one row more than the document has objects, so row 2 is object 1. The same
    // offset explains cellText(2, 1) at the end.
    list().selectRow(2);
    list().XMLListClick();
    CoordinateWindow& w = coordinates();
    box(w, "txt_rd_x")->setText(QStringLiteral("121687"));
    box(w, "txt_rd_y")->setText(QStringLiteral("487484"));
    // Compared as a difference, so steps taken while opening or selecting would not disturb the
    // result.
    const int before = session.undo.count();
    w.findChild<QPushButton*>(QStringLiteral("cmd_write_properties"))->click();
    EXPECT_EQ(attr(1, "lat"), box(w, "txt_lat")->text());
    EXPECT_EQ(attr(1, "lon"), box(w, "txt_lon")->text());
    // A fixed value beside the comparison with the box, which would also hold if box and attribute
    // were wrong in the same way.
    EXPECT_NEAR(leadingNumber(attr(1, "lat")), 52.374218938, 1e-9);
    EXPECT_EQ(attr(0, "lat"), QStringLiteral("1")); // the others stay
    // One step for lat and one for lon, so a single undo takes back just one of the two.
    EXPECT_EQ(session.undo.count(), before + 2);
    EXPECT_EQ(list().cellText(2, 1), box(w, "txt_lat")->text());
}

TEST_F(GeoTools, WriteToPropertiesWithNoObjectShownDoesNothing)
{
    session.store.newXML(app.file(QStringLiteral("new.xml")));
    // The precondition of the test: a new document without objects leaves the property window
    // without rows to write to.
    ASSERT_EQ(window->propertyWindow()->propertyRowCount(), 0);
    // Gives the button a real position to write, so that doing nothing is due to the missing
    // object and not to empty boxes.
    box(coordinates(), "txt_rd_x")->setText(QStringLiteral("121687"));
    coordinates().findChild<QPushButton*>(QStringLiteral("cmd_write_properties"))->click();
    EXPECT_EQ(session.undo.count(), 0);
    EXPECT_EQ(session.document.objectCount(), 0);
    EXPECT_TRUE(said().empty());
}

namespace {

// The text a user reads on a control, whatever its kind.
QString shownText(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return box->text();
    // Covers both the push buttons and the check box. A control of another kind falls through to
    // an empty string, as does null, so callers check that the control exists.
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    return {};
}

// The widgets Tab reaches from `first`, in order, until it comes round again.
QStringList tabChain(QWidget* first)
{
    QStringList names;
    QWidget* w = first;
    do {
        // focusPolicy() is a set of flags, hence the bit test: Qt::StrongFocus contains TabFocus,
        // while labels with no focus policy are passed over but still walked through.
        if (w->focusPolicy() & Qt::TabFocus)
            names << w->objectName();
        // The focus chain is a ring through the window's widgets, so the walk ends on meeting
        // `first` again. The limit of 20 names stops a walk that keeps collecting names without
        // coming back.
        w = w->nextInFocusChain();
    } while (w && w != first && names.size() < 20);
    return names;
}

} // namespace

TEST_F(GeoTools, BothWindowsShowTheirCaptionsTextsAndTabOrder)
{
    struct Control
    {
        const char* name;
        const char* text;
    };
    // The four text boxes are expected empty because nothing has been typed yet; a conversion
    // result shown at start would fail here.
    const Control conversion[] = {{"Label1", "RijksDriehoeks coordinates:"},
                                  {"Label2", "X"},
                                  {"Label3", "Y"},
                                  {"Label4", "lat"},
                                  {"Label5", "lon"},
                                  {"txt_rd_x", ""},
                                  {"txt_rd_y", ""},
                                  {"txt_lat", ""},
                                  {"txt_lon", ""},
                                  {"cmd_write_properties", "Write to properties"},
                                  {"Label6", "Method"}};
    const Control randomizerControls[] = {
        {"Label1", "Min:"},
        {"txtMinScale", "1.0"},
        {"Label2", "Max:"},
        {"txtMaxScale", "1.25"},
        {"Label3", "Select the objects of which you want the scale to be randomized between the values given "
                   "above:"},
        {"chkSelectedOnly", "Selected objects only"},
        {"cmdRand", "Randomize!"}};
    struct Window
    {
        QWidget* form;
        const char* caption;
        // A span, because the two tables differ in length (11 and 7 controls) and both have to fit
        // the same struct.
        std::span<const Control> controls;
        QStringList tabOrder;
    } windows[] = {
        {&coordinates(),
         "Coordinate conversion",
         conversion,
         {"cmd_write_properties", "txt_rd_x", "txt_rd_y", "txt_lat", "txt_lon", "cmb_method"}},
        {&randomizer(),
         "Scale randomizer",
         randomizerControls,
         {"cmdRand", "txtMinScale", "txtMaxScale", "lstRandObject", "chkSelectedOnly"}},
    };
    for (const Window& w : windows) {
        EXPECT_EQ(w.form->windowTitle(), QLatin1String(w.caption));
        for (const Control& c : w.controls) {
            const QWidget* control = w.form->findChild<QWidget*>(QLatin1String(c.name));
            // Needed before shownText(): that returns an empty string for null, which would pass
            // for the text boxes expected to be empty.
            ASSERT_TRUE(control) << w.caption << ": " << c.name;
            EXPECT_EQ(shownText(control), QString::fromUtf8(c.text)) << w.caption << ": " << c.name;
        }
        // The ring has no beginning of its own, so the walk starts at the first expected name.
        // This proves the order around the ring, not which control has the focus when the window
        // opens.
        QWidget* first = w.form->findChild<QWidget*>(w.tabOrder.front());
        ASSERT_TRUE(first) << w.caption;
        EXPECT_EQ(tabChain(first), w.tabOrder) << w.caption;
    }
    // The list and the line carry no caption that shownText() could read, so they are checked for
    // presence.
    EXPECT_TRUE(randomizer().findChild<QListWidget*>(QStringLiteral("lstRandObject")));
    EXPECT_TRUE(coordinates().findChild<QFrame*>(QStringLiteral("Line1")));
}

TEST_F(GeoTools, EditMenuEntriesShowAndHideTheFloatingDialogs)
{
    for (const auto& [name, key] :
         {std::pair{"mCoorConv", "frmCoorConv"}, std::pair{"mScaleRand", "frmScaleRand"}}) {
        // The entry is looked up once and its `visible` read again after each trigger, so showing
        // and hiding must update this same entry and not replace it.
        const DockEntry* e = window->docking().findDockWindow(QLatin1String(key));
        ASSERT_TRUE(e);
        EXPECT_FALSE(e->visible) << key;
        openEditMenu();
        EXPECT_FALSE(entry(name)->isChecked());
        entry(name)->trigger();
        EXPECT_TRUE(e->visible) << key;
        // A checkable QAction flips its own mark when triggered. Opening the menu first lets the
        // menu's update run, so the mark is tested as the user would find it.
        openEditMenu();
        EXPECT_TRUE(entry(name)->isChecked());
        entry(name)->trigger();
        EXPECT_FALSE(e->visible) << key;
        openEditMenu();
        EXPECT_FALSE(entry(name)->isChecked());
    }
    // The conversion keeps its fields over a hide and show.
    box(coordinates(), "txt_rd_x")->setText(QStringLiteral("1000"));
    // The loop left the dialog hidden, so this trigger shows it and the next one hides it again;
    // the text has to survive both.
    entry("mCoorConv")->trigger();
    entry("mCoorConv")->trigger();
    EXPECT_EQ(box(coordinates(), "txt_rd_x")->text(), QStringLiteral("1000"));
}

TEST_F(GeoTools, ImportIsEnabledOnlyWhileAFileIsOpen)
{
    openEditMenu();
    EXPECT_FALSE(entry("mImportSHP")->isEnabled());
    open();
    openEditMenu();
    EXPECT_TRUE(entry("mImportSHP")->isEnabled());
    // Closing must switch the entry off again, not just leave it as the last opened file set it.
    session.store.closeXML();
    openEditMenu();
    EXPECT_FALSE(entry("mImportSHP")->isEnabled());
}

TEST_F(GeoTools, RandomizerListGrowsOnFocusWithEachNameOnce)
{
    QListWidget* names = randomizer().findChild<QListWidget*>(QStringLiteral("lstRandObject"));
    randomizer().Form_GotFocus(); // no file: nothing
    EXPECT_EQ(names->count(), 0);
    open();
    // Focus coming from nowhere into the window counts as the window getting the focus, which is
    // what fills the list. The next signal moves between two of its own boxes.
    Q_EMIT qApp->focusChanged(nullptr, box(randomizer(), "txtMinScale"));
    Q_EMIT qApp->focusChanged(box(randomizer(), "txtMinScale"),
                              box(randomizer(), "txtMaxScale")); // inside: no update
    randomizer().Form_GotFocus();
    // Objects 0 and 3 share one name and object 2 shows as unknown, while the effect and the
    // building add no entry: two names from five objects. The direct call above must not add them
    // twice.
    ASSERT_EQ(names->count(), 2);
    EXPECT_EQ(names->item(0)->text(), QStringLiteral("house.mdl"));
    EXPECT_EQ(names->item(1)->text(), QStringLiteral("!unknown!"));
    // Another file: the old names stay, the new ones follow.
    open("<FSData>" + objectXml(1, "<LibraryObject name=\"AAAA0002\" scale=\"1.0\"/>") + "</FSData>");
    randomizer().Form_GotFocus();
    // Two names from the first file and one from the second, in the order they were met.
    ASSERT_EQ(names->count(), 3);
    EXPECT_EQ(names->item(2)->text(), QStringLiteral("tower"));
}

TEST_F(GeoTools, RandomizeSetsScalesAndHeadingsOfTheSelectedNameInOneUndoStep)
{
    open();
    const QByteArray opened = session.document.serialized();
    // The outer lambda makes a source and the inner one is the source. A constant 0.5 puts a
    // random scale exactly halfway between Min and Max, so the results can be written out.
    randomizer().setRandomSource([] { return [] { return 0.5f; }; });
    randomizer().Form_GotFocus();
    QListWidget* names = randomizer().findChild<QListWidget*>(QStringLiteral("lstRandObject"));
    QPushButton* go = randomizer().findChild<QPushButton*>(QStringLiteral("cmdRand"));

    go->click(); // nothing selected
    // Without a chosen name the click must leave the document the same to the byte.
    EXPECT_EQ(session.document.serialized(), opened);

    names->setCurrentRow(0);
    box(randomizer(), "txtMaxScale")->setText(QStringLiteral("1,5"));
    go->click();
    // Halfway between 1.0 and 1.5 is 1.25, so the comma in "1,5" was taken as a decimal sign. If
    // it ended the number, as it does in the coordinate window, Max would be 1 and the scale could
    // not come out at 1.25.
    EXPECT_EQ(kindAttr(0, "scale"), QStringLiteral("1.25"));
    EXPECT_EQ(kindAttr(3, "scale"), QStringLiteral("1.25"));
    // The heading changes along with the scale, from the 90 that objectXml() wrote.
    EXPECT_EQ(attr(0, "heading"), QStringLiteral("0"));
    EXPECT_EQ(attr(3, "heading"), QStringLiteral("0"));
    EXPECT_EQ(kindAttr(2, "scale"), QStringLiteral("1.0")); // the unknown one is another name
    EXPECT_EQ(attr(2, "heading"), QStringLiteral("90"));
    EXPECT_TRUE(said().empty());
    // section() drops what stands before the first "] " in the status line, so just the message is
    // compared.
    EXPECT_EQ(StatusLog::instance().current().section(QStringLiteral("] "), 1),
              QStringLiteral("Scale randomized for 2 objects"));
    // Two objects with two attributes each are changed, yet a single undo takes all of it back.
    EXPECT_EQ(session.undo.count(), 1);
    session.commands.mUndo_Click();
    EXPECT_EQ(session.document.serialized(), opened);

    names->setCurrentRow(1); // "!unknown!"
    // Max still holds the valid "1,5" from before, so Min is the one thing to complain about. The
    // undo count is 0 again because the earlier step was undone.
    box(randomizer(), "txtMinScale")->setText(QStringLiteral("one"));
    go->click();
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0].text, QStringLiteral("Min \"one\" is not a number."));
    EXPECT_EQ(session.document.serialized(), opened);
    EXPECT_EQ(session.undo.count(), 0);
}

TEST_F(GeoTools, SelectedObjectsOnlyRandomizesTheSessionsSelectionInOneStep)
{
    open();
    const QByteArray opened = session.document.serialized();
    randomizer().setRandomSource([] { return [] { return 0.5f; }; });
    randomizer().Form_GotFocus();
    QListWidget* names = randomizer().findChild<QListWidget*>(QStringLiteral("lstRandObject"));
    QCheckBox* only = randomizer().findChild<QCheckBox*>(QStringLiteral("chkSelectedOnly"));
    QPushButton* go = randomizer().findChild<QPushButton*>(QStringLiteral("cmdRand"));
    ASSERT_TRUE(only);
    EXPECT_FALSE(only->isChecked());
    const auto status = [] { return StatusLog::instance().current().section(QStringLiteral("] "), 1); };
    // The three library objects are 0, 2 and 3, so every list of scales below is in that order.
    const QStringList unchanged = {kindAttr(0, "scale"), kindAttr(2, "scale"), kindAttr(3, "scale")};
    const auto scales = [&] {
        return QStringList{kindAttr(0, "scale"), kindAttr(2, "scale"), kindAttr(3, "scale")};
    };
    only->setChecked(true);

    // No name chosen: every library object of the selection, whatever its name.
    session.selection.setSelection({0, 1, 2});
    go->click();
    // Halfway between the default limits 1.0 and 1.25 is 1.125. Object 3 keeps 2.0 although it
    // shares its name with object 0, because it is not selected.
    EXPECT_EQ(scales(), QStringList({"1.125", "1.125", "2.0"}));
    EXPECT_EQ(attr(1, "heading"), QStringLiteral("90")); // the effect is no library object
    EXPECT_EQ(attr(3, "heading"), QStringLiteral("90"));
    EXPECT_EQ(status(), QStringLiteral("Scale randomized for 2 objects"));
    EXPECT_EQ(session.undo.count(), 1);
    session.commands.mUndo_Click();
    EXPECT_EQ(session.document.serialized(), opened);

    // A chosen name narrows the selection: of objects 3 and 4 only the house.
    session.selection.setSelection({2, 3});
    names->setCurrentRow(0); // "house.mdl"
    go->click();
    // Object 2 is selected but has another name, and object 0 has the name but is not selected.
    // Only object 3 meets both conditions.
    EXPECT_EQ(scales(), QStringList({"1.0", "1.0", "1.125"}));
    EXPECT_EQ(status(), QStringLiteral("Scale randomized for 1 object"));
    session.commands.mUndo_Click();

    // A selection without a library object of that name changes nothing and takes no step.
    session.selection.setSelection({1, 4});
    go->click();
    EXPECT_EQ(session.document.serialized(), opened);
    // The step before was undone, so 0 here means that this click added none.
    EXPECT_EQ(session.undo.count(), 0);
    EXPECT_EQ(status(), QStringLiteral("No selected library object to randomize"));
    EXPECT_EQ(scales(), unchanged);

    // Unchecked again: the whole file, as before.
    only->setChecked(false);
    go->click();
    // The selection is still {1, 4} but no longer counts; the name chosen in the list again
    // decides, which is objects 0 and 3.
    EXPECT_EQ(scales(), QStringList({"1.125", "1.0", "1.125"}));
}

TEST_F(GeoTools, ExportProposesTheShpNameAndAsksBeforeOverwriting)
{
    const QString xml = open();
    const QString shp = app.file(QStringLiteral("scenery.shp"));
    const QString other = app.file(QStringLiteral("other.shp"));
    // Known content under the proposed name: it provokes the question and later shows whether the
    // file was left alone.
    test::writeFile(shp, "old");
    // Answers are given in the order the program asks: this file, No to overwriting it, then
    // another file. No leads back to the file dialog and does not end the export, hence the two
    // requests below.
    prompts.file(shp).answer(Answer::No).file(other);
    entry("mExportSHP")->trigger();
    ASSERT_EQ(prompts.fileRequests.size(), 2u);
    EXPECT_EQ(prompts.fileRequests[0].title, QStringLiteral("Export as SHP"));
    EXPECT_EQ(prompts.fileRequests[0].filter, QStringLiteral("SHP file (*.shp)|*.shp|"));
    EXPECT_EQ(prompts.fileRequests[0].kind, FileDialogKind::Save);
    // replace() changes the string it is called on, so it works on a copy. The proposal is the
    // full path of the open file with its extension exchanged.
    EXPECT_EQ(prompts.fileRequests[0].initialName,
              QString(xml).replace(QStringLiteral(".xml"), QStringLiteral(".shp")));
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0].text, QStringLiteral("File already exists. Are you sure you want to overwrite it?"));
    EXPECT_EQ(said()[0].buttons, Buttons::YesNo);
    EXPECT_EQ(test::readFile(shp), QByteArray("old"));

    SHPHandle h = SHPOpen(QFile::encodeName(other).constData(), "rb");
    // SHPOpen() gives null on failure, and the calls after it need a valid handle.
    ASSERT_TRUE(h);
    int count = 0;
    SHPGetInfo(h, &count, nullptr, nullptr, nullptr);
    SHPClose(h);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(StatusLog::instance().current().section(QStringLiteral("] "), 1),
              QStringLiteral("5 objects exported to other.shp"));
    // Takes the .shp name as well: shapelib exchanges the extension for .dbf itself.
    DBFHandle d = DBFOpen(QFile::encodeName(other).constData(), "rb");
    ASSERT_TRUE(d);
    // Records count from 0 and follow the objects, so record 2 is object 2, whose key is not in
    // the catalogue.
    EXPECT_STREQ(DBFReadStringAttribute(d, 0, 0), "house"); // the catalogue name without ".mdl"
    EXPECT_STREQ(DBFReadStringAttribute(d, 2, 0), "!unknown!");
    DBFClose(d);

    prompts.file(QString()); // cancel writes nothing
    entry("mExportSHP")->trigger();
    // All scripted answers were asked for, so the cancelled dialog really did appear.
    EXPECT_TRUE(prompts.allUsed());

    // A file that cannot be created: one message naming it, and the program goes on.
    const QString nowhere = app.file(QStringLiteral("no/such/folder/out.shp"));
    prompts.messages.clear();
    prompts.file(nowhere);
    entry("mExportSHP")->trigger();
    ASSERT_EQ(said().size(), 1u);
    // Compares just the beginning, which leaves room for a reason after it.
    EXPECT_TRUE(
        said()[0].text.startsWith(QStringLiteral("The shapefile %1 could not be created.").arg(nowhere)))
        << said()[0].text.toStdString();
    EXPECT_EQ(said()[0].icon, Icon::Error);
    EXPECT_EQ(app.endCount(), 0);
}

TEST_F(GeoTools, ImportOfRectangularPointsAddsBuildingsThatUndoOneByOne)
{
    open();
    const QByteArray opened = session.document.serialized();
    const QString path = app.file(QStringLiteral("points.shp"));
    // Two records use a building word and one a catalogue key, so one import covers both kinds of
    // entry in the Text field.
    ASSERT_TRUE(test::writeShapefile(
        path, SHPT_POINT,
        {{155000, 463000, "rectangular"}, {121687, 487484, "rectangular"}, {100000, 400000, "AAAA0002"}}));
    // Without a .prj the formula is the system offered, and gives the points as it always did.
    prompts.file(path).text(QStringLiteral("RD (formula)"));
    entry("mImportSHP")->trigger();
    EXPECT_EQ(prompts.fileRequests.at(0).title, QStringLiteral("Import SHP"));
    EXPECT_EQ(prompts.fileRequests.at(0).initialName, QString());
    ASSERT_EQ(prompts.choiceRequests.size(), 1u);
    EXPECT_EQ(prompts.choiceRequests[0].choices.value(0), QStringLiteral("RD (formula)"));
    // Editable, so a user can also type a system that is not in the list.
    EXPECT_TRUE(prompts.choiceRequests[0].editable);
    EXPECT_TRUE(said().empty());

    ASSERT_EQ(session.document.objectCount(), 8);
    // The file had five objects, so the imported points are objects 5, 6 and 7 in record order.
    // The building stands two levels down: SceneryObject, then its kind, then the shape.
    EXPECT_STREQ(session.document.object(5).first_child().first_child().name(), "RectangularBuilding");
    EXPECT_STREQ(session.document.object(6).first_child().first_child().attribute("roofType").value(),
                 "FLAT");
    EXPECT_EQ(attr(5, "lat"), formatNumber(rdToLatitude(155000, 463000)));
    EXPECT_EQ(attr(6, "lon"), formatNumber(rdToLongitude(121687, 487484)));
    EXPECT_EQ(attr(6, "alt"), QStringLiteral("0M"));
    // The comment in front of an object counts from 1, so the numbering goes on from the opened
    // file and object(7) gets 8.
    EXPECT_STREQ(session.document.object(7).previous_sibling().value(), "Object 8");
    EXPECT_EQ(kindAttr(7, "name"), QStringLiteral("AAAA0002"));
    EXPECT_EQ(list().rowCount(), 9);
    // The last added object is left selected: row 8 for object 7.
    EXPECT_EQ(list().selectedRow(), 8);
    EXPECT_EQ(progress.total, 3);
    EXPECT_TRUE(progress.finished);

    // Runs for 7, 6 and 5 objects left: each point is its own step and disappears separately. The
    // menu is opened each time so that its undo text belongs to the step about to be taken back.
    for (int remaining = 7; remaining >= 5; --remaining) {
        openEditMenu();
        EXPECT_EQ(entry("mUndo")->text(), QStringLiteral("Undo add object"));
        session.commands.mUndo_Click();
        EXPECT_EQ(session.document.objectCount(), remaining);
        EXPECT_EQ(list().rowCount(), remaining + 1);
    }
    EXPECT_EQ(session.document.serialized(), opened);
}

TEST_F(GeoTools, RefusedAndFailedImportsSayWhyInOneMessageAndKeepThePointsBefore)
{
    open();
    const QString polygon = app.file(QStringLiteral("polygon.shp"));
    ASSERT_TRUE(test::writeShapefile(polygon, SHPT_POLYGON, {{155000, 463000, "rectangular"}}));
    const QString exported = app.file(QStringLiteral("exported.shp"));
    prompts.file(exported);
    // The program's own export serves as the file without a Text field, so its table cannot be
    // imported again as it is.
    entry("mExportSHP")->trigger();
    const QString noTable = app.file(QStringLiteral("notable.shp"));
    ASSERT_TRUE(test::writeShapefile(noTable, SHPT_POINT, {{155000, 463000, "rectangular"}}));
    // Leaves the points readable but their table gone, which must be told apart from a table that
    // lacks the field.
    QFile::remove(app.file(QStringLiteral("notable.dbf")));
    const QString cut = app.file(QStringLiteral("cut.shp"));
    ASSERT_TRUE(test::writeShapefile(cut, SHPT_POINT,
                                     {{155000, 463000, "fueltrigger"}, {155100, 463000, "fueltrigger"}}));
    QFile f(cut);
    // A shapefile starts with a 100-byte header, and a point record takes 28 bytes: 8 of record
    // header and 20 of content. That leaves the first point whole and 4 bytes of the second.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(100 + 28 + 4));
    f.close();
    const QString empty = app.file(QStringLiteral("empty.shp"));
    ASSERT_TRUE(test::writeShapefile(empty, SHPT_POINT, {}));
    // The list adds nothing for an empty key: that must not pass as a finished import.
    const QString blankKey = app.file(QStringLiteral("blankkey.shp"));
    ASSERT_TRUE(
        test::writeShapefile(blankKey, SHPT_POINT, {{155000, 463000, "fueltrigger"}, {155100, 463000, ""}}));

    struct Case
    {
        QString path;
        // "%1" in a message stands for the path of the case.
        const char* message; // "" for none
        Icon icon;
        int added;
    } cases[] = {
        {polygon, "This shapefile does not contain points and can thus not be read", Icon::Information, 0},
        {exported, "The DBase file does not contain a field named Text containing the GUIDs",
         Icon::Information, 0},
        {noTable, "The DBase table of %1 could not be opened.", Icon::Error, 0},
        {cut, "Point 2 of the shapefile %1 could not be read.", Icon::Error, 1},
        {empty, "", Icon::None, 0},
        {blankKey, "Record 2 of the DBase table of %1 has no catalogue key in its Text field.", Icon::Error,
         1},
    };
    for (const Case& c : cases) {
        prompts.messages.clear();
        // The cases run one after another on the same document, so each compares with the count it
        // found. The files that fail at their second point leave one object behind each.
        const int before = session.document.objectCount();
        shapefiles().importShapefile(c.path);
        EXPECT_EQ(session.document.objectCount(), before + c.added) << c.path.toStdString();
        if (!*c.message) {
            EXPECT_TRUE(said().empty());
            continue;
        }
        const std::vector<Message> m = said();
        ASSERT_EQ(m.size(), 1u) << c.path.toStdString();
        const QString message = QString::fromLatin1(c.message);
        // QString::arg() warns when there is no marker to fill, so it is called just for messages
        // that have one.
        const QString expected = message.contains(QLatin1String("%1")) ? message.arg(c.path) : message;
        EXPECT_TRUE(m[0].text.startsWith(expected)) << m[0].text.toStdString();
        EXPECT_EQ(m[0].icon, c.icon);
        EXPECT_EQ(m[0].caption, QStringLiteral("Halvoret XML"));
    }
    EXPECT_EQ(app.endCount(), 0); // no failure ends the program
}

TEST_F(GeoTools, CancelledImportKeepsThePointsAddedSoFar)
{
    open();
    const QString path = app.file(QStringLiteral("many.shp"));
    // Fifty equal points are enough to tell a stop at 20 from a finished import.
    ASSERT_TRUE(test::writeShapefile(path, SHPT_POINT,
                                     std::vector<RdPoint>(50, RdPoint{155000, 463000, "fx_beacon.fx"})));
    stopAfter = 20;
    shapefiles().importShapefile(path);
    // The point whose report was answered with "stop" is already in the document and stays, so 20
    // are added and not 19.
    EXPECT_EQ(session.document.objectCount(), 5 + 20);
    EXPECT_EQ(progress.lastDone, 20);
    EXPECT_TRUE(progress.finished);
    EXPECT_TRUE(said().empty());
    // As with a finished import there is one step per point, so what was added before the stop can
    // still be undone.
    EXPECT_EQ(session.undo.count(), 20);
    EXPECT_EQ(list().rowCount(), 26);
}

TEST_F(GeoTools, TheProgressDialogsCancelStopsTheImport)
{
    const auto p = std::make_unique<ImportProgressDialog>(window.get());
    p->start(1000);
    EXPECT_TRUE(p->advance(10));
    // The dialog is searched for below the main window because that is the parent given above.
    auto* dialog = window->findChild<QProgressDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->maximum(), 1000);
    EXPECT_EQ(dialog->value(), 10);
    dialog->cancel();
    // Cancelling does not interrupt anything by itself; the import learns of it from the next
    // advance() returning false.
    EXPECT_FALSE(p->advance(20));
    p->finish();
    // The pointer is read after finish(), so finish() may hide the dialog but must not delete it
    // on the spot.
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(GeoTools, ImportAsksForTheSystemOfAFileWithoutPrjAndRemembersTheChoice)
{
    open();
    // Amsterdam and Groningen in UTM zone 31N; Groningen lies east of the zone.
    const QString utm = app.file(QStringLiteral("utm.shp"));
    ASSERT_TRUE(test::writeShapefile(
        utm, SHPT_POINT, {{629204.1233, 5804356.3671, "AAAA0002"}, {737323.2992, 5902524.6461, "AAAA0002"}}));
    // Typed as a bare number, yet remembered further down as "EPSG:32631": the text is brought to
    // one form before it is stored.
    prompts.file(utm).text(QStringLiteral("32631"));
    entry("mImportSHP")->trigger();
    ASSERT_EQ(session.document.objectCount(), 7);
    // The same place given in RD. 1e-5 degrees of latitude is about a metre, which allows for the
    // small difference between the formula and PROJ.
    EXPECT_NEAR(leadingNumber(attr(5, "lat")), rdToLatitude(121687, 487484), 1e-5);
    EXPECT_NEAR(leadingNumber(attr(5, "lon")), rdToLongitude(121687, 487484), 1e-5);
    EXPECT_NEAR(leadingNumber(attr(6, "lat")), rdToLatitude(233000, 582000), 1e-5);
    // A point outside the area of use is still imported and counted among the 2; the status line
    // mentions it without a message box.
    EXPECT_TRUE(StatusLog::instance().current().endsWith(QStringLiteral(
        "2 points imported from utm.shp (WGS 84 / UTM zone 31N); 1 lies outside its area of use")))
        << StatusLog::instance().current().toStdString();
    EXPECT_EQ(session.config.text("ShapefileCrs"), QStringLiteral("EPSG:32631"));

    // Next time the remembered system is offered first; cancelling adds nothing.
    prompts.file(utm).text(QString());
    entry("mImportSHP")->trigger();
    // The requests add up over the test: one from the first import and one from this.
    ASSERT_EQ(prompts.choiceRequests.size(), 2u);
    EXPECT_EQ(prompts.choiceRequests[1].choices.value(0), QStringLiteral("EPSG:32631"));
    EXPECT_TRUE(prompts.choiceRequests[1].choices.contains(QStringLiteral("RD (formula)")));
    EXPECT_EQ(session.document.objectCount(), 7);

    // A file with its .prj is not asked about.
    const QString named = app.file(QStringLiteral("named.shp"));
    ASSERT_TRUE(test::writeShapefile(named, SHPT_POINT, {{4.898009893, 52.374218164, "AAAA0002"}}));
    // The .prj belongs to the shapefile by its base name, so both are called "named".
    test::writeFile(app.file(QStringLiteral("named.prj")), kWgs84EsriWkt);
    prompts.file(named);
    entry("mImportSHP")->trigger();
    EXPECT_EQ(prompts.choiceRequests.size(), 2u);
    ASSERT_EQ(session.document.objectCount(), 8);
    // X is the longitude and Y the latitude here, and a position that is already in WGS 84 degrees
    // comes through with its nine decimals unchanged.
    EXPECT_EQ(attr(7, "lat"), QStringLiteral("52.374218164"));
    EXPECT_TRUE(said().empty());
    EXPECT_TRUE(prompts.allUsed());
}

TEST_F(GeoTools, UnreadableSystemGivesOneMessageAndAddsNothing)
{
    open();
    const QString path = app.file(QStringLiteral("broken.shp"));
    ASSERT_TRUE(test::writeShapefile(path, SHPT_POINT, {{155000, 463000, "AAAA0002"}}));
    // Breaks off in the middle of the definition, so the .prj exists but cannot be parsed. No
    // system is scripted as an answer, because a file with a .prj does not lead to the question.
    test::writeFile(app.file(QStringLiteral("broken.prj")), "PROJCS[\"RD_New\",GEOGCS[");
    prompts.file(path);
    entry("mImportSHP")->trigger();
    EXPECT_EQ(session.document.objectCount(), 5);
    const std::vector<Message> m = said();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].text.startsWith(QStringLiteral("The reference system in %1 could not be read: ")
                                         .arg(app.file(QStringLiteral("broken.prj")))))
        << m[0].text.toStdString();
    EXPECT_EQ(m[0].icon, Icon::Error);

    prompts.messages.clear();
    const QString plain = app.file(QStringLiteral("plain.shp"));
    ASSERT_TRUE(test::writeShapefile(plain, SHPT_POINT, {{155000, 463000, "AAAA0002"}}));
    // Well formed but not a known code, so the failure comes from looking it up and not from
    // reading the text.
    prompts.file(plain).text(QStringLiteral("EPSG:999999"));
    entry("mImportSHP")->trigger();
    EXPECT_EQ(session.document.objectCount(), 5);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_TRUE(said()[0].text.startsWith(QStringLiteral("The reference system EPSG:999999 is unknown: ")))
        << said()[0].text.toStdString();
    EXPECT_EQ(session.undo.count(), 0);
    // The mistake is not what the next import offers first.
    EXPECT_EQ(rememberedImportCrs(session.config), kRdFormula);
    prompts.file(plain).text(QString());
    entry("mImportSHP")->trigger();
    // The import with the broken .prj asked nothing, so the two requests are both for plain.shp:
    // the failed one and this one.
    ASSERT_EQ(prompts.choiceRequests.size(), 2u);
    EXPECT_EQ(prompts.choiceRequests[1].choices.value(0), kRdFormula);
}
