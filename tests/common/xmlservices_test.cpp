// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/xmlservices.h"

#include "common/errors.h"
#include "testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hx;

TEST(LineBreakPass, SplitsOnlyBetweenMarkup)
{
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"<a><b/></a>", "<a>\r\n<b/>\r\n</a>\r\n"},
        {"<a>text</a>", "<a>text</a>\r\n"},
        {"<!--x><y--><a/>", "<!--x><y-->\r\n<a/>\r\n"},
        {"<a v=\"x&gt;&lt;y\"/>", "<a v=\"x&gt;&lt;y\"/>\r\n"},
        {"<a v='p><q'/><b/>", "<a v='p><q'/>\r\n<b/>\r\n"},
        {"<?xml version=\"1.0\"?><a/>", "<?xml version=\"1.0\"?>\r\n<a/>\r\n"},
        {"<a><![CDATA[1><2]]></a>", "<a>\r\n<![CDATA[1><2]]>\r\n</a>\r\n"},
        {"<a/>\r\n", "<a/>\r\n"},
        {"<a>\r\n<b/>\r\n</a>\r\n", "<a>\r\n<b/>\r\n</a>\r\n"},
        // The parser reads "<!-->" and "<!--->" as openings only: the comment runs to "x-->".
        {"<!-->x--><a/>", "<!-->x-->\r\n<a/>\r\n"},
        {"<!--->x--><a/>", "<!--->x-->\r\n<a/>\r\n"},
        {"<?>x?><a/>", "<?>x?><a/>\r\n"},
        {"<?\?>?><a/>", "<?\?>?><a/>\r\n"},
        {"<!DOCTYPE a [<!ENTITY e '>'>]><a/><b>", "<!DOCTYPE a [<!ENTITY e '>'>]>\r\n<a/>\r\n<b>\r\n"},
        {"<!><a/><![x]><b/>", "<!>\r\n<a/>\r\n<![x]>\r\n<b/>\r\n"},
        {"<![CDATA[]]]]><a/>", "<![CDATA[]]]]>\r\n<a/>\r\n"},
        {"<a b=\"'\">\"'<c/>", "<a b=\"'\">\"'<c/>\r\n"},
        {"<a/><!--x", "<a/>\r\n<!--x\r\n"},
        {"<a/><![CD", "<a/>\r\n<![CD\r\n"},
        {"<a/><", "<a/>\r\n<\r\n"},
        {"", "\r\n"},
        {"x\r", "x\r\r\n"},
        {"<a/>\r", "<a/>\r\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(breakLinesBetweenMarkup(c.in), QByteArray(c.out)) << c.in;
        // The serialiser hands its bytes over in pieces: a piece may end
        // anywhere, inside an opening such as "<![CDATA[" or a closing "-->".
        const QByteArray in(c.in);
        for (qsizetype piece = 1; piece <= in.size(); ++piece) {
            QByteArray out;
            LineBreakingWriter writer(out);
            for (qsizetype at = 0; at < in.size(); at += piece)
                writer.write(in.constData() + at, size_t(std::min(piece, in.size() - at)));
            writer.finish();
            EXPECT_EQ(out, QByteArray(c.out)) << c.in << " in pieces of " << piece;
        }
    }
}

// A save into an 8-bit encoding writes each letter as the line-break pass
// passes it: the bytes must be those of the pass over the whole text followed
// by the encoding of all of it, in pieces of any size, a letter's bytes split
// between two pieces too.
TEST(LineBreakPass, EncodesEightBitFilesAsTheWholeTextPassDoes)
{
    const char* const inputs[] = {
        "<a>caf\xC3\xA9 \xE6\xBC\xA2</a>",                      // text: Latin-1 letter, then a reference
        "<a v=\"\xE6\xBC\xA2\xC3\xA9\" w='\xF0\x9F\x98\x80'/>", // quoted values of both kinds
        "<\xE6\xBC\xA2 \xC3\xA9=\"x\"/><b/>",                   // names hold no reference: "?"
        "<!--\xE6\xBC\xA2\xC3\xA9--><?pi \xE6\xBC\xA2>x?><a/>", // comment, instruction
        "<a><![CDATA[\xE6\xBC\xA2]]></a>",
        "<!DOCTYPE a [<!ENTITY e '\xE6\xBC\xA2'>]><a>\xC3\xA9\xE6\xBC\xA2</a>", // whole-text from here
        "<a>\xC3\xC3\xA4\x80\xE6\xBC</a>",            // broken sequences, one cut off by the markup
        "<a>\xED\xA0\x80</a><b c=\"\xED\xBF\xBF\"/>", // lone surrogates
        "<a/>\xE6\xBC",                               // a letter cut off at the very end
        "<a>plain ASCII</a>",
    };
    const XmlFileForm forms[] = {
        {pugi::encoding_latin1, false, {}},
        {pugi::encoding_utf8, false, "windows-1252"},
    };
    for (const XmlFileForm& form : forms) {
        for (const char* input : inputs) {
            const QByteArray in(input);
            const QByteArray expected = encodeXmlOutput(breakLinesBetweenMarkup(in), form);
            for (qsizetype piece = 1; piece <= in.size(); ++piece) {
                XmlCharacterWriter encoder(form);
                QByteArray out;
                LineBreakingWriter writer(out, &encoder);
                for (qsizetype at = 0; at < in.size(); at += piece)
                    writer.write(in.constData() + at, size_t(std::min(piece, in.size() - at)));
                writer.finish();
                EXPECT_EQ(out, expected)
                    << form.codec.constData() << " " << input << " in pieces of " << piece;
            }
        }
    }
}

