// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cataloguesources.h"

#include "common/bytewords.h"
#include "common/paths.h"
#include "common/xmlservices.h"
#include "config/configdocument.h"

#include <QCoreApplication>
#include <QDir>

#include <bit>
#include <cstdint>

namespace hx {

namespace {
struct LibraryForm
{
    const char* element;
    const char* keyAttribute;
    const char* pathAttribute; // the entry's text is the file name part of this one
};

// Indexed by LibraryKind.
constexpr LibraryForm kLibraryForms[] = {
    {"ModelData", "name", "sourceFile"},
    {"obj", "guid", "name"},
};

bool isText(const pugi::xml_node& n)
{
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// generic.xml is only read: the parser keeps the text an element opens with
// as the element's value rather than as a node of its own, which leaves a
// large list a third fewer nodes to make and to walk.
constexpr unsigned kOpeningTextAsValue = pugi::parse_embed_pcdata;

// The text content of a node as UTF-8, an element's opening text (its value)
// first: a single text is read where it lies, anything else is joined into
// `joined`.
std::string_view textBytes(const pugi::xml_node& node, std::string& joined)
{
    if (node.type() != pugi::node_element && node.type() != pugi::node_document)
        return node.value();
    const pugi::xml_node only = node.first_child();
    const char* opening = node.value();
    if (!only)
        return opening;
    if (!*opening && isText(only) && !only.next_sibling())
        return only.value();
    // A walk in document order, not recursion: a library nested thousands of
    // levels deep must not run out of stack.
    joined = opening;
    pugi::xml_node n = only;
    while (n) {
        if (isText(n) || n.type() == pugi::node_element)
            joined += n.value();
        if (n.type() == pugi::node_element && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != node && !n.next_sibling())
            n = n.parent();
        n = n == node ? pugi::xml_node() : n.next_sibling();
    }
    return joined;
}

// Whether a node's name is `name`: the first letter tells most names apart,
// and the comparison stops at the first byte that differs.
bool isNamed(const char* nodeName, std::string_view name)
{
    if (nodeName[0] != name[0])
        return false;
    for (std::size_t i = 1; i < name.size(); ++i)
        if (nodeName[i] != name[i])
            return false;
    return nodeName[name.size()] == 0;
}

// Every element of the name below the node, in document order. The parser
// walks the tree itself, without recursion, and hands each node to a call
// of ours: its own query would gather a list of them first, and a walk of
// ours would make several calls into the parser for every node it passes.
template <class Visit> struct NamedElementWalk : pugi::xml_tree_walker
{
    NamedElementWalk(std::string_view n, Visit& v) : name(n), visit(v) {}
    bool for_each(pugi::xml_node& node) override
    {
        // A processing instruction has a name too.
        if (isNamed(node.name(), name) && node.type() == pugi::node_element)
            visit(node);
        return true;
    }
    std::string_view name;
    Visit& visit;
};

template <class Visit> void forEachElementNamed(pugi::xml_node root, std::string_view name, Visit visit)
{
    NamedElementWalk<Visit> walk(name, visit);
    root.traverse(walk);
}

static_assert(std::endian::native == std::endian::little, "the last byte of a word read is its highest");

// The file name part of a path in either form of separator. Read from the
// end eight bytes at a time: a file name is a word or two, the folders before
// it often many.
std::string_view fileNameOf(std::string_view path)
{
    std::size_t at = path.size();
    for (; at >= 8; at -= 8) {
        const std::uint64_t word = loadWord(path.data() + at - 8);
        if (const std::uint64_t found = bytesEqual(word, '\\') | bytesEqual(word, '/'))
            return path.substr(at - 8 + std::size_t(63 - std::countl_zero(found)) / 8 + 1);
    }
    while (at > 0 && path[at - 1] != '\\' && path[at - 1] != '/')
        --at;
    return path.substr(at);
}
} // namespace

std::shared_ptr<EntryTable> readGenericLibrary(const QString& path, std::shared_ptr<EntryTable> recycled)
{
    pugi::xml_document doc;
    if (!loadXmlFile(doc, path, kOpeningTextAsValue).ok)
        return nullptr;
    EntryTable::Builder entries(0, std::move(recycled));
    std::string joinedKey;
    std::string joinedName;
    forEachElementNamed(doc, "LibraryObject", [&](const pugi::xml_node& object) {
        const pugi::xml_node first = object.first_child();
        // The text the element opens with is its first child node.
        if (*object.value()) {
            if (first)
                entries.add(textBytes(first, joinedKey), object.value());
            return;
        }
        if (const pugi::xml_node key = first.next_sibling())
            entries.add(textBytes(key, joinedKey), textBytes(first, joinedName));
    });
    return entries.build();
}

std::shared_ptr<EntryTable> readEffectsFolder(const QString& folder)
{
    auto entries = std::make_shared<EntryTable>();
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        if (!name.endsWith(QLatin1String("fx"), Qt::CaseInsensitive))
            continue;
        const QByteArray bytes = name.toUtf8();
        const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
        entries->append(view, view);
    }
    return entries;
}

QString effectsFolder(const ConfigDocument& config)
{
    return resolvePathCase(joinPath(config.fsPath(), QStringLiteral("effects")));
}

std::optional<LibraryFile> readLibraryFile(const QString& path, LibraryKind kind,
                                           std::shared_ptr<EntryTable> recycled)
{
    pugi::xml_document doc;
    if (!loadXmlFile(doc, path).ok)
        return std::nullopt;
    const LibraryForm& form = kLibraryForms[int(kind)];
    const std::string_view keyName = form.keyAttribute;
    const std::string_view pathName = form.pathAttribute;
    LibraryFile file;
    EntryTable::Builder entries(0, std::move(recycled));
    forEachElementNamed(doc, form.element, [&](const pugi::xml_node& element) {
        ++file.elementCount;
        // Libraries write the key first and the path second: found there, each
        // is the first of its name, as a lookup by name finds it.
        pugi::xml_attribute key = element.first_attribute();
        pugi::xml_attribute path = key.next_attribute();
        if (!isNamed(key.name(), keyName) || !isNamed(path.name(), pathName)) {
            key = element.attribute(form.keyAttribute);
            path = element.attribute(form.pathAttribute);
        }
        if (key && path)
            entries.add(key.value(), fileNameOf(path.value()));
        else if (file.firstProblem.isEmpty())
            file.firstProblem =
                QCoreApplication::translate("hx::Catalogue", "%1 element without %2 attribute")
                    .arg(QLatin1String(form.element),
                         QLatin1String(key ? form.pathAttribute : form.keyAttribute));
    });
    file.entries = entries.build();
    return file;
}

std::shared_ptr<EntryTable> localModelEntries(const std::vector<pugi::xml_node>& models)
{
    EntryTable::Builder entries(models.size());
    for (const pugi::xml_node& model : models)
        entries.add(model.attribute("name").value(), fileNameOf(model.attribute("sourceFile").value()));
    return entries.build();
}

} // namespace hx
