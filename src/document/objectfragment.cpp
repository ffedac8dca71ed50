// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/objectfragment.h"

#include "common/xmlfileform.h"
#include "common/xmlservices.h"
#include "document/placementdocument.h"
#include "document/placementedits.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace hx {

namespace {
constexpr unsigned kFragmentFlags = pugi::parse_default | pugi::parse_comments | pugi::parse_declaration |
                                    pugi::parse_pi | pugi::parse_doctype | pugi::parse_fragment;

bool named(const pugi::xml_node& n, const char* name)
{
    return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
}

bool isText(const pugi::xml_node& n)
{
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// The next node in document order past `n` and all it holds.
pugi::xml_node pastSubtree(pugi::xml_node n)
{
    while (n && !n.next_sibling())
        n = n.parent();
    return n ? n.next_sibling() : pugi::xml_node();
}

pugi::xml_node nextInOrder(const pugi::xml_node& n)
{
    return n.first_child() ? n.first_child() : pastSubtree(n);
}

int lineOf(const QByteArray& bytes, std::ptrdiff_t offset)
{
    const qsizetype end = std::clamp<qsizetype>(qsizetype(offset), 0, bytes.size());
    return 1 + int(std::count(bytes.begin(), bytes.begin() + end, '\n'));
}

ObjectFragment::Read refused(const QString& why)
{
    ObjectFragment::Read read;
    read.error = why;
    return read;
}

// What stands at the top of the text besides elements: a declaration before
// anything else, comments, instructions and a doctype pass; text does not.
QString topLevelFault(const pugi::xml_document& doc)
{
    bool first = true;
    for (const pugi::xml_node& n : doc.children()) {
        if (isText(n))
            return QCoreApplication::translate("hx::Objects",
                                               "the clipboard holds text outside the XML elements");
        if (n.type() == pugi::node_declaration && !first)
            return QCoreApplication::translate("hx::Objects",
                                               "the XML declaration does not stand at the start");
        first = false;
    }
    return {};
}
// Whether the document's children are exactly the pieces, in their order.
bool holdsOnly(const pugi::xml_document& doc, const std::vector<ObjectFragment::Piece>& objects,
               const std::vector<ObjectFragment::Piece>& models)
{
    pugi::xml_node n = doc.first_child();
    for (const auto* list : {&objects, &models}) {
        for (const ObjectFragment::Piece& p : *list) {
            if (p.comment && n == p.comment)
                n = n.next_sibling();
            if (n != p.element)
                return false;
            n = n.next_sibling();
        }
    }
    return !n;
}
} // namespace

ObjectFragment::ObjectFragment() : m_doc(std::make_unique<pugi::xml_document>()) {}
ObjectFragment::ObjectFragment(ObjectFragment&&) noexcept = default;
ObjectFragment& ObjectFragment::operator=(ObjectFragment&&) noexcept = default;
ObjectFragment::~ObjectFragment() = default;

ObjectFragment::Piece ObjectFragment::adopt(const Piece& from)
{
    Piece copy;
    if (from.comment)
        copy.comment = m_doc->append_copy(from.comment);
    copy.element = m_doc->append_copy(from.element);
    return copy;
}

ObjectFragment ObjectFragment::ofObjects(const PlacementDocument& document, const std::vector<int>& indices)
{
    ObjectFragment fragment;
    if (!document.isOpen())
        return fragment;
    std::vector<int> sorted = indices;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::unordered_map<std::string, pugi::xml_node> modelsByName;
    for (const pugi::xml_node& m : document.models())
        modelsByName.emplace(m.attribute("name").value(), m); // the first of a name is the one placed
    std::unordered_set<std::string> needed;
    std::vector<pugi::xml_node> models;
    // The objects an object holds follow it in document order: they come
    // along with it, and the walk over it tells how many there are.
    int heldUpTo = -1;
    for (int i : sorted) {
        const pugi::xml_node object = document.object(i);
        if (!object || i <= heldUpTo)
            continue;
        heldUpTo = i + int(descendantsNamed(object, "SceneryObject").size());
        fragment.m_objects.push_back(fragment.adopt({objectComment(object), object}));
        // Attached objects place library objects too.
        for (const pugi::xml_node& placed : descendantsNamed(object, "LibraryObject")) {
            const std::string name = placed.attribute("name").value();
            const auto model = modelsByName.find(name);
            if (model != modelsByName.end() && needed.insert(name).second)
                models.push_back(model->second);
        }
    }
    for (const pugi::xml_node& m : models)
        fragment.m_models.push_back(fragment.adopt({objectComment(m), m}));
    return fragment;
}

int ObjectFragment::objectCount() const
{
    int count = 0;
    for (const Piece& p : m_objects)
        count += 1 + int(descendantsNamed(p.element, "SceneryObject").size());
    return count;
}

QString ObjectFragment::text() const
{
    if (!m_doc->first_child())
        return {};
    return QString::fromUtf8(formattedXml(*m_doc));
}

QByteArray ObjectFragment::wholeFile(const pugi::xml_node& root) const
{
    pugi::xml_document file;
    pugi::xml_node declaration = file.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node top = file.append_child(root ? root.name() : "FSData");
    for (const pugi::xml_attribute& a : root.attributes())
        top.append_copy(a);
    for (const pugi::xml_node& n : m_doc->children())
        top.append_copy(n);
    return formattedXml(file);
}

ObjectFragment::Read ObjectFragment::fromText(const QString& text)
{
    QString body = text;
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    const QByteArray bytes = toUtf8(body);
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed =
        doc->load_buffer(bytes.constData(), size_t(bytes.size()), kFragmentFlags, pugi::encoding_utf8);
    if (!parsed)
        return refused(QCoreApplication::translate("hx::Objects",
                                                   "the clipboard text is no well-formed XML (%1, line %2)")
                           .arg(QString::fromUtf8(parsed.description()))
                           .arg(lineOf(bytes, parsed.offset)));
    return fromParsed(std::move(doc));
}

ObjectFragment::Read ObjectFragment::fromBytes(const QByteArray& bytes)
{
    const XmlInput input = decodeXmlInput(bytes);
    if (!input.error.isEmpty())
        return refused(input.error);
    if (!isValidXmlText(bytes))
        return refused(QCoreApplication::translate(
            "hx::Objects", "the clipboard text is neither UTF-8 nor declares its encoding"));
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed =
        doc->load_buffer(input.bytes.constData(), size_t(input.bytes.size()), kFragmentFlags, input.encoding);
    if (!parsed)
        return refused(QCoreApplication::translate("hx::Objects",
                                                   "the clipboard text is no well-formed XML (%1, line %2)")
                           .arg(QString::fromUtf8(parsed.description()))
                           .arg(lineOf(input.bytes, parsed.offset)));
    return fromParsed(std::move(doc));
}

// Objects and models wherever they stand; an object takes what it holds
// along, so the walk does not go into it.
ObjectFragment::Read ObjectFragment::fromParsed(std::unique_ptr<pugi::xml_document> parsed)
{
    if (const QString fault = topLevelFault(*parsed); !fault.isEmpty())
        return refused(fault);
    Read read;
    std::vector<Piece> objects, models;
    pugi::xml_node n = parsed->first_child();
    while (n) {
        const bool object = named(n, "SceneryObject");
        if (object || named(n, "ModelData")) {
            (object ? objects : models).push_back({objectComment(n), n});
            n = pastSubtree(n);
            continue;
        }
        const pugi::xml_node parent = n.parent();
        if (n.type() == pugi::node_element && !named(n, "FSData") &&
            (parent == *parsed || named(parent, "FSData")))
            ++read.leftOut;
        n = nextInOrder(n);
    }
    // Text this program copied holds nothing else, in this order: it is the
    // fragment as it stands, with no copy of every node.
    if (holdsOnly(*parsed, objects, models)) {
        read.fragment.m_doc = std::move(parsed);
        read.fragment.m_objects = std::move(objects);
        read.fragment.m_models = std::move(models);
        return read;
    }
    for (const Piece& p : objects)
        read.fragment.m_objects.push_back(read.fragment.adopt(p));
    for (const Piece& p : models)
        read.fragment.m_models.push_back(read.fragment.adopt(p));
    return read;
}

} // namespace hx
