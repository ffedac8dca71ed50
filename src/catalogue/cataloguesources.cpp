// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cataloguesources.h"

#include "common/paths.h"
#include "common/xmlservices.h"
#include "config/configdocument.h"

#include <QCoreApplication>
#include <QDir>

#include <cstring>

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

// The text content of a node as UTF-8: a single text child is read where it
// lies, anything else is joined into `joined`.
std::string_view textBytes(const pugi::xml_node& node, std::string& joined)
{
    if (node.type() != pugi::node_element && node.type() != pugi::node_document)
        return node.value();
    const pugi::xml_node only = node.first_child();
    if (!only)
        return {};
    if (isText(only) && !only.next_sibling())
        return only.value();
    // A walk in document order, not recursion: a library nested thousands of
    // levels deep must not run out of stack.
    joined.clear();
    pugi::xml_node n = only;
    while (n) {
        if (isText(n))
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

// Every element of the name below `from` in document order, without a list
// of them first: a library is read in one pass over its tree.
template <class Visit> void forEachElement(const pugi::xml_node& from, const char* name, Visit&& visit)
{
    pugi::xml_node n = from.first_child();
    while (n) {
        if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0)
            visit(n);
        if (const pugi::xml_node child = n.first_child()) {
            n = child;
            continue;
        }
        while (n != from && !n.next_sibling())
            n = n.parent();
        n = n == from ? pugi::xml_node() : n.next_sibling();
    }
}

// The file name part of a path in either form of separator.
std::string_view fileNameOf(std::string_view path)
{
    const std::size_t at = path.find_last_of("\\/");
    return at == std::string_view::npos ? path : path.substr(at + 1);
}
} // namespace

std::shared_ptr<EntryTable> readGenericLibrary(const QString& path)
{
    pugi::xml_document doc;
    if (!loadXmlFile(doc, path).ok)
        return nullptr;
    auto entries = std::make_shared<EntryTable>();
    std::string joinedKey;
    std::string joinedName;
    forEachElement(doc, "LibraryObject", [&](const pugi::xml_node& object) {
        const pugi::xml_node name = object.first_child();
        const pugi::xml_node key = name.next_sibling();
        if (key)
            entries->append(textBytes(key, joinedKey), textBytes(name, joinedName));
    });
    return entries;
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
    if (!loadXmlFile(doc, resolvePathCase(path)).ok)
        return std::nullopt;
    const LibraryForm& form = kLibraryForms[int(kind)];
    LibraryFile file;
    file.entries = std::make_shared<EntryTable>();
    forEachElement(doc, form.element, [&](const pugi::xml_node& element) {
        ++file.elementCount;
        pugi::xml_attribute key;
        pugi::xml_attribute path;
        // One pass over the attributes for both, the first of each name.
        for (pugi::xml_attribute a = element.first_attribute(); a && !(key && path); a = a.next_attribute()) {
            if (!key && std::strcmp(a.name(), form.keyAttribute) == 0)
                key = a;
            else if (!path && std::strcmp(a.name(), form.pathAttribute) == 0)
                path = a;
        }
        if (key && path)
            file.entries->append(key.value(), fileNameOf(path.value()));
        else if (file.firstProblem.isEmpty())
            file.firstProblem =
                QCoreApplication::translate("hx::Catalogue", "%1 element without %2 attribute")
                    .arg(QLatin1String(form.element),
                         QLatin1String(key ? form.pathAttribute : form.keyAttribute));
    });
    return file;
}

std::shared_ptr<EntryTable> localModelEntries(const std::vector<pugi::xml_node>& models)
{
    auto entries = std::make_shared<EntryTable>();
    entries->reserve(models.size(), 0);
    for (const pugi::xml_node& model : models)
        entries->append(model.attribute("name").value(), fileNameOf(model.attribute("sourceFile").value()));
    return entries;
}

} // namespace hx
