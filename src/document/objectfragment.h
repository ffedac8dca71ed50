// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace hx {

class PlacementDocument;

// Placed objects and the local models they need, outside any document: what
// the clipboard carries between files and text editors. Each object and each
// model keeps the comment that stood before it.
class ObjectFragment
{
  public:
    // An object or a model with its comment (null when it had none).
    struct Piece
    {
        pugi::xml_node comment;
        pugi::xml_node element;
    };

    ObjectFragment();
    ObjectFragment(ObjectFragment&&) noexcept;
    ObjectFragment& operator=(ObjectFragment&&) noexcept;
    ~ObjectFragment();

    // The objects at `indices` (any order; duplicates, indices of no object and
    // objects held by another of the set are left out) in document order, and
    // once each the ModelData whose name one of them, or an object they hold,
    // places.
    static ObjectFragment ofObjects(const PlacementDocument& document, const std::vector<int>& indices);

    const std::vector<Piece>& objects() const { return m_objects; }
    const std::vector<Piece>& models() const { return m_models; }
    bool isEmpty() const { return m_objects.empty(); }
    // The SceneryObject elements it carries, those held by others included:
    // what the clipboard commands count, as a paste of it counts.
    int objectCount() const;

    // The pieces as a save writes them: one piece of markup per line, CR LF,
    // the objects first, then the models. For text editors, to paste between
    // the objects of another file.
    QString text() const;
    // The same inside a root element like `root` (its name and attributes),
    // behind a UTF-8 declaration: a placement file of its own.
    QByteArray wholeFile(const pugi::xml_node& root) const;

    // The objects and models of a whole placement file, of an FSData element
    // or of bare SceneryObject and ModelData elements, with or without a
    // declaration. Objects are taken at any depth, those inside an object with
    // it; other elements are left out.
    struct Read;
    // Text as the clipboard gives it: any declared encoding is ignored.
    static Read fromText(const QString& text);
    // Bytes in the encoding they declare, as a file or application/xml holds them.
    static Read fromBytes(const QByteArray& bytes);

  private:
    static Read fromParsed(std::unique_ptr<pugi::xml_document> parsed);
    Piece adopt(const Piece& from);

    std::unique_ptr<pugi::xml_document> m_doc;
    std::vector<Piece> m_objects;
    std::vector<Piece> m_models;
};

struct ObjectFragment::Read
{
    ObjectFragment fragment;
    // Why nothing can be taken from the text; empty when the text is fine
    // (the fragment may still hold no object).
    QString error;
    // Elements that are neither objects nor models, left out.
    int leftOut = 0;

    bool ok() const { return error.isEmpty(); }
};

} // namespace hx
