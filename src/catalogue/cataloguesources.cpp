// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cataloguesources.h"

#include "common/paths.h"
#include "common/xmlservices.h"
#include "config/configdocument.h"
#include "document/placementdocument.h"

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

QString attributeText(const pugi::xml_node& node, const char* name)
{
    return toQString(node.attribute(name).value());
}
} // namespace

QString textContent(const pugi::xml_node& node)
{
    if (node.type() != pugi::node_element && node.type() != pugi::node_document)
        return toQString(node.value());
    // A walk in document order, not recursion: a library nested thousands of
    // levels deep must not run out of stack.
    QByteArray text;
    pugi::xml_node n = node.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        if (n.type() == pugi::node_element && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != node && !n.next_sibling())
            n = n.parent();
        n = n == node ? pugi::xml_node() : n.next_sibling();
    }
    return QString::fromUtf8(text);
}

std::optional<std::vector<CatalogueEntry>> readGenericLibrary(const QString& path)
{
    pugi::xml_document doc;
    if (!loadXmlFile(doc, path).ok)
        return std::nullopt;
    std::vector<CatalogueEntry> entries;
    for (const pugi::xml_node& object : descendantsNamed(doc, "LibraryObject")) {
        const pugi::xml_node name = object.first_child();
        const pugi::xml_node key = name.next_sibling();
        if (key)
            entries.push_back({textContent(key), textContent(name)});
    }
    return entries;
}

std::vector<CatalogueEntry> readEffectsFolder(const QString& folder)
{
    std::vector<CatalogueEntry> entries;
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        if (name.endsWith(QLatin1String("fx"), Qt::CaseInsensitive))
            entries.push_back({name, name});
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
    for (const pugi::xml_node& element : descendantsNamed(doc, form.element)) {
        ++file.elementCount;
        for (const char* attribute : {form.keyAttribute, form.pathAttribute})
            if (!element.attribute(attribute) && file.firstProblem.isEmpty())
                file.firstProblem =
                    QCoreApplication::translate("hx::Catalogue", "%1 element without %2 attribute")
                        .arg(QLatin1String(form.element), QLatin1String(attribute));
        if (element.attribute(form.keyAttribute) && element.attribute(form.pathAttribute))
            file.entries.push_back({attributeText(element, form.keyAttribute),
                                    getFileName(attributeText(element, form.pathAttribute))});
    }
    return file;
}

std::vector<CatalogueEntry> localModelEntries(const pugi::xml_node& root)
{
    return root ? localModelEntries(descendantsNamed(root, "ModelData")) : std::vector<CatalogueEntry>{};
}

std::vector<CatalogueEntry> localModelEntries(const std::vector<pugi::xml_node>& models)
{
    std::vector<CatalogueEntry> entries;
    entries.reserve(models.size());
    for (const pugi::xml_node& model : models)
        entries.push_back({attributeText(model, "name"), getFileName(attributeText(model, "sourceFile"))});
    return entries;
}

} // namespace hx
