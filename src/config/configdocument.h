// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/xmlservices.h"

#include <QString>

#include <optional>
#include <vector>

namespace hx {

// A tool window's place as config.xml keeps it: docked (1 docked, 2 floating),
// align (1 top, 2 bottom, 3 left, 4 right) and whether it is shown.
struct DockPlace
{
    int docked = 0;
    int align = 0;
    bool visible = true;
};

// config.xml in memory, for the whole run. Single elements are the first child
// element of the root with their name; list elements are all of that name, at
// any depth, in document order.
class ConfigDocument
{
  public:
    bool isLoaded() const { return bool(m_doc.document_element()); }
    pugi::xml_document& xml() { return m_doc; }
    pugi::xml_node root() const { return m_doc.document_element(); }

    pugi::xml_node element(const char* name) const;
    std::vector<pugi::xml_node> elements(const char* name) const;
    QString text(const char* name) const;
    void setText(const char* name, const QString& value);

    QString fsPath() const { return text("FsPath"); }
    QString xmlPath() const { return text("XMLPath"); }
    void setXmlPath(const QString& path) { setText("XMLPath", path); }

    // Appends a new element at the end of the root.
    pugi::xml_node append(const char* name, const QString& text = {});

    // The element that keeps a tool window's dock place ("frmMap", with its
    // align, docked and visible). The windows that came after configurations
    // were in use get theirs where it is missing, with the place they start
    // in; for the others a missing element stays missing (null).
    pugi::xml_node dockElement(const char* name);
    // The place kept on that element (a number that is no number reads 0);
    // none when the configuration has no element for the window.
    std::optional<DockPlace> dockPlace(const char* name);
    // Keeps the place on the element; false when there is none to keep it on.
    bool setDockPlace(const char* name, const DockPlace& place);

    // A fresh document with the six single elements and their defaults.
    void createDefaults(const QString& fsPath);
    XmlLoadResult load(const QString& path);
    void save(const QString& path) const;

  private:
    pugi::xml_document m_doc;
    XmlFileForm m_form;
};

QString nodeText(const pugi::xml_node& node);
void setNodeText(pugi::xml_node node, const QString& text);

} // namespace hx