// A save streams from the serialiser into the file in pieces; a file of
// several such pieces, with letters past ASCII in every place, gets the very
// bytes of the formatted text in each encoding, and a lone surrogate in
// UTF-8 still becomes its reference.
TEST(XmlSave, AStreamedSaveWritesTheFormattedBytes)
{
    QByteArray body;
    for (int i = 0; i < 60000; ++i)
        body += "<o n=\"Geb\xC3\xA4ude " + QByteArray::number(i) +
                " \xE6\xBC\xA2\"><!--\xC3\xA9\xE6\xBC\xA2-->t\xC3\xBC</o>";
    const struct
    {
        const char* what;
        XmlFileForm form;
        QByteArray extra;
    } cases[] = {
        {"ISO-8859-1", {pugi::encoding_latin1, false, {}}, {}},
        {"windows-1252", {pugi::encoding_utf8, false, "windows-1252"}, {}},
        {"UTF-8", {pugi::encoding_utf8, false, {}}, {}},
        {"UTF-8 with its mark", {pugi::encoding_utf8, true, {}}, {}},
        {"UTF-8, a lone surrogate", {pugi::encoding_utf8, false, {}}, "<s v=\"\xED\xA0\x80\"/>"},
        {"UTF-16", {pugi::encoding_utf16_le, true, {}}, {}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(loadXmlBuffer(doc, "<r>" + body + c.extra + "</r>").ok) << c.what;
        const QString path = dir.filePath(QStringLiteral("out.xml"));
        saveXmlDocument(doc, path, c.form);
        const QByteArray saved = test::readFile(path);
        EXPECT_GT(saved.size(), 2 << 20) << c.what;
        EXPECT_TRUE(saved == formattedXml(doc, c.form)) << c.what;
    }
}

TEST(XmlLoad, DropsIndentationKeepsCommentsAndDeclaration)
{
    pugi::xml_document doc;
    const XmlLoadResult r =
        loadXmlBuffer(doc, "<?xml version=\"1.0\"?>\n<r>\n  <!--c-->\n  <e a=\"1\" b=\"2\"/>\n</r>\n");
    ASSERT_TRUE(r.ok);
    const pugi::xml_node e = doc.document_element().child("e");
    EXPECT_EQ(e.previous_sibling().type(), pugi::node_comment);
    EXPECT_EQ(serializeXml(doc), QByteArray("<?xml version=\"1.0\"?><r><!--c--><e a=\"1\" b=\"2\"/></r>"));
}

TEST(XmlLoad, RefusesMalformedWithPositionAndKeepsTarget)
{
    pugi::xml_document doc;
    ASSERT_TRUE(loadXmlBuffer(doc, "<keep/>").ok);
    const XmlLoadResult r = loadXmlBuffer(doc, "<a>\n<b>\n</a>");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, 3);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_STREQ(doc.document_element().name(), "keep");
    EXPECT_FALSE(loadXmlBuffer(doc, "").ok);
    EXPECT_FALSE(loadXmlBuffer(doc, "<!-- only a comment -->").ok);
    EXPECT_STREQ(doc.document_element().name(), "keep");
}

TEST(XmlSave, Latin1BytesComeBack)
{
    const QByteArray in =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r n=\"Caf\xe9\"><!--\xe5\xe4\xf6--></r>";
    pugi::xml_document doc;
    const XmlLoadResult r = loadXmlBuffer(doc, in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.form.encoding, pugi::encoding_latin1);
    EXPECT_STREQ(doc.document_element().attribute("n").value(), "Caf\xc3\xa9");
    EXPECT_EQ(serializeXml(doc, r.form), in);
}

