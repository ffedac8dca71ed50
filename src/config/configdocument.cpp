// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configdocument.h"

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

void ConfigDocument::createDefaults(const QString& fsPath)
{
    m_doc.reset();
    m_form = {};
    m_doc.append_child("Configuration");
    append("FsPath", fsPath);
    append("MDLPath");
    append("XMLPath");
    struct Window
    {
        const char* name;
        const char* align;
    };
    for (const Window& w :
         {Window{"frmPreview", "4"}, Window{"frmObjProp", "4"}, Window{"frmObjTree", "3"}}) {
        pugi::xml_node node = append(w.name);
        node.append_attribute("align") = w.align;
        node.append_attribute("docked") = "1";
        node.append_attribute("visible") = "1";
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
