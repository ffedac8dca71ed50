// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/placementeditor.h"

#include <QObject>
#include <QString>

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace hx {

class PlacementDocument;

// Where a step through the matches landed.
struct FindStep
{
    int index = -1;       // the match to make current; -1 when nothing matches
    int position = 0;     // its place among the matches, from 1
    bool wrapped = false; // the step went past one end of the list to the other
};

// Finds placed objects by their text: the name the list shows, the catalogue
// key (a library object's GUID, an effect's file name), the comment and the
// kind, as a substring with case ignored.
//
// Each object's text is kept case folded from the first search on, in object
// order, and follows the editor's signals: an edit drops the text of the
// object it names, which the next search reads again, so a keystroke never
// reads the document's attributes. A text that extends the previous one is
// looked for only among the previous matches, as long as nothing changed.
class ObjectFinder : public QObject
{
    Q_OBJECT
  public:
    using NameLookup = std::function<QString(const QString& key)>;

    explicit ObjectFinder(PlacementEditor& editor, QObject* parent = nullptr);
    ~ObjectFinder() override;

    // Names of library objects and effects by their catalogue key.
    void setNameLookup(NameLookup lookup);

    // The objects whose text holds `text`, ascending; none for an empty text.
    // The text stays the one the steps below look for.
    const std::vector<int>& find(const QString& text);
    const QString& text() const { return m_text; }
    // The matches of text() as the document stands now.
    const std::vector<int>& matches();

    // The first match after `from` (before it, backwards), round past the end;
    // from -1 the first (last) match.
    FindStep step(int from, bool backwards);
    // The match at `from` or the first one after it, round past the end.
    FindStep atOrAfter(int from);

    // Reads every object's text that is not read yet, as the next search
    // would: a find bar that opens spares its first keystroke the wait.
    void prepare();
    // Every name again from the lookup (the catalogue was read again).
    void refreshNames();
    // The case-folded text an object is found by.
    std::string searchText(const pugi::xml_node& object) const;

  Q_SIGNALS:
    // find() was given another text.
    void textChanged(const QString& text);

  private:
    // An object's text and the node it was read from; a null node: read again.
    struct Entry
    {
        const void* node = nullptr;
        std::string text;
    };

    void sync();
    bool withinBudget(std::size_t moved);
    void inserted(int first, int count);
    void removed(const ObjectRanges& ranges);
    void swapped(int upper);
    void changedOne(int index);
    void forgetAll();
    FindStep stepAt(std::size_t position, bool wrapped) const;

    PlacementDocument& m_document;
    NameLookup m_lookup;
    // In object order, kept in step with the editor's signals.
    std::vector<Entry> m_entries;
    // Folded display names by catalogue key.
    mutable std::unordered_map<std::string, std::string> m_names;
    std::size_t m_shifted = 0; // texts moved along since the last search
    QString m_text;
    std::string m_folded;
    std::vector<int> m_matches;
    bool m_matchesValid = false;
};

} // namespace hx
