// SPDX-License-Identifier: GPL-3.0-or-later
// The whole editor driven as a scenery designer drives it, over files written
// by people and other tools and a catalogue of the stock library.
#include "catalogue/cataloguemodel.h"
#include "catalogue/widgets/cataloguewindow.h"
#include "catalogue/widgets/objtreeview.h"
#include "common/widgets/spinbox.h"
#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/widgets/placementlistwindow.h"
#include "properties/widgets/propertywindow.h"

#include "editorfixture.h"
#include "widgetinput.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QHash>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QUuid>
#include <QXmlStreamWriter>

#include <functional>

#include <gtest/gtest.h>

using namespace hx;

namespace {
const char* const kAirport = "placement/LEAB_ADEP5_ARV187.xml";
const char* const kNewerSim = "placement/newer-sim-objects.xml";

using test::StockObject;
using test::stockObjects;

// The 32-digit form of a braced GUID: its 16 bytes as stored (the first three
// fields little-endian) read as four little-endian words.
QString wordForm(const QString& braced)
{
    const QUuid id(braced);
    const auto word = [&id](int at) {
        return quint32(id.data4[at]) | quint32(id.data4[at + 1]) << 8 | quint32(id.data4[at + 2]) << 16 |
               quint32(id.data4[at + 3]) << 24;
    };
    const auto hex = [](quint32 w) { return QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0')); };
    return hex(id.data1) + hex(quint32(id.data3) << 16 | id.data2) + hex(word(0)) + hex(word(4));
}

// generic.xml listing the stock objects under the GUID form `key` gives.
QByteArray genericXml(const std::vector<StockObject>& objects, QString (*key)(const StockObject&))
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartElement(QStringLiteral("Library"));
    for (const StockObject& o : objects) {
        w.writeStartElement(QStringLiteral("LibraryObject"));
        w.writeTextElement(QStringLiteral("Name"), o.name);
        w.writeTextElement(QStringLiteral("GUID"), key(o));
        w.writeEndElement();
    }
    w.writeEndElement();
    return xml;
}
QString bracedKey(const StockObject& o)
{
    return o.braced;
}
QString wordKey(const StockObject& o)
{
    return wordForm(o.braced);
}

QString attr(const pugi::xml_node& n, const char* name)
{
    return QString::fromUtf8(n.attribute(name).value());
}

// A document read the way the editor reads it, one line of markup, to compare
// nodes whatever the indentation.
QByteArray nodesOf(const QString& path, pugi::xml_document& doc)
{
    const XmlLoadResult read = loadXmlFile(doc, path);
    return read.ok ? serializeXml(doc, read.form) : QByteArray("unreadable");
}

struct RealFiles : test::EditorTest
{
    // Starts over an app folder whose generic.xml is `catalogue` and whose
    // simulator has the airport's beacon effect, then shows the main window.
    void startWith(const QByteArray& catalogue)
    {
        test::AppLayout layout;
        layout.catalogue = catalogue;
        const QString sim = test::layOutApp(app, layout);
        test::writeFile(sim + QStringLiteral("/effects/fx_beaconwhi.fx"), "");
        ASSERT_TRUE(start());
        prompts.messages.clear();
        window->resize(1200, 900);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // A copy of the real file in the app folder, opened through File > Open.
    QString openCopy(const char* name)
    {
        const QString copy = app.file(QString::fromLatin1(name).section(u'/', -1));
        test::writeFile(copy, test::readFile(test::realworld(QLatin1String(name))));
        const bool asked = session.document.isOpen();
        if (asked)
            prompts.answer(Answer::No); // the save question for the file open before
        prompts.file(copy);
        trigger("mOpen");
        EXPECT_EQ(prompts.messages.size(), asked ? 1u : 0u) << said();
        prompts.messages.clear();
        return copy;
    }
    void trigger(const char* name) { window->action(QLatin1String(name))->trigger(); }
    PlacementListWindow& list() { return *window->listWindow(); }
    PropertyWindow& props() { return *window->propertyWindow(); }
    CatalogueWindow& tree() { return *window->catalogueWindow(); }
    QTableView& listGrid() { return *list().findChild<QTableView*>(QStringLiteral("XMLList")); }
    pugi::xml_node object(int i) { return session.document.object(i); }

    void clickListRow(int row)
    {
        const QModelIndex cell = listGrid().model()->index(row - 1, 1);
        listGrid().scrollTo(cell);
        QTest::mouseClick(listGrid().viewport(), Qt::LeftButton, Qt::NoModifier,
                          listGrid().visualRect(cell).center());
    }
    int propertyRow(const char* name)
    {
        for (int r = 0; r < props().propertyRowCount(); ++r) {
            if (props().propertyName(r) == QLatin1String(name))
                return r;
        }
        return -1;
    }
    void clickValue(int row)
    {
        QTableView* grid = props().grid();
        grid->scrollTo(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->model()->index(row, 1)).center());
    }
    QWidget* focused() { return QApplication::focusWidget(); }
    // An entry of the Objects menu, chosen after the menu was opened.
    void fromObjectsMenu(const char* name)
    {
        Q_EMIT window->menu(QStringLiteral("mObjects"))->aboutToShow();
        ASSERT_TRUE(window->action(QLatin1String(name))->isEnabled()) << name;
        trigger(name);
    }
    // An entry of the list's menu, opened by a right click on the row.
    void fromListMenu(int row, const char* name)
    {
        const QModelIndex cell = listGrid().model()->index(row - 1, 0);
        listGrid().scrollTo(cell);
        const QPoint at = listGrid().visualRect(cell).center();
        QTest::mouseClick(listGrid().viewport(), Qt::RightButton, Qt::NoModifier, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, listGrid().viewport()->mapToGlobal(at));
        QApplication::sendEvent(listGrid().viewport(), &request);
        QMenu* menu = window->menu(QStringLiteral("mXMLList"));
        ASSERT_TRUE(menu->isVisible());
        menu->hide();
        ASSERT_TRUE(window->action(QLatin1String(name))->isEnabled()) << name;
        trigger(name);
    }
    // Types into the row's editor and commits it with Return.
    void typeInto(const char* property, const char* keys)
    {
        clickValue(propertyRow(property));
        QTest::keyClicks(focused(), QLatin1String(keys));
        QTest::keyClick(focused(), Qt::Key_Return);
    }
    int firstOfKind(const char* kind)
    {
        for (int i = 0; i < session.document.objectCount(); ++i) {
            if (QLatin1String(kindElement(object(i)).name()) == QLatin1String(kind))
                return i;
        }
        return -1;
    }
    std::string said() { return prompts.texts().join(u'\n').toStdString(); }
};
} // namespace

