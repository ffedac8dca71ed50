// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/scalerandomizer.h"

#include "common/statuslog.h"
#include "common/xmlservices.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/undohistory.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace hx;

namespace {

const char* const kMixed = R"(<FSData>
<!--Object 1--><SceneryObject lat="1" lon="1" heading="90"><LibraryObject name="aaa" scale="1.0"/></SceneryObject>
<!--Object 2--><SceneryObject lat="1" lon="1" heading="45"><LibraryObject name="zzz" scale="2.0"/></SceneryObject>
<!--Object 3--><SceneryObject lat="1" lon="1" heading="30"><Effect effectName="aaa" effectParams=""/></SceneryObject>
<!--Object 4--><SceneryObject lat="1" lon="1" heading="10"><BiasXYZ biasX="1"/><LibraryObject name="aaa" scale="3.0"/></SceneryObject>
<!--Object 5--><SceneryObject lat="1" lon="1" heading="20"><LibraryObject name="yyy" scale="4.0"/></SceneryObject>
<!--Object 6--><SceneryObject lat="1" lon="1" heading="15"><LibraryObject name="bbb" scale="5.0"/></SceneryObject>
</FSData>)";

// aaa and bbb are two catalogue entries of the same name; others are unknown.
QString catalogueName(const QString& key)
{
    if (key == QLatin1String("aaa") || key == QLatin1String("bbb"))
        return QStringLiteral("Hangar");
    return QStringLiteral("!unknown!");
}

UnitRandom sequence(std::vector<float> values)
{
    auto shared = std::make_shared<std::vector<float>>(std::move(values));
    auto next = std::make_shared<std::size_t>(0);
    return [shared, next] { return (*shared)[(*next)++ % shared->size()]; };
}

QString scaleOf(const PlacementDocument& doc, int index)
{
    const pugi::xml_node o = doc.object(index);
    for (pugi::xml_node c = o.first_child(); c; c = c.next_sibling())
        if (c.attribute("scale"))
            return toQString(c.attribute("scale").value());
    return {};
}

QString headingOf(const PlacementDocument& doc, int index)
{
    return toQString(doc.object(index).attribute("heading").value());
}

} // namespace

TEST(RandomizerNames, ListsEachLibraryNameOnceInFirstFoundOrder)
{
    PlacementDocument doc;
    RandomizerNames names;
    EXPECT_TRUE(names.update(doc, catalogueName).isEmpty()); // no document: nothing
    ASSERT_TRUE(doc.loadBuffer(kMixed).ok);
    EXPECT_EQ(names.update(doc, catalogueName), (QStringList{"Hangar", "!unknown!"}));
    EXPECT_TRUE(names.update(doc, catalogueName).isEmpty()); // a second focus adds nothing
    // Another file: its new names come after, the old ones stay.
    ASSERT_TRUE(
        doc.loadBuffer("<FSData><SceneryObject><LibraryObject name=\"ccc\"/></SceneryObject></FSData>").ok);
    EXPECT_EQ(names.update(doc, [](const QString& k) { return k; }), QStringList{"ccc"});
    EXPECT_EQ(names.names(), (QStringList{"Hangar", "!unknown!", "ccc"}));
}

