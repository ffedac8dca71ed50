// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/savedformlines.h"

#include <algorithm>
#include <cstring>

namespace hx {

namespace {
int newlines(const char* text)
{
    int n = 0;
    for (; *text; ++text)
        n += *text == '\n';
    return n;
}

// Follows the line-break pass: a break stands between two pieces of markup
// and nowhere else. Attribute values hold no line break once written (the
// serialiser turns one into a character reference); text, comments, CDATA,
// instructions and the doctype keep theirs.
class LineCounter
{
  public:
    explicit LineCounter(int line) : m_line(line) {}
    int line() const { return m_line; }

    int markup(const char* inside = "")
    {
        if (m_afterMarkup)
            ++m_line;
        const int at = m_line;
        m_line += newlines(inside);
        m_afterMarkup = true;
        return at;
    }
    void text(const char* value)
    {
        if (!*value)
            return; // writes nothing, so the markup around it still meets
        m_line += newlines(value);
        m_afterMarkup = false;
    }

  private:
    int m_line;
    bool m_afterMarkup = false;
};

int openNode(LineCounter& lines, const pugi::xml_node& n, pugi::xml_node_type type)
{
    switch (type) {
    case pugi::node_element:
    case pugi::node_declaration:
        return lines.markup();
    case pugi::node_pcdata:
        lines.text(n.value());
        return lines.line();
    default: // comment, CDATA, instruction, doctype
        return lines.markup(n.value());
    }
}

// Visits every node below (and including) `from` in the order the serialiser
// writes them, iteratively so that deep files cost no stack. `started` gets
// each node and its type with the line its markup starts on, `ended` each
// element with the line of its end tag (the start line for an empty element).
// Each node is asked its type and its neighbours once: on a large file these
// calls are most of the walk. The depth below `from` says when the walk is
// back there, and since only elements and the document hold children, every
// node climbed to below `from` is an element.
template <typename Started, typename Ended>
void walk(const pugi::xml_node& from, LineCounter& lines, Started&& started, Ended&& ended)
{
    int depth = 0;
    bool fromIsElement = false;
    pugi::xml_node n = from;
    while (n) {
        const pugi::xml_node_type type = n.type();
        if (depth == 0)
            fromIsElement = type == pugi::node_element;
        const int at = type == pugi::node_document ? lines.line() : openNode(lines, n, type);
        if (!started(n, type, at))
            return;
        if (const pugi::xml_node child = n.first_child()) {
            n = child;
            ++depth;
            continue;
        }
        if (type == pugi::node_element)
            ended(n, at);
        if (depth == 0)
            return;
        pugi::xml_node next = n.next_sibling();
        while (!next) {
            n = n.parent(); // has a child, so its end tag has a line of its own
            --depth;
            if (depth > 0 || fromIsElement)
                ended(n, lines.markup());
            if (depth == 0)
                return;
            next = n.next_sibling();
        }
        n = next;
    }
}

bool sameName(const char* own, const char* name)
{
    return own[0] == name[0] && std::strcmp(own, name) == 0;
}
} // namespace

SavedFormLines savedFormLines(const pugi::xml_document& doc)
{
    SavedFormLines out;
    const pugi::xml_node root = doc.document_element();
    std::vector<int> open;       // objects whose end tag is still to come
    std::vector<int> openModels; // the same for models
    LineCounter lines(1);
    walk(
        doc, lines,
        [&](const pugi::xml_node& n, pugi::xml_node_type type, int line) {
            if (type != pugi::node_element || n == root)
                return true;
            const char* name = n.name();
            if (sameName(name, "SceneryObject")) {
                out.enclosing.push_back(open.empty() ? -1 : open.back());
                open.push_back(int(out.objects.size()));
                out.objects.push_back({line, line});
            } else if (sameName(name, "ModelData")) {
                openModels.push_back(int(out.models.size()));
                out.models.push_back({line, line});
                out.modelElements.push_back(n);
            }
            return true;
        },
        [&](const pugi::xml_node& n, int line) {
            if (n == root)
                return;
            const char* name = n.name();
            if (sameName(name, "SceneryObject")) {
                const int index = open.back();
                out.objects[size_t(index)].last = line;
                open.pop_back();
            } else if (sameName(name, "ModelData")) {
                out.models[size_t(openModels.back())].last = line;
                openModels.pop_back();
            }
        });
    out.lineCount = lines.line();
    return out;
}

// The walk of walk() one node at a time, so that it can stop and go on: the
// node to open next, how deep it stands and the lines counted up to it.
class StartLineWalk::Walk
{
  public:
    explicit Walk(const pugi::xml_document& doc) : m_next(doc) {}

