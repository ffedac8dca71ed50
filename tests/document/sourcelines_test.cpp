// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/sourcelines.h"

#include "document/placementdocument.h"

#include "testsupport.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace hx;

// The lines of a file in any encoding the editor reads are the lines of its
// text: a letter of two or more bytes, or the wide encodings' bytes, move no
// node to another line.
TEST(SourceLines, LinesOfTheFileInEachEncoding)
{
    const struct
    {
        const char* what;
        const char* declared;
        QStringConverter::Encoding written;
        bool byteOrderMark;
    } cases[] = {
        {"UTF-8", "UTF-8", QStringConverter::Utf8, false},
        {"ISO-8859-1", "ISO-8859-1", QStringConverter::Latin1, false},
        {"UTF-16 little endian", "UTF-16", QStringConverter::Utf16LE, true},
        {"UTF-16 big endian", "UTF-16", QStringConverter::Utf16BE, true},
        {"UTF-32 little endian", "UTF-32", QStringConverter::Utf32LE, true},
    };
    test::TempAppFolder dir;
    const QString path = dir.file(QStringLiteral("lines.xml"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n"
                                            "<FSData version=\"9.0\">\n"
                                            "<!--Caf\u00e9 \u00e0 la gare: \u00e9\u00e8\u00ea-->\n"
                                            "<SceneryObject lat=\"52.1\" lon=\"4.3\"\n"
                                            "   alt=\"0M\" pitch=\"0\"\n"
                                            "   heading=\"90\">\n"
                                            "<LibraryObject name=\"0123456789abcdef0123456789abcdef\" "
                                            "scale=\"1\"/>\n"
                                            "</SceneryObject>\n"
                                            "</FSData>\n")
                                 .arg(QLatin1String(c.declared));
        const QByteArray bytes = QStringEncoder(c.written, c.byteOrderMark ? QStringConverter::Flag::WriteBom
                                                                           : QStringConverter::Flag::Default)
                                     .encode(text);
        test::writeFile(path, bytes);
        PlacementDocument document;
        ASSERT_TRUE(document.loadFile(path).ok);
        SourceLines lines;
        ASSERT_TRUE(lines.build(bytes, document.xml()));
        const pugi::xml_node object = document.root().child("SceneryObject");
        EXPECT_EQ(lines.lineOf(object), 4);
        EXPECT_EQ(lines.attributeLine(object, "alt"), 5);
        EXPECT_EQ(lines.attributeLine(object, "heading"), 6);
        EXPECT_EQ(lines.lineOf(object.child("LibraryObject")), 7);
    }
}
