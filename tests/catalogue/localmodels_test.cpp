// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/localmodels.h"

#include "document/placementdocument.h"

#include "testsupport.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace hx;

// Checks GUID text and the local model edits on a placement document: declaring a model, finding
// model files in a folder, and removing a model together with its placed instances. The document
// tests parse a short XML string, call one helper and compare the serialized bytes, so a leftover
// comment, a lost neighbour or a moved element fails as well. Model names and source paths are
// compared with case, whereas the file ending is not.
TEST(NewGuid, ThirtyTwoUpperCaseDigitsInFieldOrder)
{
    EXPECT_EQ(formatGuid(QUuid(QStringLiteral("{6B29FC40-CA47-1067-B31D-00DD010662DA}"))),
              QStringLiteral("6B29FC40CA471067B31D00DD010662DA"));
    // Leading zeros are kept: 0x1 fills eight digits, 0x2 and 0x3 four each, and the eight single
    // bytes two each, so 8 + 4 + 4 + 16 = 32.
    EXPECT_EQ(formatGuid(QUuid(0x1, 0x2, 0x3, 0, 1, 2, 3, 4, 5, 0xab, 0xcd)),
              QStringLiteral("0000000100020003000102030405ABCD"));
    // A null GUID gives an empty string, not 32 zeros.
    EXPECT_EQ(formatGuid(QUuid()), QString());
    const QString a = newGUID();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, newGUID());
}

TEST(LocalModels, DeclarationIsACommentAndAModelDataAtTheEnd)
{
    PlacementDocument doc;
    ASSERT_TRUE(doc.loadBuffer("<FSData><!--Object 1--><SceneryObject/></FSData>").ok);
    declareLocalModel(doc, QStringLiteral("ABC"), QStringLiteral("C:\\models\\h\u00e4ngar.mdl"));
    // The declaration is added first and the document told of it afterwards, by the caller.
    doc.structureChanged();
    EXPECT_EQ(doc.serialized(),
              QByteArray("<FSData><!--Object 1--><SceneryObject/>"
                         "<!--Object definition of C:\\models\\h\xc3\xa4ngar.mdl-->"
                         "<ModelData name=\"ABC\" sourceFile=\"C:\\models\\h\xc3\xa4ngar.mdl\"/></FSData>"));
    EXPECT_TRUE(declaredModelSources(doc).contains(QStringLiteral("C:\\models\\h\u00e4ngar.mdl")));
    // Only the case of the drive letter differs, and that already makes it another source.
    EXPECT_FALSE(declaredModelSources(doc).contains(QStringLiteral("c:\\models\\h\u00e4ngar.mdl")));
}

TEST(LocalModels, MdlFilesAreTheNamesEndingInMdlInAnyCase)
{
    QTemporaryDir dir;
    // "plainmdl" has no dot but still ends in mdl, so it counts; "c.mdl.bak" ends differently and
    // does not.
    for (const char* name : {"b.MDL", "a.mdl", "notes.txt", "c.mdl.bak", "plainmdl"})
        test::writeFile(dir.filePath(QLatin1String(name)), "");
    // A directory with a matching name must stay out of the result.
    QDir().mkpath(dir.filePath(QStringLiteral("sub.mdl")));
    EXPECT_EQ(mdlFilesIn(dir.path()), (QStringList{"a.mdl", "b.MDL", "plainmdl"}));
    EXPECT_TRUE(mdlFilesIn(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

// Three placed instances (one behind a flag, one without a comment of its own,
// one nested in another element), the declaration and its comment go; the
// neighbours, their comments and other models stay.
TEST(LocalModels, RemovalTakesDeclarationAndEveryInstanceWithTheirComments)
{
    PlacementDocument doc;
    ASSERT_TRUE(
        doc.loadBuffer(
               "<FSData>"
               "<!--Object definition of m.mdl--><ModelData name=\"M\" sourceFile=\"m.mdl\"/>"
               "<!--Object definition of k.mdl--><ModelData name=\"K\" sourceFile=\"k.mdl\"/>"
               "<!--Object 1--><SceneryObject lat=\"1\"><LibraryObject name=\"M\" "
               "scale=\"1\"/></SceneryObject>"
               "<!--Object 2--><SceneryObject lat=\"2\"><LibraryObject name=\"K\" "
               "scale=\"1\"/></SceneryObject>"
               "<SceneryObject lat=\"3\"><NoCrash/><LibraryObject name=\"M\" scale=\"1\"/></SceneryObject>"
               "<!--Object 4--><SceneryObject lat=\"4\"><LibraryObject name=\"m\" "
               "scale=\"1\"/></SceneryObject>"
               "<Airport><!--inner--><SceneryObject lat=\"5\"><LibraryObject "
               "name=\"M\"/></SceneryObject></Airport>"
               "</FSData>")
            .ok);
    ASSERT_EQ(doc.objectCount(), 5);
    // The result counts instances, not the declaration: lat 1, 3 and 5 go. Lat 4 names "m" in
    // lower case, which is another model.
    EXPECT_EQ(removeLocalModel(doc, QStringLiteral("M")), 3);
    // The Airport loses its inner object and comment but stays as an empty element.
    EXPECT_EQ(
        doc.serialized(),
        QByteArray(
            "<FSData>"
            "<!--Object definition of k.mdl--><ModelData name=\"K\" sourceFile=\"k.mdl\"/>"
            "<!--Object 2--><SceneryObject lat=\"2\"><LibraryObject name=\"K\" scale=\"1\"/></SceneryObject>"
            "<!--Object 4--><SceneryObject lat=\"4\"><LibraryObject name=\"m\" scale=\"1\"/></SceneryObject>"
            "<Airport/>"
            "</FSData>"));
    // The object count is current straight after the removal: 5 - 3 = 2.
    EXPECT_EQ(doc.objectCount(), 2);
}

// A comment directly before a removed one belongs to its own neighbour.
TEST(LocalModels, RemovalLeavesCommentsThatAreNotTheRemovedNodesOwn)
{
    PlacementDocument doc;
    ASSERT_TRUE(doc.loadBuffer("<FSData><!--keep me--><!--Object definition of m.mdl-->"
                               "<ModelData name=\"M\" sourceFile=\"m.mdl\"/>"
                               "<SceneryObject><LibraryObject name=\"M\"/></SceneryObject>"
                               "<SceneryObject><LibraryObject name=\"M\"/></SceneryObject></FSData>")
                    .ok);
    // Of the two comments before the declaration only the nearer one goes. Neither instance has a
    // comment, so nothing else may be taken for them.
    EXPECT_EQ(removeLocalModel(doc, QStringLiteral("M")), 2);
    EXPECT_EQ(doc.serialized(), QByteArray("<FSData><!--keep me--></FSData>"));
}

TEST(LocalModels, RemovingAnUnknownGuidChangesNothing)
{
    const QByteArray xml = "<FSData><!--c--><ModelData name=\"M\" sourceFile=\"m.mdl\"/></FSData>";
    PlacementDocument doc;
    ASSERT_TRUE(doc.loadBuffer(xml).ok);
    // An empty GUID matches nothing, and the lower-case "m" below does not match the declared "M".
    EXPECT_EQ(removeLocalModel(doc, QString()), 0);
    EXPECT_EQ(removeLocalModel(doc, QStringLiteral("m")), 0);
    EXPECT_EQ(doc.serialized(), xml);
}
