// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configdocument.h"

#include "common/numbertext.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>

namespace hx {

QString nodeText(const pugi::xml_node& node)
{
    return QString::fromUtf8(node.text().get());
}

void setNodeText(pugi::xml_node node, const QString& text)
{
    if (text.isEmpty()) {
        // An empty element rather than an empty text node: the file stays as written.
        while (pugi::xml_node child = node.first_child()) {
            if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata)
                break;
            node.remove_child(child);
        }
        return;
    }
    node.text().set(text.toUtf8().constData());
}

pugi::xml_node ConfigDocument::element(const char* name) const
{
    return root().child(name);
}

std::vector<pugi::xml_node> ConfigDocument::elements(const char* name) const
{
    std::vector<pugi::xml_node> found;
    struct Collect : pugi::xml_tree_walker
    {
        const char* name;
        std::vector<pugi::xml_node>* out;
        bool for_each(pugi::xml_node& n) override
        {
            if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0)
                out->push_back(n);
            return true;
        }
    } walker;
    walker.name = name;
    walker.out = &found;
    const_cast<pugi::xml_document&>(m_doc).traverse(walker);
    return found;
}

QString ConfigDocument::text(const char* name) const
{
    return nodeText(element(name));
}

void ConfigDocument::setText(const char* name, const QString& value)
{
    // A hand-edited file may lack the element: it is added at the end, as a
    // BGLPath is for a new placement file.
    pugi::xml_node node = element(name);
    if (!node)
        node = append(name);
    setNodeText(node, value);
}

pugi::xml_node ConfigDocument::append(const char* name, const QString& text)
{
    pugi::xml_node node = m_doc.document_element().append_child(name);
    if (!text.isEmpty())
        setNodeText(node, text);
    return node;
}

namespace {
// The tool windows whose dock place config.xml keeps, and where each starts:
// docked and shown, along the side `align` names.
struct DockDefault
{
    const char* name;
    const char* align;
    bool later; // came after configurations were in use: a new one lacks it too
};

constexpr DockDefault kDockDefaults[] = {
    {"frmPreview", "4", false}, {"frmObjProp", "4", false}, {"frmObjTree", "3", false},
    {"frmMap", "2", true},      {"frmProblems", "2", true},
};

pugi::xml_node appendDock(ConfigDocument& config, const DockDefault& d)
{
    pugi::xml_node node = config.append(d.name);
    node.append_attribute("align") = d.align;
    node.append_attribute("docked") = "1";
    node.append_attribute("visible") = "1";
    return node;
}
} // namespace

pugi::xml_node ConfigDocument::dockElement(const char* name)
{
    pugi::xml_node node = element(name);
    if (node)
        return node;
    for (const DockDefault& d : kDockDefaults) {
        if (d.later && qstrcmp(d.name, name) == 0)
            return appendDock(*this, d);
    }
    return node;
}

namespace {
int attributeNumber(const pugi::xml_node& node, const char* name)
{
    return roundToInt(leadingNumber(QString::fromUtf8(node.attribute(name).value())));
}

pugi::xml_attribute attributeOf(pugi::xml_node node, const char* name)
{
    pugi::xml_attribute a = node.attribute(name);
    return a ? a : node.append_attribute(name);
}
} // namespace

std::optional<DockPlace> ConfigDocument::dockPlace(const char* name)
{
    const pugi::xml_node node = dockElement(name);
    if (!node)
        return std::nullopt;
    return DockPlace{attributeNumber(node, "docked"), attributeNumber(node, "align"),
                     qstrcmp(node.attribute("visible").value(), "0") != 0};
}

bool ConfigDocument::setDockPlace(const char* name, const DockPlace& place)
{
    const pugi::xml_node node = dockElement(name);
    if (!node)
        return false;
    attributeOf(node, "align").set_value(place.align);
    attributeOf(node, "docked").set_value(place.docked);
    attributeOf(node, "visible").set_value(place.visible ? "1" : "0");
    return true;
}

void ConfigDocument::createDefaults(const QString& fsPath)
{
    m_doc.reset();
    m_form = {};
    m_doc.append_child("Configuration");
    append("FsPath", fsPath);
    append("MDLPath");
    append("XMLPath");
    for (const DockDefault& d : kDockDefaults) {
        if (!d.later)
            appendDock(*this, d);
    }
}

XmlLoadResult ConfigDocument::load(const QString& path)
{
    QFile file(path);
    XmlLoadResult result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    // Its paths open files: Latin-1 bytes taken for UTF-8 would name others.
    if (!isValidXmlText(bytes)) {
        result.error = QCoreApplication::translate("hx::Files",
                                                   "config.xml is not UTF-8 and declares no other encoding");
        return result;
    }
    result = loadXmlBuffer(m_doc, bytes);
    if (result.ok)
        m_form = result.form;
    return result;
}

void ConfigDocument::save(const QString& path) const
{
    saveXmlDocument(m_doc, path, m_form);
}

} // namespace hx
