// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cataloguesources.h"

#include "common/paths.h"
#include "common/xmlservices.h"
#include "config/configdocument.h"

#include <QCoreApplication>
#include <QDir>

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

// Every element of the name in the document, in document order. The
// parser's own query walks the tree: tens of thousands of elements cost no
// call per node they pass.
pugi::xpath_node_set elementsNamed(const pugi::xml_document& doc, const char* name)
{
    pugi::xpath_node_set found = doc.select_nodes((std::string("//") + name).c_str());
    found.sort();
    return found;
}

// The file name part of a path in either form of separator.
std::string_view fileNameOf(std::string_view path)
{
    std::size_t at = path.size();
    while (at > 0 && path[at - 1] != '\\' && path[at - 1] != '/')
        --at;
    return path.substr(at);
}
} // namespace

std::shared_ptr<EntryTable> readGenericLibrary(const QString& path)
{
    pugi::xml_document doc;
    if (!loadXmlFile(doc, path, kOpeningTextAsValue).ok)
        return nullptr;
    const pugi::xpath_node_set objects = elementsNamed(doc, "LibraryObject");
    EntryTable::Builder entries(objects.size());
    std::string joinedKey;
    std::string joinedName;
    for (const pugi::xpath_node& found : objects) {
        const pugi::xml_node object = found.node();
        const pugi::xml_node first = object.first_child();
        // The text the element opens with is its first child node.
        if (*object.value()) {
            if (first)
                entries.add(textBytes(first, joinedKey), object.value());
            continue;
        }
        const pugi::xml_node key = first.next_sibling();
        if (key)
            entries.add(textBytes(key, joinedKey), textBytes(first, joinedName));
    }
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

std::optional<LibraryFile> readLibraryFile(const QString& path, LibraryKind kind)
{
    pugi::xml_document doc;
    if (!loadXmlFile(doc, path).ok)
        return std::nullopt;
    const LibraryForm& form = kLibraryForms[int(kind)];
    const pugi::xpath_node_set elements = elementsNamed(doc, form.element);
    LibraryFile file;
    file.elementCount = int(elements.size());
    EntryTable::Builder entries(elements.size());
    for (const pugi::xpath_node& found : elements) {
        const pugi::xml_node element = found.node();
        const pugi::xml_attribute key = element.attribute(form.keyAttribute);
        const pugi::xml_attribute path = element.attribute(form.pathAttribute);
        if (key && path)
            entries.add(key.value(), fileNameOf(path.value()));
        else if (file.firstProblem.isEmpty())
            file.firstProblem =
                QCoreApplication::translate("hx::Catalogue", "%1 element without %2 attribute")
                    .arg(QLatin1String(form.element),
                         QLatin1String(key ? form.pathAttribute : form.keyAttribute));
    }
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
