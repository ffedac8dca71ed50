// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes a save and an undo snapshot write for real files, pinned by their
// digests: faster serialising must not change a single byte users get back.
#include "app/session.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace hx;

namespace {
enum class Form { AsIs, Utf8, Utf16LeBom };

struct GoldenCase
{
    const char* file;
    Form form;
    const char* saved;    // SHA-256 of the file Save writes
    const char* snapshot; // SHA-256 of the undo snapshot
};

// The file in another encoding, its declaration following: the same letters.
QByteArray inForm(const QByteArray& latin1OrUtf8, Form form)
{
    if (form == Form::AsIs)
        return latin1OrUtf8;
    const bool latin1 = latin1OrUtf8.left(100).contains("ISO-8859-1");
    QString text = latin1 ? QString::fromLatin1(latin1OrUtf8) : QString::fromUtf8(latin1OrUtf8);
    const QString declared = form == Form::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("UTF-16");
    text.replace(QStringLiteral("ISO-8859-1"), declared).replace(QStringLiteral("UTF-8"), declared);
    if (form == Form::Utf8)
        return text.toUtf8();
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

constexpr GoldenCase kGolden[] = {
    {"placement/LEAB_ADEP5_ARV187.xml", Form::AsIs,
     "becd1ae83f9e1b40e6a71099b2a1100e2cc7860e4c06bab208ab656ae8971240",
     "376569e57028804516edd92f4dbde51f311a38ccb26d45457ed8bc045cfdee35"},
    {"placement/LEAB_ADEP5_ARV187.xml", Form::Utf8,
     "9c3fc2d7087f2ba2be1619a08c4af0dbd436d7e27413bb644d5b19b57d8027fd",
     "1197a7b3a78ce38e1c2e9ff93f60bc282fcfe0da427baf6e55273fd44c4950d9"},
    {"placement/LEAB_ADEP5_ARV187.xml", Form::Utf16LeBom,
     "5cb340d33f8006bda5c7fd0e21dc165f071a6d8f82076015c3abf440c49be234",
     "c3f6873f2e9a6fea9320f9b7c16cfef28e59a79e8dcb69e7f6be49700318d3e9"},
    {"placement/newer-sim-objects.xml", Form::AsIs,
     "af314f45e786682bbcbe4914087ed97ff4c96dfcbf5ab41c7c6827ba687a53ac",
     "236ecb8991b33747b8ffffdc4391ab14e8688679ad1e5504037070802b64518f"},
    {"placement/newer-sim-objects.xml", Form::Utf16LeBom,
     "ab3e6ec568dfb3cce2d9d22b76e801bd96216bb06a6e546c0b032dd1acf2f3f1",
     "236ecb8991b33747b8ffffdc4391ab14e8688679ad1e5504037070802b64518f"},
};
} // namespace

TEST(SavedBytes, RealFilesSaveAndSnapshotExactlyAsBefore)
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session s;
    s.config.createDefaults(QStringLiteral("C:\\FS9"));
    for (const GoldenCase& c : kGolden) {
        const QString copy = app.file(QStringLiteral("golden.xml"));
        test::writeFile(copy, inForm(test::readFile(test::realworld(QString::fromLatin1(c.file))), c.form));
        ASSERT_TRUE(s.store.loadXML(copy)) << c.file;
        EXPECT_EQ(sha256(s.document.snapshot()), QByteArray(c.snapshot)) << c.file << " form " << int(c.form);
        // The file an undo step writes is that snapshot, streamed.
        ASSERT_TRUE(s.undo.saveUndoStep(UndoChangeParameter));
        EXPECT_EQ(sha256(test::readFile(s.undo.snapshotFile(0))), QByteArray(c.snapshot)) << c.file;
        s.store.saveXML();
        EXPECT_EQ(sha256(test::readFile(copy)), QByteArray(c.saved)) << c.file << " form " << int(c.form);
    }
}

// A lone surrogate can only stay a reference, which needs a pass over all of
// the text: that snapshot is written whole instead of as it is serialised.
TEST(SavedBytes, ASnapshotHoldingALoneSurrogateIsWrittenWhole)
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session s;
    s.config.createDefaults(QStringLiteral("C:\\FS9"));
    const QString file = app.file(QStringLiteral("surrogate.xml"));
    test::writeFile(file, "<FSData><!--Object 1--><SceneryObject lat=\"1\" lon=\"2\"><Effect "
                          "effectName=\"fx&#xD800;.fx\" effectParams=\"\"/></SceneryObject></FSData>");
    ASSERT_TRUE(s.store.loadXML(file));
    const QByteArray expected = s.document.snapshot();
    ASSERT_TRUE(expected.contains("&#55296;"));
    ASSERT_TRUE(s.undo.saveUndoStep(UndoChangeParameter));
    EXPECT_EQ(test::readFile(s.undo.snapshotFile(0)), expected);
}