TEST_F(RealFiles, EveryRowOfARealFileShowsItsCatalogueNameAndFillsTheGridWhenClicked)
{
    const std::vector<StockObject> stock = stockObjects();
    ASSERT_EQ(stock.size(), 6292u);
    startWith(genericXml(stock, bracedKey));
    QHash<QString, QString> names;
    for (const StockObject& o : stock)
        names.insert(o.braced, o.name);

    struct Case
    {
        const char* file;
        int objects;
        int named; // library objects whose GUID the stock list holds
    } cases[] = {{kAirport, 374, 273}, {kNewerSim, 59, 0}};
    for (const Case& c : cases) {
        openCopy(c.file);
        ASSERT_EQ(list().rowCount(), c.objects + 1) << c.file;
        EXPECT_TRUE(prompts.messages.empty()) << said();
        int named = 0;
        for (int r = 1; r < list().rowCount(); ++r) {
            const pugi::xml_node kind = kindElement(object(r - 1));
            const QLatin1String element(kind.name());
            QString expected = QStringLiteral("!Unknown!");
            if (element == QLatin1String("LibraryObject"))
                expected = names.value(attr(kind, "name"), QStringLiteral("!unknown!"));
            else if (element == QLatin1String("Effect"))
                expected = attr(kind, "effectName");
            named += names.contains(attr(kind, "name"));
            ASSERT_EQ(list().cellText(r, 0), expected) << c.file << " row " << r;
            ASSERT_EQ(list().cellText(r, 1), attr(object(r - 1), "lat")) << c.file << " row " << r;
        }
        EXPECT_EQ(named, c.named) << c.file;

        // A click on each row shows that object in the grid and the catalogue.
        for (int r = 1; r < list().rowCount(); ++r) {
            clickListRow(r);
            ASSERT_EQ(list().selectedRow(), r) << c.file;
            ASSERT_EQ(props().getXMLListCount(), r - 1) << c.file;
            ASSERT_GT(props().propertyRowCount(), 0) << c.file << " row " << r;
            ASSERT_EQ(props().propertyValue(propertyRow("lat")), attr(object(r - 1), "lat"))
                << c.file << " row " << r;
            const pugi::xml_node kind = kindElement(object(r - 1));
            if (names.contains(attr(kind, "name"))) {
                ASSERT_EQ(tree().selectedKey(), attr(kind, "name")) << c.file << " row " << r;
            }
            if (QLatin1String(kind.name()) == QLatin1String("Effect")) {
                ASSERT_EQ(tree().selectedKey(), attr(kind, "effectName")) << c.file << " row " << r;
            }
        }
        EXPECT_TRUE(prompts.messages.empty()) << said();
        EXPECT_EQ(app.endCount(), 0);
    }
}

