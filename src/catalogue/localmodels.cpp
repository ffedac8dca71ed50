// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/localmodels.h"

#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "document/placementedits.h"

#include <QDir>

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hx {

namespace {
// A node with the comment just before it, if that node is one. Taken before
// anything is removed, so a removal never hands an object a stranger's comment.
void collectWithComment(std::vector<pugi::xml_node>& doomed, const pugi::xml_node& node)
{
    const pugi::xml_node before = node.previous_sibling();
    if (before.type() == pugi::node_comment)
        doomed.push_back(before);
    doomed.push_back(node);
}

// Removing a node frees everything below it, so only the doomed nodes that
// no other doomed node holds are removed, all chosen before the first goes.
void removeOutermost(const std::vector<pugi::xml_node>& doomed)
{
    std::unordered_set<const void*> marked;
    for (const pugi::xml_node& node : doomed)
        marked.insert(node.internal_object());
    // Whether a node is doomed or lies inside a doomed one, for every node a
    // walk up has passed: each is walked once, however deep the file nests.
    std::unordered_map<const void*, bool> doomedOrInside;
    const auto held = [&](const pugi::xml_node& node) {
        std::vector<const void*> passed;
        bool result = false;
        for (pugi::xml_node up = node.parent(); up; up = up.parent()) {
            if (marked.count(up.internal_object()) > 0) {
                result = true;
                break;
            }
            if (const auto known = doomedOrInside.find(up.internal_object()); known != doomedOrInside.end()) {
                result = known->second;
                break;
            }
            passed.push_back(up.internal_object());
        }
        for (const void* p : passed)
            doomedOrInside.emplace(p, result);
        return result;
    };
    std::vector<pugi::xml_node> outermost;
    for (const pugi::xml_node& node : doomed)
        if (!held(node))
            outermost.push_back(node);
    for (pugi::xml_node& node : outermost)
        node.parent().remove_child(node);
}

bool nameIs(const pugi::xml_node& node, const QByteArray& guid)
{
    const pugi::xml_attribute name = node.attribute("name");
    return name && guid == name.value();
}
} // namespace

QString formatGuid(const QUuid& guid)
{
    if (guid.isNull())
        return {};
    return QString::fromLatin1(guid.toByteArray(QUuid::Id128)).toUpper();
}

QString newGUID()
{
    return formatGuid(QUuid::createUuid());
}

QSet<QString> declaredModelSources(const PlacementDocument& document)
{
    QSet<QString> sources;
    for (const pugi::xml_node& model : document.models())
        sources.insert(toQString(model.attribute("sourceFile").value()));
    return sources;
}

pugi::xml_node declareLocalModel(PlacementDocument& document, const QString& guid, const QString& sourceFile)
{
    pugi::xml_node root = document.root();
    const QByteArray path = toUtf8(sourceFile);
    // A "--" in a folder name would end the comment for a strict reader.
    const QString comment = commentSafe(QStringLiteral("Object definition of ") + sourceFile);
    root.append_child(pugi::node_comment).set_value(toUtf8(comment).constData());
    pugi::xml_node model = root.append_child("ModelData");
    model.append_attribute("name").set_value(toUtf8(guid).constData());
    model.append_attribute("sourceFile").set_value(path.constData());
    return model;
}

QStringList mdlFilesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    names.removeIf(
        [](const QString& name) { return !name.right(3).toLower().endsWith(QLatin1String("mdl")); });
    return names;
}

int removeLocalModel(PlacementDocument& document, const QString& guid)
{
    const QByteArray key = toUtf8(guid);
    std::vector<pugi::xml_node> doomed;
    for (const pugi::xml_node& model : document.models())
        if (nameIs(model, key))
            collectWithComment(doomed, model);
    int placed = 0;
    for (const pugi::xml_node& object : document.objects())
        if (nameIs(kindElement(object), key)) {
            collectWithComment(doomed, object);
            ++placed;
        }
    removeOutermost(doomed);
    document.structureChanged();
    return placed;
}

} // namespace hx
