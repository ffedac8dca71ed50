// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include "common/xmlfileform.h"

#include <pugixml.hpp>

namespace hx {

struct XmlLoadResult
{
    bool ok = false;
    QString error; // the parser's description
    int line = 0;  // 1-based position of the failure
    int column = 0;
    XmlFileForm form;
};

// Loads keeping comments, declarations, processing instructions and the doctype;
// whitespace-only text between elements is dropped. A document without a root
// element is a failure. On failure the target document is left untouched.
XmlLoadResult loadXmlFile(pugi::xml_document& doc, const QString& path);
XmlLoadResult loadXmlBuffer(pugi::xml_document& doc, const QByteArray& bytes);

// All markup on one line: no line break that the document does not hold.
QByteArray serializeXml(const pugi::xml_document& doc, const XmlFileForm& form = {});

// The line-break pass: every tag, comment, declaration and instruction on a line
// of its own, each line ended by CR LF. Breaks go only between two pieces of
// markup, never inside a comment, an attribute value, CDATA or an instruction.
QByteArray breakLinesBetweenMarkup(const QByteArray& xml);

// Replaces the file in one step: the complete content is written beside the
// target and renamed over it. Throws HxError naming the file when that fails;
// the old file is then untouched.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// Serialises, formats and writes the document atomically.
void saveXmlDocument(const pugi::xml_document& doc, const QString& path, const XmlFileForm& form = {});

// The formatting pass over a file on disk.
void formatXMLFile(const QString& path);

QString toQString(const pugi::char_t* text);
QByteArray toUtf8(const QString& text);

} // namespace hx