TEST_F(RealFiles, EditsOfEveryKindMovesAddsAndARemovalAllUndoBackToTheOpenedFile)
{
    const std::vector<StockObject> stock = stockObjects();
    startWith(genericXml(stock, bracedKey));
    const QString path = openCopy(kAirport);
    pugi::xml_document original;
    const QByteArray opened = nodesOf(path, original);
    const XmlFileForm form = session.document.form();
    ASSERT_EQ(serializeXml(session.document.xml(), form), opened);

    // One text box and one combo box edit on an object of each kind the file holds.
    struct KindEdit
    {
        const char* kind;
        const char* text;    // a property edited in the text box
        const char* comboed; // a property edited in the combo box
    } edits[] = {{"LibraryObject", "scale", "imageComplexity"},
                 {"Effect", "effectParams", "altitudeIsAgl"},
                 {"Windsock", "heading", "imageComplexity"}};
    for (const KindEdit& e : edits) {
        const int index = firstOfKind(e.kind);
        ASSERT_GE(index, 0) << e.kind;
        clickListRow(index + 1);
        ASSERT_EQ(props().getXMLListCount(), index);
        const pugi::xml_node target =
            QLatin1String(e.text) == QLatin1String("heading") ? object(index) : kindElement(object(index));
        const QString before = attr(target, e.text);
        typeInto(e.text, "5");
        EXPECT_EQ(attr(target, e.text), before + QStringLiteral("5")) << e.kind;
        EXPECT_EQ(props().propertyValue(propertyRow(e.text)), before + QStringLiteral("5")) << e.kind;

        const QString choice = attr(object(index), e.comboed);
        clickValue(propertyRow(e.comboed));
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Return);
        EXPECT_NE(attr(object(index), e.comboed), choice) << e.kind;
        EXPECT_FALSE(attr(object(index), e.comboed).isEmpty()) << e.kind;
    }

    // Moves through the list menu, a stock object added before the selected
    // row and a building at the end, whose texture is spun, then a removal.
    clickListRow(10);
    fromListMenu(10, "mMoveUp");
    EXPECT_EQ(list().selectedRow(), 9);
    fromListMenu(9, "mMoveDown");
    fromListMenu(10, "mMoveDown");
    EXPECT_EQ(list().selectedRow(), 11);
    const QString checkershed = QStringLiteral("{c545a270-e2ec-11d2-9c84-00105a0ce62a}");
    tree().setObjTreeItem(checkershed);
    fromObjectsMenu("mAddNewBefore");
    EXPECT_EQ(list().rowCount(), 376);
    EXPECT_EQ(list().cellText(11, 0), QStringLiteral("sco_gen_checkershed"));
    EXPECT_EQ(attr(kindElement(object(10)), "name"), checkershed);
    tree().setObjTreeItem(QStringLiteral("rectangular"));
    fromObjectsMenu("mAddNewEnd");
    ASSERT_EQ(list().rowCount(), 377);
    EXPECT_EQ(list().selectedRow(), 376);
    EXPECT_EQ(list().cellText(376, 0), QStringLiteral("RectangularBuilding"));
    const QString texture = attr(kindElement(object(375)), "bottomTexture");
    clickValue(propertyRow("bottomTexture"));
    auto* spin = props().findChild<SpinBox*>(QStringLiteral("spn_prop"));
    ASSERT_TRUE(spin && !spin->isHidden());
    test::clickSpinArrow(spin, QStyle::SC_SpinBoxUp);
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_NE(attr(kindElement(object(375)), "bottomTexture"), texture);
    EXPECT_EQ(props().propertyValue(propertyRow("bottomTexture")),
              attr(kindElement(object(375)), "bottomTexture"));
    clickListRow(3);
    fromListMenu(3, "mRemoveObject");
    EXPECT_EQ(list().rowCount(), 376);
    EXPECT_TRUE(prompts.messages.empty()) << said();

    // Undo, step by step, until it offers nothing more: the file as opened.
    QAction* undo = window->action(QStringLiteral("mUndo"));
    for (int steps = 0; steps < 30 && undo->isEnabled(); ++steps)
        undo->trigger();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(serializeXml(session.document.xml(), form), opened);
    ASSERT_EQ(list().rowCount(), 375);
    for (int r = 1; r < list().rowCount(); ++r)
        ASSERT_EQ(list().cellText(r, 1), attr(original.select_nodes("//SceneryObject")[r - 1].node(), "lat"))
            << r;
    EXPECT_TRUE(prompts.messages.empty()) << said();
    EXPECT_EQ(app.endCount(), 0);
}