    // Opens the next node: false at the end. An element's start line goes to
    // `element`.
    template <typename Element> bool step(Element&& element)
    {
        pugi::xml_node n = m_next;
        if (!n)
            return false;
        const pugi::xml_node_type type = n.type();
        const int at = type == pugi::node_document ? m_lines.line() : openNode(m_lines, n, type);
        if (type == pugi::node_element)
            element(n, at);
        if (const pugi::xml_node child = n.first_child()) {
            m_next = child;
            ++m_depth;
            return true;
        }
        m_next = m_depth == 0 ? pugi::xml_node() : n.next_sibling();
        while (!m_next && m_depth > 0) {
            n = n.parent(); // has a child, so its end tag has a line of its own
            if (--m_depth == 0)
                break; // the document, which has no end tag
            m_lines.markup();
            m_next = n.next_sibling();
        }
        return true;
    }

  private:
    pugi::xml_node m_next;
    int m_depth = 0;
    LineCounter m_lines{1};
};

StartLineWalk::StartLineWalk(const pugi::xml_document& doc, const std::vector<pugi::xml_node>& objects,
                             const std::vector<pugi::xml_node>& models)
    : m_walk(std::make_unique<Walk>(doc)), m_objects(objects), m_models(models)
{
    m_lines.objects.reserve(objects.size());
    m_lines.models.reserve(models.size());
}

StartLineWalk::~StartLineWalk() = default;

int StartLineWalk::objectLine(int index)
{
    return lineIn(m_lines.objects, m_objects, index);
}

int StartLineWalk::modelLine(int index)
{
    return lineIn(m_lines.models, m_models, index);
}

int StartLineWalk::lineIn(const std::vector<int>& lines, const std::vector<pugi::xml_node>& of, int index)
{
    if (index < 0 || std::size_t(index) >= of.size())
        return 0;
    const auto element = [this](const pugi::xml_node& n, int line) {
        if (m_lines.objects.size() < m_objects.size() && n == m_objects[m_lines.objects.size()])
            m_lines.objects.push_back(line);
        else if (m_lines.models.size() < m_models.size() && n == m_models[m_lines.models.size()])
            m_lines.models.push_back(line);
    };
    while (lines.size() <= std::size_t(index) && m_walk->step(element)) {
    }
    return std::size_t(index) < lines.size() ? lines[std::size_t(index)] : 0;
}

StartLines StartLineWalk::all() &&
{
    objectLine(int(m_objects.size()) - 1);
    modelLine(int(m_models.size()) - 1);
    return std::move(m_lines);
}

StartLines savedFormStartLines(const pugi::xml_document& doc, const std::vector<pugi::xml_node>& objects,
                               const std::vector<pugi::xml_node>& models)
{
    return StartLineWalk(doc, objects, models).all();
}

int SavedFormLines::objectAt(int line) const
{
    const auto after = std::upper_bound(objects.begin(), objects.end(), line,
                                        [](int l, const LineSpan& s) { return l < s.first; });
    // Spans nest or stand apart, so an object that holds the line holds the
    // last one starting before it, or is one of that one's enclosing objects.
    for (int i = int(after - objects.begin()) - 1; i >= 0; i = enclosing[size_t(i)]) {
        if (objects[size_t(i)].contains(line))
            return i;
    }
    return -1;
}

int lineWithin(const pugi::xml_node& element, int elementLine, const pugi::xml_node& node)
{
    LineCounter lines(elementLine);
    int found = 0;
    walk(
        element, lines,
        [&](const pugi::xml_node& n, pugi::xml_node_type, int line) {
            if (n == node)
                found = line;
            return found == 0;
        },
        [](const pugi::xml_node&, int) {});
    return found;
}

} // namespace hx
