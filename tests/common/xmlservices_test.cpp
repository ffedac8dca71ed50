// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/xmlservices.h"

#include "common/errors.h"
#include "testsupport.h"

#include <QFile>
#include <QFileInfo>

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
    };
    for (const Case& c : cases)
        EXPECT_EQ(breakLinesBetweenMarkup(c.in), QByteArray(c.out)) << c.in;
}

TEST(XmlLoad, DropsIndentationKeepsCommentsAndDeclaration)
{
    pugi::xml_document doc;
    const XmlLoadResult r = loadXmlBuffer(doc, "<?xml version=\"1.0\"?>\n<r>\n  <!--c-->\n  <e a=\"1\" b=\"2\"/>\n</r>\n");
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
    const QByteArray in = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r n=\"Caf\xe9\"><!--\xe5\xe4\xf6--></r>";
    pugi::xml_document doc;
    const XmlLoadResult r = loadXmlBuffer(doc, in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.form.encoding, pugi::encoding_latin1);
    EXPECT_STREQ(doc.document_element().attribute("n").value(), "Caf\xc3\xa9");
    EXPECT_EQ(serializeXml(doc, r.form), in);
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
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(test::readFile(target), QByteArray("<old/>"));
    EXPECT_THROW(saveXmlDocument(doc, dir.filePath(QStringLiteral("missing/folder/a.xml"))), HxError);
}
