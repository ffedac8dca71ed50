// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/xmlfileform.h"
#include "common/xmlservices.h"

#include "testsupport.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hx;

namespace {
QByteArray declared(const char* encoding, const QByteArray& body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>" + body;
}

// Saved as the editor saves, and the bytes of the file.
QByteArray saved(const pugi::xml_document& doc, const XmlFileForm& form)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    saveXmlDocument(doc, path, form);
    return test::readFile(path);
}
} // namespace

// Each file holds a letter its encoding has at another byte than Latin-1 (or
// none there): it reads as that letter, comes back byte for byte, and what is
// typed later is written in the declared encoding, with a reference for what
// the encoding cannot hold.
TEST(XmlEncodings, EightBitFilesReadAndWriteInTheirOwnEncoding)
{
    struct Case
    {
        const char* encoding;
        QByteArray letter;     // in the file
        const char* utf8;      // as read
        QByteArray typedBytes; // "é" typed, as the file holds it
    } cases[] = {
        {"windows-1252", "\x80", "\xe2\x82\xac", "\xe9"}, {"ISO-8859-15", "\xa4", "\xe2\x82\xac", "\xe9"},
        {"windows-1250", "\x8a", "\xc5\xa0", "\xe9"},     {"ISO-8859-2", "\xb3", "\xc5\x82", "\xe9"},
        {"cp1251", "\xc4", "\xd0\x94", "&#233;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const QByteArray file = declared(c.encoding, "<r n=\"" + c.letter + "\"><!--" + c.letter + "--></r>");
        pugi::xml_document doc;
        const XmlLoadResult read = loadXmlBuffer(doc, file);
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        EXPECT_STREQ(doc.document_element().attribute("n").value(), c.utf8);
        EXPECT_STREQ(doc.document_element().first_child().value(), c.utf8);
        EXPECT_EQ(serializeXml(doc, read.form), file);

        doc.document_element().attribute("n") = "\xc3\xa9 \xe4\xb8\xad"; // é and a CJK letter
        const QByteArray bytes = saved(doc, read.form);
        EXPECT_TRUE(bytes.contains("n=\"" + c.typedBytes + " &#20013;\"")) << bytes.toStdString();
        pugi::xml_document back;
        ASSERT_TRUE(loadXmlBuffer(back, bytes).ok);
        EXPECT_STREQ(back.document_element().attribute("n").value(), "\xc3\xa9 \xe4\xb8\xad");
        EXPECT_STREQ(back.document_element().first_child().value(), c.utf8);
    }
}

TEST(XmlEncodings, AnEncodingNobodyKnowsOrBytesItHasNoLetterForAreRefusedByName)
{
    pugi::xml_document doc;
    ASSERT_TRUE(loadXmlBuffer(doc, "<keep/>").ok);
    // Junk before the declaration does not hide it: a save would write it first.
    for (const char* before : {"", "junk", "\x01\x02"}) {
        const XmlLoadResult r = loadXmlBuffer(doc, before + declared("x-halvoret-9", "<r/>"));
        EXPECT_FALSE(r.ok) << before;
        EXPECT_TRUE(r.error.contains(QStringLiteral("\"x-halvoret-9\""))) << r.error.toStdString();
    }
    // A control character in the name: Qt would still find Latin-1, but the
    // name a save writes back would be known to nobody.
    XmlLoadResult r = loadXmlBuffer(doc, declared("\x18ISO-8859-1", "<r/>"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("\"\x18ISO-8859-1\""))) << r.error.toStdString();
    r = loadXmlBuffer(doc, declared("US-ASCII", "<r n=\"\xe9\"/>"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("\"US-ASCII\""))) << r.error.toStdString();
    EXPECT_STREQ(doc.document_element().name(), "keep");
}

// The declaration after a line break, or after junk the parser drops, still
// tells the encoding; a letter typed later is written in it, and the saved
// file loads as the same document.
TEST(XmlEncodings, ADeclarationAfterLeadingWhitespaceOrJunkCounts)
{
    for (const char* space : {"\r\n", "  \n\t", "junk", "\x01\xff text "}) {
        SCOPED_TRACE(space);
        pugi::xml_document doc;
        const XmlLoadResult read = loadXmlBuffer(doc, space + declared("ISO-8859-1", "<r n=\"caf\xe9\"/>"));
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.form.encoding, pugi::encoding_latin1);
        EXPECT_STREQ(doc.document_element().attribute("n").value(), "caf\xc3\xa9");
        doc.document_element().append_attribute("m") = "\xc3\xa9t\xc3\xa9";
        const QByteArray bytes = saved(doc, read.form);
        EXPECT_TRUE(bytes.contains("n=\"caf\xe9\" m=\"\xe9t\xe9\"")) << bytes.toStdString();
        pugi::xml_document back;
        ASSERT_TRUE(loadXmlBuffer(back, bytes).ok);
        EXPECT_EQ(serializeXml(back, read.form), serializeXml(doc, read.form));
    }
}

