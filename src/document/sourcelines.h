// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <pugixml.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

namespace hx {

// Where the nodes of a loaded document stand in the file they were read from,
// as the file is (its own indentation and line breaks), counted from 1. Made
// once from the file's bytes and the document read from them, before any edit.
class SourceLines
{
  public:
    // False when the bytes do not hold the document's structure (another file).
    bool build(const QByteArray& fileBytes, const pugi::xml_document& document);

    // The line of the node's start tag; 0 for a node the file did not hold.
    int lineOf(const pugi::xml_node& node) const;
    // The line where the element's attribute is written, else its start tag's.
    int attributeLine(const pugi::xml_node& element, const char* attribute) const;

  private:
    int lineAt(qsizetype offset) const;

    // The file as the parser read it (UTF-8): offsets of the parse point here.
    QByteArray m_text;
    std::vector<qsizetype> m_lineStarts;
    std::unordered_map<const void*, qsizetype> m_offsets; // node of the document -> start tag offset
};

} // namespace hx