TEST(ScaleBound, AcceptsPointOrCommaOnly)
{
    struct Case
    {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"1.0", 1.0f},
        {"1,25", 1.25f},
        {" 0.5 ", 0.5f},
        {"2", 2.0f},
        {"-1.5", -1.5f},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,000.5", std::nullopt},
        {"1.5x", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readScaleBound(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(ScaleDraw, StaysInsideTheBoundsAndNeverReachesMax)
{
    struct Case
    {
        float min, max, r;
        const char* text;
    } cases[] = {
        {1.0f, 1.25f, 0.0f, "1"},
        {1.0f, 1.25f, 0.5f, "1.125"},
        {1.0f, 1.25f, 0.999999f, "1.125"}, // would round onto Max: drawn again (0.5 comes next)
        {2.0f, 1.0f, 0.25f, "1.75"},       // Min above Max works the same way
        {1.5f, 1.5f, 0.7f, "1.5"},
        {0.1f, 0.2f, 0.0f, "0.1"}, // single precision, but seven digits: no float noise
    };
    for (const Case& c : cases) {
        const QString text = drawScaleText(c.min, c.max, sequence({c.r, 0.5f}));
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.min << " " << c.max << " " << c.r;
    }
    const UnitRandom random = clockSeededUnitRandom();
    for (int i = 0; i < 20000; ++i) {
        const double v = drawScaleText(1.0f, 1.25f, random).toDouble();
        ASSERT_GE(v, 1.0);
        ASSERT_LT(v, 1.25);
    }
}

TEST(Randomize, SetsScaleAndHeadingOfEveryObjectOfThatName)
{
    QLocale::setDefault(QLocale(QLocale::German)); // a decimal comma must not reach the file
    PlacementDocument doc;
    ASSERT_TRUE(doc.loadBuffer(kMixed).ok);
    const RandomizeResult r =
        randomizeScales(doc, catalogueName, QStringLiteral("Hangar"), QStringLiteral("1,0"),
                        QStringLiteral("1.5"), sequence({0.5f, 0.25f, 0.0f}));
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(r.failure.isEmpty());
    EXPECT_EQ(r.changed, 3);
    // Objects 1, 4 (behind its BiasXYZ) and 6 share the display name.
    EXPECT_EQ(scaleOf(doc, 0), QStringLiteral("1.25"));
    EXPECT_EQ(scaleOf(doc, 3), QStringLiteral("1.125"));
    EXPECT_EQ(scaleOf(doc, 5), QStringLiteral("1"));
    for (int i : {0, 3, 5})
        EXPECT_EQ(headingOf(doc, i), QStringLiteral("0"));
    // The others keep their values, the effect included though its key matches.
    EXPECT_EQ(scaleOf(doc, 1), QStringLiteral("2.0"));
    EXPECT_EQ(headingOf(doc, 2), QStringLiteral("30"));
    EXPECT_EQ(scaleOf(doc, 4), QStringLiteral("4.0"));
}

TEST(Randomize, UnknownObjectsGoTogetherAndEqualBoundsGiveExactlyThatScale)
{
    PlacementDocument doc;
    ASSERT_TRUE(doc.loadBuffer(kMixed).ok);
    const RandomizeResult r =
        randomizeScales(doc, catalogueName, QStringLiteral("!unknown!"), QStringLiteral("0.8"),
                        QStringLiteral("0,8"), clockSeededUnitRandom());
    EXPECT_EQ(r.changed, 2);
    EXPECT_EQ(scaleOf(doc, 1), QStringLiteral("0.8"));
    EXPECT_EQ(scaleOf(doc, 4), QStringLiteral("0.8"));
    EXPECT_EQ(scaleOf(doc, 0), QStringLiteral("1.0"));
}

TEST(Randomize, AmongGivenObjectsOnlyThoseChangeAndNoNameTakesEveryLibraryObjectOfThem)
{
    const struct
    {
        const char* name;
        std::vector<int> among;
        std::vector<int> changed; // objects whose scale is drawn
    } cases[] = {
        {"", {0, 1, 2, 4}, {0, 1, 4}},    // every library object among them, not the effect
        {"Hangar", {0, 1, 2, 4}, {0}},    // the name narrows them
        {"!unknown!", {1, 3, 4}, {1, 4}}, //
        {"", {}, {}},                     // an empty set changes nothing
        {"", {-1, 3, 99}, {3}},           // indices of no object are passed over
    };
    for (const auto& c : cases) {
        PlacementDocument doc;
        ASSERT_TRUE(doc.loadBuffer(kMixed).ok);
        const RandomizeResult r =
            randomizeScales(doc, catalogueName, QLatin1String(c.name), QStringLiteral("0.5"),
                            QStringLiteral("0.5"), clockSeededUnitRandom(), {}, &c.among);
        EXPECT_EQ(r.changed, int(c.changed.size())) << c.name;
        for (int i = 0; i < doc.objectCount(); ++i) {
            const bool drawn = std::find(c.changed.begin(), c.changed.end(), i) != c.changed.end();
            EXPECT_EQ(scaleOf(doc, i) == QLatin1String("0.5"), drawn) << c.name << " object " << i;
        }
    }
}

TEST(Randomize, NothingSelectedOrABadBoundChangesNothing)
{
    PlacementDocument doc;
    ASSERT_TRUE(doc.loadBuffer(kMixed).ok);
    const QByteArray before = doc.serialized();
    struct Case
    {
        const char* name;
        const char* min;
        const char* max;
        const char* failure;
    } cases[] = {
        {"", "1.0", "1.25", ""},
        {"", "x", "1.25", ""}, // nothing selected: not even the bounds are read
        {"Hangar", "x", "1.25", "Min \"x\" is not a number."},
        {"Hangar", "1.0", "", "Max \"\" is not a number."},
        {"Hangar", "a", "b", "Min \"a\" and Max \"b\" are not numbers."},
        // A scale of 0 or less is an error of the file; swapped bounds are not.
        {"Hangar", "-2", "-3", "Min \"-2\" and Max \"-3\" must be greater than 0."},
        {"Hangar", "0", "1.25", "Min \"0\" must be greater than 0."},
        {"Hangar", "1.25", "-1", "Max \"-1\" must be greater than 0."},
        {"Hangar", "x", "-1", "Min \"x\" is not a number."},
        {"Nothing of that name", "1", "2", ""},
    };
    for (const Case& c : cases) {
        const RandomizeResult r =
            randomizeScales(doc, catalogueName, QString::fromLatin1(c.name), QString::fromLatin1(c.min),
                            QString::fromLatin1(c.max), clockSeededUnitRandom());
        EXPECT_EQ(r.failure, QString::fromLatin1(c.failure)) << c.name << c.min << c.max;
        EXPECT_EQ(r.changed, 0);
        EXPECT_EQ(doc.serialized(), before);
    }
    PlacementDocument closed;
    EXPECT_EQ(randomizeScales(closed, catalogueName, QStringLiteral("Hangar"), QStringLiteral("1"),
                              QStringLiteral("2"), clockSeededUnitRandom())
                  .changed,
              0);
}

// The command: one undo step that brings scales and headings back, and what
// came of it on the status line or, for a bad bound, as a message.
TEST(Randomize, TheCommandIsOneUndoStepAndTellsWhatCameOfIt)
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    PlacementDocument doc;
    UndoHistory undo{doc};
    PlacementEditor editor{doc, undo};
    ASSERT_TRUE(doc.loadBuffer(kMixed).ok);
    const QByteArray before = doc.serialized();
    const std::vector<int> effectOnly{2}, firstTwo{0, 1};
    const struct
    {
        const char* name;
        const char* min;
        const std::vector<int>* among;
        int changed;
        const char* status;  // the status line's text after the time, "" for unchanged
        const char* message; // "" for none
    } cases[] = {
        {"Hangar", "1.0", nullptr, 3, "Scale randomized for 3 objects", ""},
        {"Hangar", "1.0", &firstTwo, 1, "Scale randomized for 1 object", ""},
        {"", "1.0", &firstTwo, 2, "Scale randomized for 2 objects", ""},
        {"", "1.0", &effectOnly, 0, "No selected library object to randomize", ""},
        {"Nothing of that name", "1.0", nullptr, 0, "", ""},
        {"Hangar", "x", nullptr, 0, "", "Min \"x\" is not a number."},
    };
    for (const auto& c : cases) {
        logStatus(QStringLiteral("before"));
        prompts.messages.clear();
        const RandomizeResult r = randomizeScalesAsStep(editor, catalogueName, QString::fromLatin1(c.name),
                                                        QString::fromLatin1(c.min), QStringLiteral("2.0"),
                                                        sequence({0.5f}), c.among);
        EXPECT_EQ(r.changed, c.changed) << c.name;
        EXPECT_EQ(undo.count(), c.changed > 0 ? 1 : 0) << c.name;
        const QString status = StatusLog::instance().current().section(QStringLiteral("] "), 1);
        EXPECT_EQ(status, *c.status ? QString::fromLatin1(c.status) : QStringLiteral("before")) << c.name;
        EXPECT_EQ(prompts.texts(), *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList())
            << c.name;
        if (c.changed > 0) {
            EXPECT_EQ(headingOf(doc, 0), QStringLiteral("0")) << c.name;
            ASSERT_TRUE(editor.undo());
        }
        EXPECT_EQ(doc.serialized(), before) << c.name;
    }
}
