// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace hx {

// Lines of the file as saving writes it (every piece of markup on a line of
// its own), counted from 1.
struct LineSpan
{
    int first = 0;
    int last = 0;
    bool contains(int line) const { return line >= first && line <= last; }
};

// Where every placed object and model declaration stands in the saved form of
// a document, worked out from the document alone: no serialising needed, so a
// check can tell lines on every change and a compiler's line numbers in
// compile.xml lead back to their object.
struct SavedFormLines
{
    std::vector<LineSpan> objects;             // by object index (SceneryObject below the root)
    std::vector<int> enclosing;                // per object: the object holding it, -1 for none
    std::vector<LineSpan> models;              // ModelData below the root, document order
    std::vector<pugi::xml_node> modelElements; // the same ModelData elements
    int lineCount = 0;

    // The innermost object whose lines hold `line`; -1 when none does.
    int objectAt(int line) const;
};

SavedFormLines savedFormLines(const pugi::xml_document& doc);

// The start lines of `objects` and `models`, each in document order as the
// document's index holds them, told apart by identity rather than by name:
// what a check needs to place its problems, for less than savedFormLines.
struct StartLines
{
    std::vector<int> objects;
    std::vector<int> models;
};
StartLines savedFormStartLines(const pugi::xml_document& doc, const std::vector<pugi::xml_node>& objects,
                               const std::vector<pugi::xml_node>& models);

// The same start lines, each told when first asked for: the walk goes on from
// where the last question left it and keeps what it passed, so questions in
// about document order cost one walk up to the last one asked, and a walk
// that follows close behind another pass over the objects finds their nodes
// still in the cache. The document and both lists must not change meanwhile.
class StartLineWalk
{
  public:
    StartLineWalk(const pugi::xml_document& doc, const std::vector<pugi::xml_node>& objects,
                  const std::vector<pugi::xml_node>& models);
    ~StartLineWalk();
    StartLineWalk(const StartLineWalk&) = delete;
    StartLineWalk& operator=(const StartLineWalk&) = delete;

    // 0 for an index out of its list.
    int objectLine(int index);
    int modelLine(int index);
    // Walks to the end: every start line told.
    StartLines all() &&;

  private:
    class Walk;
    int lineIn(const std::vector<int>& lines, const std::vector<pugi::xml_node>& of, int index);

    std::unique_ptr<Walk> m_walk;
    const std::vector<pugi::xml_node>& m_objects;
    const std::vector<pugi::xml_node>& m_models;
    StartLines m_lines;
};

// The line of `node`, a descendant of `element` or the element itself, when
// element's start tag is on `elementLine`. Costs a walk over element only.
int lineWithin(const pugi::xml_node& element, int elementLine, const pugi::xml_node& node);

} // namespace hx
