// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/cataloguemodel.h"
#include "catalogue/cataloguesources.h"

#include <QHash>
#include <QString>

#include <optional>

#include <vector>

namespace hx {

class ConfigDocument;
class PlacementDocument;

// Everything that can be placed, grouped by where it comes from, rebuilt
// whole from its six sources. Windows show the model; the rest of the editor
// asks it for names and kinds by key.
class Catalogue
{
  public:
    Catalogue(const ConfigDocument& config, const PlacementDocument& document);

    CatalogueModel& model() { return m_model; }
    const CatalogueModel& model() const { return m_model; }

    // Ends the program after its message when generic.xml cannot be read or the
    // effects folder is missing; false then (the tree stays as far as it got).
    bool rescanObjTree();
    void addNewUserLibrary(const QString& path);
    void addNewTarvexLibrary(const QString& path);
    // A model just declared in the open file; not added when its key is taken.
    bool addLocalModel(const QString& guid, const QString& sourceFile);

    QString getObjectName(const QString& key) const; // "!unknown!" when no node has the key

    // What the node with the key offers, told by where it stands; false for
    // the root and unknown keys.
    bool isLibraryObject(const QString& key) const;
    bool isEffect(const QString& key) const;
    bool isGenBuild(const QString& key) const;
    bool isMisc(const QString& key) const;
    bool isPlaceable(const QString& key) const;
    bool isLocalModel(const QString& key) const;

    // Entries of the last rebuild left out because their key was already listed.
    int skippedDuplicates() const { return m_skipped; }
    // The library files whose entries are kept for the next rescan: those the
    // configuration listed at the last one.
    int keptLibraries() const { return int(m_libraries.size()); }
    // How many rescans built the tree whole: one after a single source file
    // changed replaces only that file's entries where it can.
    int wholeBuilds() const { return m_wholeBuilds; }

  private:
    // What a source file looked like when it was read. A file changed within
    // the last moments may change again without its time moving on: such a
    // stamp is not settled and proves nothing.
    struct Stamp
    {
        bool exists = false;
        qint64 size = -1;
        qint64 modified = 0;
        bool settled = false;
        bool operator==(const Stamp&) const = default;
        bool sameFileAs(const Stamp& now) const { return settled && *this == now; }
    };
    // A file the tree is built from: its path as configured and as it stands
    // on disk, resolved once per rescan; the kind tells libraries apart.
    struct Source
    {
        QString configured;
        QString path;
        Stamp stamp;
        LibraryKind kind = LibraryKind::User;
        bool operator==(const Source&) const = default;
    };
    template <class T> struct Cached
    {
        Stamp stamp;
        T value;
    };
    static Stamp stampOf(const QString& path);
    static Source librarySource(const QString& configured, LibraryKind kind);
    std::vector<Source> currentSources() const;
    static constexpr int kNoneChanged = -1;
    static constexpr int kManyChanged = -2;
    int changedSource(const std::vector<Source>& sources) const;
    bool replaceSource(const Source& source, bool generic);
    bool rebuildWhole(std::vector<Source> sources, std::shared_ptr<const EntryTable> effects);
    std::shared_ptr<const EntryTable> genericLibrary(const Source& source);
    const LibraryFile* libraryFile(const Source& source);
    void forgetUnlistedLibraries(const std::vector<Source>& sources);
    void rebuildLocalModels();
    void logSkipped() const;

    void addCategory(const char* key);
    void addEntries(const QString& parentKey, std::shared_ptr<const EntryTable> entries);
    void addLibrary(const Source& source);
    void addLibraryNodes(const QString& path, const LibraryFile& file);
    bool readFixedSources(const Source& generic, std::shared_ptr<const EntryTable> effects);
    QString grandparentKey(const QString& key) const;

    const ConfigDocument& m_config;
    const PlacementDocument& m_document;
    CatalogueModel m_model;
    int m_skipped = 0;

    // Each source as last read, reread only when its file's path, size or
    // modification time changed; a file that could not be read is not kept.
    // A table read again takes the storage of the one it replaces, which
    // nothing else holds by then: the rebuild cleared the tree first.
    std::optional<Cached<std::shared_ptr<EntryTable>>> m_generic;
    // The effects listing of the last whole build: the folder is listed once
    // at every rescan, which costs little and needs no stamp.
    std::shared_ptr<const EntryTable> m_effects;
    QHash<QString, Cached<LibraryFile>> m_libraries;
    // The sources the tree was last built from whole, and whether that build
    // went without a message: only then may a rescan keep all but the local
    // models, since a message must come again at every rebuild.
    std::vector<Source> m_builtFrom;
    bool m_builtClean = false;
    bool m_problems = false;
    bool m_rescanning = false;
    int m_skippedOutsideLocal = 0;
    int m_wholeBuilds = 0;
    int m_effectsLeftOut = 0; // for keys generic.xml lists, at the last whole build
};

} // namespace hx