// A reference to a lone surrogate names a character no encoding holds: it
// comes back as a reference, never as U+FFFD.
TEST(XmlEncodings, ALoneSurrogateReferenceStaysAReference)
{
    const QString body = QStringLiteral("<r n=\"a&#xD800;b\">&#xDC00;</r>");
    struct Case
    {
        const char* name;
        QByteArray file;
        const char* decoder = name;
    } cases[] = {
        {"UTF-8", declared("UTF-8", body.toUtf8())},
        {"ISO-8859-1", declared("ISO-8859-1", body.toLatin1())},
        {"windows-1252", declared("windows-1252", body.toLatin1())},
        {"UTF-16",
         QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)
             .encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + body),
         "UTF-16LE"},
        {"UTF-32",
         QStringEncoder(QStringConverter::Utf32BE, QStringConverter::Flag::WriteBom)
             .encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-32\"?>") + body),
         "UTF-32BE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document doc;
        const XmlLoadResult read = loadXmlBuffer(doc, c.file);
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        const QByteArray bytes = saved(doc, read.form);
        const QString text = QString::fromUtf8(serializeXml(doc, {pugi::encoding_utf8, false, {}}));
        EXPECT_TRUE(text.contains(QStringLiteral("n=\"a&#55296;b\">&#56320;</r>"))) << text.toStdString();
        pugi::xml_document back;
        ASSERT_TRUE(loadXmlBuffer(back, bytes).ok);
        EXPECT_STREQ(back.document_element().attribute("n").value(),
                     doc.document_element().attribute("n").value());
        const QString written = QStringDecoder(c.decoder).decode(bytes);
        EXPECT_FALSE(written.contains(QChar(0xFFFD)));
        EXPECT_EQ(saved(back, read.form), bytes); // stable from here on
    }
}

// Bytes of a surrogate straight in a UTF-8 file (not a reference) are read as
// they stand; in a name no reference can stand for them, so they are written
// back as they came instead of a "?" that makes the file unreadable.
TEST(XmlEncodings, SurrogateBytesInAUtf8NameComeBackAsTheyWere)
{
    const QByteArray file = "<Configuration><frmObjProp a\xED\xB3\xB3"
                            "b=\"1\">t</frmObjProp>"
                            "</Configuration>";
    pugi::xml_document doc;
    const XmlLoadResult read = loadXmlBuffer(doc, file);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    pugi::xml_document back;
    const QByteArray bytes = saved(doc, read.form);
    const XmlLoadResult again = loadXmlBuffer(back, bytes);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_STREQ(back.document_element().first_child().first_attribute().name(), "a\xED\xB3\xB3"
                                                                                 "b");
    EXPECT_EQ(serializeXml(back, again.form), serializeXml(doc, read.form));
}

// The doctype's internal subset is one piece of markup whatever its comments,
// instructions and literals hold.
// "<!-->" opens a comment that holds ">" and more, for the parser and for
// the pass alike: no line break goes inside it, behind a doctype or not.
TEST(LineBreakPass, ACommentOpeningWithAnArrowRunsToItsClose)
{
    for (const QByteArray& before : {QByteArray(), QByteArray("<!DOCTYPE FSData>")}) {
        const QByteArray in = before + "<FSData><!--><a/>--><b/></FSData>";
        const QByteArray broken = breakLinesBetweenMarkup(in);
        EXPECT_EQ(broken, before + (before.isEmpty() ? "" : "\r\n") +
                              "<FSData>\r\n<!--><a/>-->\r\n<b/>\r\n</FSData>\r\n")
            << broken.toStdString();
        pugi::xml_document doc, back;
        ASSERT_TRUE(loadXmlBuffer(doc, in).ok);
        ASSERT_TRUE(loadXmlBuffer(back, broken).ok);
        EXPECT_EQ(serializeXml(back), serializeXml(doc));
    }
}

// The pass ends a doctype where the parser does, even one whose subset
// never closes.
TEST(LineBreakPass, EndsADoctypeWhereTheParserDoes)
{
    const char* doctypes[] = {
        "<!DOCTYPE FSData [<!ENTITY e \"x\">}>",
        "<!DOCTYPE FSData [<![IGNORE[ <!ENTITY e \">\"> <![x[ ]]> > ]]>]>",
        "<!DOCTYPE FSData [<!-- a ] here -->]>",
        "<!DOCTYPE FSData [<!-- don't -->]>",
        "<!DOCTYPE FSData [<!ENTITY g \"]>\"><?pi ]>?>]>",
        "<!DOCTYPE FSData [<!ENTITY g '\"'><!ENTITY h \"<![CDATA[ ' ]]>\">]>",
        "<!DOCTYPE FSData SYSTEM \"a]b.dtd\">",
    };
    for (const char* doctype : doctypes) {
        const QByteArray in = QByteArray(doctype) + "<FSData><a/></FSData>";
        EXPECT_EQ(breakLinesBetweenMarkup(in), QByteArray(doctype) + "\r\n<FSData>\r\n<a/>\r\n</FSData>\r\n")
            << doctype;
    }
}

// A reference to an entity of the file's own DOCTYPE would come back as
// "&amp;g;" and name another library object: such a file is refused, naming
// the entity. Declared but unused entities, and "&amp;g;" as text, do no harm.
TEST(XmlLoad, AFileReferringToItsOwnEntitiesIsRefused)
{
    const QByteArray doctype = "<!DOCTYPE FSData [<!-- the ] gates --><!ENTITY g \"{c545a270}\">]>";
    pugi::xml_document doc;
    for (const QByteArray& body :
         {QByteArray("<FSData><LibraryObject name=\"&g;\"/></FSData>"), QByteArray("<FSData>&g;</FSData>")}) {
        const XmlLoadResult r = loadXmlBuffer(doc, "<?xml version=\"1.0\"?><!--x-->" + doctype + body);
        EXPECT_FALSE(r.ok) << body.constData();
        EXPECT_TRUE(r.error.contains(QStringLiteral("&g;"))) << r.error.toStdString();
    }
    for (const QByteArray& body : {QByteArray("<FSData><LibraryObject name=\"&amp;g;\"/></FSData>"),
                                   QByteArray("<FSData><LibraryObject name=\"g\"/></FSData>")}) {
        const QByteArray file = doctype + body;
        const XmlLoadResult r = loadXmlBuffer(doc, file);
        ASSERT_TRUE(r.ok) << body.constData();
        EXPECT_EQ(serializeXml(doc, r.form), file);
    }
}
