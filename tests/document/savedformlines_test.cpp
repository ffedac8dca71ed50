// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/savedformlines.h"

#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"

#include "testsupport.h"

#include <QList>

#include <gtest/gtest.h>

#include <sstream>

using namespace hx;

namespace {
QByteArray rawText(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return QByteArray::fromStdString(out.str());
}

// The lines first..last of the saved text hold exactly the element: parsed on
// their own they give it back, and nothing else.
void expectSpanHolds(const QList<QByteArray>& lines, const LineSpan& span, const pugi::xml_node& element,
                     const char* what)
{
    ASSERT_GE(span.first, 1) << what;
    ASSERT_LE(span.last, lines.size()) << what;
    QByteArray fragment;
    for (int l = span.first; l <= span.last; ++l)
        fragment += lines[l - 1] + '\n';
    pugi::xml_document d;
    ASSERT_TRUE(d.load_buffer(fragment.constData(), size_t(fragment.size()),
                              pugi::parse_default | pugi::parse_comments))
        << what << " lines " << span.first << "-" << span.last;
    EXPECT_EQ(rawText(d.document_element()), rawText(element)) << what << " lines " << span.first;
    EXPECT_FALSE(d.document_element().next_sibling()) << what;
}

void expectLinesMatchTheSavedText(const PlacementDocument& doc, const char* what)
{
    const QList<QByteArray> lines = formattedXml(doc.xml()).split('\n');
    const SavedFormLines saved = savedFormLines(doc.xml());
    EXPECT_EQ(saved.lineCount, lines.size() - 1) << what; // the last line break ends the file
    ASSERT_EQ(saved.objects.size(), size_t(doc.objectCount())) << what;
    for (int i = 0; i < doc.objectCount(); ++i) {
        const pugi::xml_node object = doc.object(i);
        expectSpanHolds(lines, saved.objects[size_t(i)], object, what);
        EXPECT_EQ(saved.objectAt(saved.objects[size_t(i)].first), i) << what;
        const pugi::xml_node kind = kindElement(object);
        if (kind) {
            const int line = lineWithin(object, saved.objects[size_t(i)].first, kind);
            ASSERT_GE(line, 1) << what;
            EXPECT_TRUE(lines[line - 1].startsWith("<" + QByteArray(kind.name()))) << what << " object " << i;
        }
    }
    const std::vector<pugi::xml_node> models = doc.models();
    ASSERT_EQ(saved.models.size(), models.size()) << what;
    for (std::size_t i = 0; i < models.size(); ++i)
        expectSpanHolds(lines, saved.models[i], models[i], what);

    // The start lines told from the document's index are the same.
    const StartLines starts = savedFormStartLines(doc.xml(), doc.objects(), models);
    ASSERT_EQ(starts.objects.size(), saved.objects.size()) << what;
    for (std::size_t i = 0; i < saved.objects.size(); ++i)
        EXPECT_EQ(starts.objects[i], saved.objects[i].first) << what << " object " << i;
    ASSERT_EQ(starts.models.size(), saved.models.size()) << what;
    for (std::size_t i = 0; i < saved.models.size(); ++i)
        EXPECT_EQ(starts.models[i], saved.models[i].first) << what << " model " << i;

    // Told one at a time, the walk stopping at every object and going on from
    // there; a model asked for behind or ahead of it, an object already passed
    // and indexes out of the lists.
    StartLineWalk walk(doc.xml(), doc.objects(), models);
    const int modelCount = int(models.size());
    for (int i = 0; i < doc.objectCount(); ++i) {
        EXPECT_EQ(walk.objectLine(i), saved.objects[size_t(i)].first) << what << " object " << i;
        if (i > 0) {
            EXPECT_EQ(walk.objectLine(i / 2), saved.objects[size_t(i / 2)].first)
                << what << " again " << i / 2;
        }
        if (modelCount > 0) {
            const int m = i * 7 % modelCount;
            EXPECT_EQ(walk.modelLine(m), saved.models[size_t(m)].first) << what << " model " << m;
        }
    }
    EXPECT_EQ(walk.objectLine(doc.objectCount()), 0) << what;
    EXPECT_EQ(walk.objectLine(-1), 0) << what;
    EXPECT_EQ(walk.modelLine(modelCount), 0) << what;
}
} // namespace

TEST(SavedFormLines, MatchTheSavedTextOfRealFiles)
{
    for (const char* name : {"placement/LEAB_ADEP5_ARV187.xml", "placement/newer-sim-objects.xml"}) {
        PlacementDocument doc;
        ASSERT_TRUE(doc.loadFile(test::realworld(QLatin1String(name))).ok) << name;
        expectLinesMatchTheSavedText(doc, name);
    }
}

// Line breaks inside comments, text, CDATA, instructions and the doctype move
// every later line; attribute values keep none once written.
TEST(SavedFormLines, FollowLineBreaksInsideMarkupAndText)
{
    PlacementDocument doc;
    ASSERT_TRUE(
        doc.loadBuffer("<?xml version=\"1.0\"?>\n<!DOCTYPE FSData [\n<!ENTITY e \"x\">\n]>\n"
                       "<FSData version=\"9.0\"><?tool one\ntwo?>\n"
                       "<Note>first\nsecond</Note><Empty></Empty><![CDATA[a\nb]]>"
                       "<!--Object\nwith a long comment-->"
                       "<SceneryObject lat=\"1\" note=\"a&#10;b\"><NoCrash/><LibraryObject name=\"x\"/>"
                       "<SceneryObject lat=\"2\"><Effect effectName=\"e.fx\"/></SceneryObject>"
                       "</SceneryObject>"
                       "<Airport><SceneryObject lat=\"3\"><Trigger><Fuel/></Trigger></SceneryObject>"
                       "</Airport><ModelData name=\"m\"><!--inside\n--></ModelData>"
                       "<SceneryObject lat=\"4\"/></FSData>")
            .ok);
    expectLinesMatchTheSavedText(doc, "markup");

    const SavedFormLines saved = savedFormLines(doc.xml());
    // A line of the inner object belongs to it, one of the outer object around
    // it to the outer one, a line between objects to none.
    const LineSpan outer = saved.objects[0];
    const LineSpan inner = saved.objects[1];
    EXPECT_EQ(saved.enclosing[1], 0);
    EXPECT_EQ(saved.objectAt(inner.last), 1);
    EXPECT_EQ(saved.objectAt(outer.last), 0);
    EXPECT_EQ(saved.objectAt(outer.first - 1), -1);
    EXPECT_EQ(saved.objectAt(saved.models[0].first), -1);
    EXPECT_EQ(saved.objectAt(saved.lineCount + 5), -1);
    EXPECT_EQ(saved.objectAt(0), -1);
}

TEST(SavedFormLines, DeepNestingCostsNoStack)
{
    QByteArray x = "<FSData>";
    for (int i = 0; i < 100000; ++i)
        x += "<G>";
    x += "<SceneryObject lat=\"1\"/>";
    for (int i = 0; i < 100000; ++i)
        x += "</G>";
    x += "</FSData>";
    PlacementDocument doc;
    ASSERT_TRUE(doc.loadBuffer(x).ok);
    const SavedFormLines saved = savedFormLines(doc.xml());
    ASSERT_EQ(saved.objects.size(), 1u);
    EXPECT_EQ(saved.objects[0].first, 100002);
    EXPECT_EQ(saved.lineCount, 200003);
}