TEST_F(RealFiles, ASaveAfterOneKeptEditChangesOnlyThatValue)
{
    startWith(test::kTwoObjectCatalogue);
    struct Case
    {
        const char* file;
        int object;
        const char* property; // a text box edit, "5" typed at its end
    } cases[] = {{kAirport, 200, "heading"}, {kNewerSim, 30, "lon"}};
    for (const Case& c : cases) {
        const QString path = openCopy(c.file);
        clickListRow(c.object + 1);
        typeInto(c.property, "5");
        trigger("mSave");
        EXPECT_TRUE(prompts.messages.empty()) << said();

        pugi::xml_document expected;
        nodesOf(test::realworld(QLatin1String(c.file)), expected);
        pugi::xml_attribute edited =
            expected.select_nodes("//SceneryObject")[c.object].node().attribute(c.property);
        ASSERT_TRUE(edited) << c.file;
        edited = (QString::fromUtf8(edited.value()) + QStringLiteral("5")).toUtf8().constData();
        pugi::xml_document saved;
        const XmlLoadResult read = loadXmlFile(saved, path);
        ASSERT_TRUE(read.ok) << c.file;
        EXPECT_EQ(read.form.encoding, session.document.form().encoding) << c.file;
        EXPECT_EQ(serializeXml(saved, read.form), serializeXml(expected, read.form)) << c.file;
        // The declaration the file came with is kept.
        const QByteArray source = test::readFile(test::realworld(QLatin1String(c.file)));
        const QByteArray declaration = source.left(source.indexOf("?>") + 2);
        EXPECT_TRUE(test::readFile(path).startsWith(declaration)) << c.file;
    }
}

TEST_F(RealFiles, AStockObjectOfTheFullLibraryIsPlacedInARealFileAndKeepsItsNameOnReopening)
{
    const std::vector<StockObject> stock = stockObjects();
    startWith(genericXml(stock, wordKey));
    ObjTreeView& view = *tree().tree();
    const CatalogueModel& model = session.catalogue.model();
    ASSERT_EQ(model.childKeys(QStringLiteral("generic")).size(), int(stock.size()));
    const QString path = openCopy(kNewerSim);

    // Clicked in the tree, as the designer finds it.
    const QString key = QStringLiteral("c545a27011d2e2ec1000849c2ae60c5a");
    const QModelIndex entry = tree().entryRow(key);
    ASSERT_TRUE(entry.isValid());
    view.expand(entry.parent());
    view.scrollTo(entry);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(entry).center());
    ASSERT_EQ(tree().selectedKey(), key);
    EXPECT_EQ(tree().selectedText(), QStringLiteral("sco_gen_checkershed"));
    fromObjectsMenu("mAddNewEnd");
    ASSERT_EQ(list().rowCount(), 61);
    EXPECT_EQ(list().cellText(60, 0), QStringLiteral("sco_gen_checkershed"));
    EXPECT_EQ(props().getXMLListCount(), 59);
    EXPECT_EQ(props().propertyName(9), QStringLiteral("scale"));
    typeInto("scale", "5");
    EXPECT_EQ(attr(kindElement(object(59)), "scale"), props().propertyValue(9));
    trigger("mSave");

    // The other objects, unknown to this catalogue, keep their rows.
    prompts.answer(Answer::No);
    prompts.file(path);
    trigger("mOpen");
    ASSERT_EQ(list().rowCount(), 61);
    EXPECT_EQ(list().cellText(1, 0), QStringLiteral("!Unknown!"));
    EXPECT_EQ(list().cellText(60, 0), QStringLiteral("sco_gen_checkershed"));
    clickListRow(60);
    EXPECT_EQ(tree().selectedKey(), key);
    EXPECT_EQ(props().propertyValue(9), attr(kindElement(object(59)), "scale"));
    EXPECT_EQ(prompts.messages.size(), 1u) << said(); // the save question only
}

