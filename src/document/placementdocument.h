// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/xmlservices.h"

#include <QObject>

#include <memory>
#include <unordered_map>
#include <vector>

namespace hx {

// The open placement file as one XML document. An object's index is its
// position among the SceneryObject elements below the root in document order
// (any depth).
// Verb methods that change the structure call structureChanged(), which drops
// the object index and tells the views.
//
// Nothing may change the tree while a reader on another thread (an undo
// snapshot being written) serialises it. Every change therefore passes
// aboutToChange() before it touches the tree: the document's own
// replacements and close call it themselves, the undo history calls it when
// it grants a step, the moves before they move; the change notifications
// below pass it again, so that a change that slipped past it still stops
// the reader before its result can be taken.
struct ParsedXml
{
    std::unique_ptr<pugi::xml_document> doc;
    XmlLoadResult result;
    qsizetype bytes = 0; // the size of the file it came from
};

class PlacementDocument : public QObject
{
    Q_OBJECT
  public:
    explicit PlacementDocument(QObject* parent = nullptr);
    ~PlacementDocument() override;

    bool isOpen() const { return m_doc != nullptr; }
    pugi::xml_document& xml() { return *m_doc; }
    const pugi::xml_document& xml() const { return *m_doc; }
    pugi::xml_node root() const { return m_doc ? m_doc->document_element() : pugi::xml_node(); }
    const XmlFileForm& form() const { return m_form; }

    // A new empty document: FSData with version, xmlns:xsi and the schema location.
    void createEmpty();
    // Parses without touching the open document; adopt() then makes it the open one.
    static ParsedXml parseFile(const QString& path);
    void adopt(ParsedXml&& parsed);
    // Replaces the document only when the file is well-formed and has a root.
    XmlLoadResult loadFile(const QString& path);
    // Replaces the document by one parsed from memory; same rule.
    XmlLoadResult loadBuffer(const QByteArray& bytes);
    // The document as an undo snapshot holds it: UTF-8 behind a byte-order mark,
    // which the parser obeys over the declaration, so that no character typed
    // into a single-byte file is lost when a later change is undone.
    QByteArray snapshot() const;
    // Writes snapshot() into `out` while it is serialised. False when the text
    // needs a pass over all of it first (a lone surrogate to refer to): what
    // went out then is to be dropped, and snapshot() written instead.
    bool writeSnapshot(pugi::xml_writer& out) const;
    // Replaces the document by a snapshot(); the file keeps its own encoding.
    XmlLoadResult restoreSnapshot(const QByteArray& bytes);
    // The same for a snapshot written to a file, parsed where it is read
    // rather than copied first: an undo holds the text once, not twice.
    XmlLoadResult restoreSnapshotFile(const QString& path);
    // Serialised, formatted and written atomically. Returns how many
    // characters of comments or names the file's encoding could not hold:
    // they went into the file as "?".
    int saveTo(const QString& path) const;
    QByteArray serialized() const;
    // The bytes a save writes: one piece of markup per line, the file's encoding.
    QByteArray formatted() const;
    void close();

    // Placed objects, cached until the structure changes.
    const std::vector<pugi::xml_node>& objects() const;
    int objectCount() const { return int(objects().size()); }
    pugi::xml_node object(int index) const;
    int indexOf(const pugi::xml_node& sceneryObject) const; // -1 when not an object
    const std::vector<pugi::xml_node>& models() const;      // ModelData, document order

    // Call after inserting, removing or moving nodes.
    void structureChanged();
    // Call after objects `upper` and `upper + 1`, neither holding others,
    // exchanged places: the index follows without a pass over the file.
    void objectsSwapped(int upper);
    // Call after changing an attribute or comment of object `index`.
    void objectChanged(int index);
    // While on, a structure change only adds to the object index what follows
    // its last object, so appending many objects costs each its own nodes. Only
    // for work that changes nothing before the end of the document.
    void setAppending(bool on) { m_appending = on; }

    // The gate every change passes first (see above): `changing` is emitted
    // before it returns, and the revision counts the passages, so that a
    // reader can tell whether the tree is still the one it read.
    void aboutToChange();
    quint64 revision() const { return m_revision; }

  Q_SIGNALS:
    // Connected directly: a reader of the tree on another thread stops here.
    void changing();
    void documentReplaced(); // created, loaded or reloaded
    void documentClosed();
    void structureModified();
    void objectModified(int index);

  private:
    XmlLoadResult adoptBuffer(const QByteArray& bytes, bool keepForm);
    XmlLoadResult adoptSnapshot(ParsedXml&& parsed);
    void rebuildIndex() const;
    void extendIndex() const;
    void indexFrom(pugi::xml_node first) const;

    std::unique_ptr<pugi::xml_document> m_doc;
    XmlFileForm m_form;
    mutable bool m_indexValid = false;
    bool m_appending = false;
    mutable bool m_extendPending = false;
    mutable std::vector<pugi::xml_node> m_objects;
    mutable std::vector<pugi::xml_node> m_models;
    // Built on the first lookup by node and then kept up with the index: an
    // open or undo that never asks where an object stands does not pay for it.
    mutable std::unordered_map<const void*, int> m_positions;
    // About the size of the document serialised: where its bytes grow in place.
    mutable qsizetype m_sizeHint = 0;
    quint64 m_revision = 0;
};

std::vector<pugi::xml_node> descendantsNamed(const pugi::xml_node& from, const char* name);

} // namespace hx