TEST(XmlSave, ALatin1FileKeepsCharactersItCannotHoldWhereXmlCanReferToThem)
{
    // Typed into an ISO-8859-1 file: letters past U+00FF (a non-BMP one too)
    // in an attribute value and in text come back from the saved file exactly;
    // comments and instructions have no references, and names hold none.
    const QByteArray typed = "\xc5\x81\xc3\xb3"
                             "d\xc5\xba \xe2\x82\xac \xf0\x9f\x98\x80 & <";
    pugi::xml_document doc;
    const XmlLoadResult form =
        loadXmlBuffer(doc, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r n=\"\"><!----></r>");
    ASSERT_TRUE(form.ok);
    pugi::xml_node root = doc.document_element();
    root.attribute("n") = typed.constData();
    root.append_attribute("q") = "'\"\xe2\x82\xac";
    root.first_child().set_value("\xe2\x82\xac");
    root.append_child(pugi::node_pcdata).set_value(typed.constData());
    pugi::xml_node instruction = root.append_child(pugi::node_pi);
    instruction.set_name("p");
    instruction.set_value("\xe2\x82\xac");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    saveXmlDocument(doc, path, form.form);

    const QByteArray bytes = test::readFile(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << bytes.toStdString();
    // The raw form (compiler jobs, comparisons) is the same markup.
    EXPECT_EQ(breakLinesBetweenMarkup(serializeXml(doc, form.form)), bytes);
    EXPECT_TRUE(bytes.contains("n=\"&#321;\xf3"
                               "d&#378; &#8364; &#128512; &amp; &lt;\""))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("<!--?-->")) << bytes.toStdString();
    pugi::xml_document back;
    const XmlLoadResult read = loadXmlFile(back, path);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.form.encoding, pugi::encoding_latin1);
    const pugi::xml_node r = back.document_element();
    EXPECT_STREQ(r.attribute("n").value(), typed.constData());
    EXPECT_STREQ(r.attribute("q").value(), "'\"\xe2\x82\xac");
    EXPECT_STREQ(r.child_value(), typed.constData());
    EXPECT_STREQ(r.first_child().value(), "?");
    EXPECT_STREQ(r.last_child().value(), "?");
}

TEST(XmlSave, FailedWriteLeavesOldFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("a.xml"));
    test::writeFile(target, "<old/>");
    pugi::xml_document doc;
    doc.append_child("new");
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool root = QFileInfo(dir.path()).isWritable(); // root ignores permissions
    if (!root) {
        EXPECT_THROW(saveXmlDocument(doc, target), HxError);
    }
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(test::readFile(target), QByteArray("<old/>"));
    EXPECT_THROW(saveXmlDocument(doc, dir.filePath(QStringLiteral("missing/folder/a.xml"))), HxError);
}

// A file is parsed where its bytes were read: whatever it holds, the result
// is the one its bytes give from memory, failures and their place included.
TEST(XmlLoad, AFileReadsAsItsBytesDo)
{
    const QByteArray inputs[] = {
        "<a>\n<b>\n</a>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a t=\"Geb\xE4ude\">caf\xE9</a>",
        "\xEF\xBB\xBF<a>\xC3\xA4</a>",
        "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
        "<!-- only a comment -->",
        "<a>\r\n\r\n<b x='1' y='2'>&amp;</b></a>",
        test::readFile(test::realworld(QStringLiteral("placement/LEAB_ADEP5_ARV187.xml"))),
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.xml"));
    for (const QByteArray& bytes : inputs) {
        test::writeFile(path, bytes);
        pugi::xml_document fromFile;
        pugi::xml_document fromMemory;
        const XmlLoadResult a = loadXmlFile(fromFile, path);
        const XmlLoadResult b = loadXmlBuffer(fromMemory, bytes);
        EXPECT_EQ(a.ok, b.ok) << bytes.left(60).constData();
        EXPECT_EQ(a.error, b.error) << bytes.left(60).constData();
        EXPECT_EQ(a.line, b.line) << bytes.left(60).constData();
        EXPECT_EQ(a.column, b.column) << bytes.left(60).constData();
        EXPECT_EQ(a.form.encoding, b.form.encoding);
        EXPECT_EQ(a.form.byteOrderMark, b.form.byteOrderMark);
        EXPECT_EQ(serializeXml(fromFile, a.form), serializeXml(fromMemory, b.form))
            << bytes.left(60).constData();
        EXPECT_EQ(bool(fromFile.first_child()), a.ok);
    }
}