TEST_F(RealFiles, MovesRemovalsAndAddsBesideExclusionRectanglesLeaveThemInPlace)
{
    startWith(test::kTwoObjectCatalogue);
    openCopy(kAirport);
    // The root's children: comments by text, elements by name and latitude.
    const auto order = [this] {
        QStringList out;
        for (pugi::xml_node n = session.document.root().first_child(); n; n = n.next_sibling())
            out << (n.type() == pugi::node_comment ? QStringLiteral("#") + QString::fromUtf8(n.value())
                                                   : QString::fromUtf8(n.name()) + u'@' + attr(n, "lat"));
        return out;
    };
    const QStringList opened = order();
    ASSERT_EQ(opened.mid(55, 2), QStringList({"ExclusionRectangle@", "SceneryObject@39.0849928557873"}));
    // The first object follows the 56 rectangles with no comment of its own.
    fromListMenu(1, "mMoveDown");
    QStringList swapped = opened;
    std::swap(swapped[56], swapped[57]);
    EXPECT_EQ(order(), swapped);
    fromListMenu(2, "mMoveUp");
    EXPECT_EQ(order(), opened);

    fromListMenu(1, "mRemoveObject");
    EXPECT_EQ(order(), opened.mid(0, 56) + opened.mid(57));
    tree().setObjTreeItem(QStringLiteral("AAAA0001"));
    clickListRow(1);
    fromObjectsMenu("mAddNewBefore");
    EXPECT_EQ(order().mid(0, 56), opened.mid(0, 56));
    EXPECT_EQ(order().mid(56, 2), QStringList({"#Object 374", "SceneryObject@0"}));
    EXPECT_EQ(order().mid(58), opened.mid(57));
    EXPECT_EQ(list().cellText(1, 0), QStringLiteral("house"));
    EXPECT_TRUE(prompts.messages.empty()) << said();
}

TEST_F(RealFiles, LettersTypedIntoTheLatin1AirportSurviveUndoSaveAndReopening)
{
    startWith(test::kTwoObjectCatalogue);
    const QString path = openCopy(kAirport);
    const int effect = firstOfKind("Effect");
    ASSERT_GE(effect, 0);
    const auto typeText = [this](const char* property, const QString& text) {
        clickValue(propertyRow(property));
        // Letters beyond a US keyboard come as text alone, as an input method sends them.
        for (char32_t code : text.toUcs4()) {
            const QString ch = QString::fromUcs4(&code, 1);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
            QApplication::sendEvent(focused(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
            QApplication::sendEvent(focused(), &release);
        }
        QTest::keyClick(focused(), Qt::Key_Return);
    };
    const QString comment = QStringLiteral("Torre ñandú");
    const QString params = QStringLiteral("Łódź € 😀");
    clickListRow(effect + 1);
    typeText("comment", comment);
    typeText("effectParams", params);
    ASSERT_EQ(list().cellText(effect + 1, 3), comment);
    ASSERT_EQ(attr(kindElement(object(effect)), "effectParams"), params);
    typeInto("lat", "7");
    trigger("mUndo"); // the latitude only
    EXPECT_EQ(list().cellText(effect + 1, 3), comment);
    EXPECT_EQ(attr(kindElement(object(effect)), "effectParams"), params);
    trigger("mSave");

    prompts.answer(Answer::No);
    prompts.file(path);
    trigger("mOpen");
    EXPECT_EQ(session.document.form().encoding, pugi::encoding_latin1);
    EXPECT_EQ(list().cellText(effect + 1, 3), comment);
    EXPECT_EQ(attr(kindElement(object(effect)), "effectParams"), params);
    EXPECT_TRUE(test::readFile(path).contains("<!--Torre \xf1"
                                              "and\xfa-->"));
    EXPECT_EQ(prompts.messages.size(), 1u) << said(); // the save question only
}

TEST_F(RealFiles, AnOpenEditorIsCommittedToItsOwnObjectWhenTheListMovesOn)
{
    startWith(test::kTwoObjectCatalogue);
    openCopy(kAirport);
    const QString heading4 = attr(object(4), "heading");
    const QString heading9 = attr(object(9), "heading");
    clickListRow(5);
    clickValue(propertyRow("heading"));
    QTest::keyClicks(focused(), QStringLiteral("5"));
    clickListRow(10); // no Return: leaving the editor commits it
    EXPECT_EQ(attr(object(4), "heading"), heading4 + QStringLiteral("5"));
    EXPECT_EQ(attr(object(9), "heading"), heading9);
    EXPECT_EQ(props().getXMLListCount(), 9);
    EXPECT_EQ(props().propertyValue(propertyRow("heading")), heading9);

    const QString lat9 = attr(object(9), "lat");
    clickValue(propertyRow("lat"));
    QTest::keyClicks(focused(), QStringLiteral("5"));
    fromListMenu(10, "mMoveUp");
    EXPECT_EQ(attr(object(8), "lat"), lat9 + QStringLiteral("5"));
    EXPECT_EQ(props().getXMLListCount(), 8);
    EXPECT_EQ(props().propertyValue(propertyRow("lat")), lat9 + QStringLiteral("5"));
    EXPECT_TRUE(prompts.messages.empty()) << said();
}

TEST_F(RealFiles, ANewerSimFilesOwnAttributesAreRowsAndOnlyItsPositionShowsInTheList)
{
    // Its objects start with displayName and groupIndex: lat and lon are not
    // the first two attributes, and the list still shows them in their columns.
    startWith(test::kTwoObjectCatalogue);
    openCopy(kNewerSim);
    clickListRow(3);
    ASSERT_EQ(props().propertyName(0), QStringLiteral("displayName"));
    ASSERT_EQ(props().propertyName(1), QStringLiteral("groupIndex"));
    const QString lat = attr(object(2), "lat");
    const QString lon = attr(object(2), "lon");
    typeInto("displayName", "7");
    typeInto("groupIndex", "7");
    EXPECT_EQ(attr(object(2), "displayName"), QStringLiteral("W97"));
    EXPECT_EQ(attr(object(2), "groupIndex"), QStringLiteral("37"));
    EXPECT_EQ(list().cellText(3, 0), QStringLiteral("!Unknown!"));
    EXPECT_EQ(list().cellText(3, 1), lat);
    EXPECT_EQ(list().cellText(3, 2), lon);
    typeInto("lat", "7");
    typeInto("lon", "7");
    EXPECT_EQ(list().cellText(3, 1), lat + QStringLiteral("7"));
    EXPECT_EQ(list().cellText(3, 2), lon + QStringLiteral("7"));
    EXPECT_EQ(attr(object(2), "lat"), lat + QStringLiteral("7"));
    EXPECT_TRUE(prompts.messages.empty()) << said();
}

TEST_F(RealFiles, AValueStillInItsEditorIsInTheSavedFile)
{
    // Typed, not yet committed, and the file saved: by the shortcut, by the
    // question before another file opens, by the question at shut-down.
    startWith(test::kTwoObjectCatalogue);
    const struct
    {
        const char* how;
        std::function<void(RealFiles&)> save;
    } cases[] = {
        {"Ctrl+S", [](RealFiles& t) { QTest::keyClick(t.focused(), Qt::Key_S, Qt::ControlModifier); }},
        {"open another",
         [](RealFiles& t) {
             t.prompts.answer(Answer::Yes);
             t.prompts.file(t.app.file(QStringLiteral("nothing.xml")));
             t.trigger("mOpen");
         }},
        {"shut-down",
         [](RealFiles& t) {
             t.prompts.answer(Answer::Yes);
             t.window->close();
         }},
    };
    for (const auto& c : cases) {
        const QString path = openCopy(kAirport);
        clickListRow(7);
        const QString heading = attr(object(6), "heading");
        clickValue(propertyRow("heading"));
        QTest::keyClicks(focused(), QStringLiteral("5"));
        c.save(*this);
        pugi::xml_document saved;
        nodesOf(path, saved);
        EXPECT_EQ(attr(saved.select_nodes("//SceneryObject")[6].node(), "heading"),
                  heading + QStringLiteral("5"))
            << c.how;
        prompts.messages.clear();
    }
}
