// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/catalogue.h"

#include "common/appfolder.h"
#include "common/errors.h"
#include "common/paths.h"
#include "common/prompts.h"
#include "common/statuslog.h"
#include "config/configdocument.h"
#include "document/placementdocument.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace hx {

namespace {
struct Category
{
    const char* key;
    const char* text;
};

// The nodes every rebuild makes, with the parent each hangs under.
struct FixedNode
{
    const char* parent;
    const char* key;
    const char* text;
};

constexpr Category kCategories[] = {
    {"root", QT_TRANSLATE_NOOP("hx::Catalogue", "Objects")},
    {"generic", QT_TRANSLATE_NOOP("hx::Catalogue", "Default library objects")},
    {"effects", QT_TRANSLATE_NOOP("hx::Catalogue", "Effects")},
    {"user", QT_TRANSLATE_NOOP("hx::Catalogue", "User library objects")},
    {"local", QT_TRANSLATE_NOOP("hx::Catalogue", "MDL objects")},
    {"genbuild", QT_TRANSLATE_NOOP("hx::Catalogue", "Generic building")},
    {"misc", QT_TRANSLATE_NOOP("hx::Catalogue", "Misc")},
};

constexpr FixedNode kFixedNodes[] = {
    {"genbuild", "rectangular", QT_TRANSLATE_NOOP("hx::Catalogue", "Rectangular building")},
    {"genbuild", "pyramidal", QT_TRANSLATE_NOOP("hx::Catalogue", "Pyramidal building")},
    {"genbuild", "multisided", QT_TRANSLATE_NOOP("hx::Catalogue", "MultiSided building")},
    {"misc", "fueltrigger", QT_TRANSLATE_NOOP("hx::Catalogue", "Fuel trigger")},
};

QString errorCaption()
{
    return QCoreApplication::translate("hx::Messages", "Halvoret XML error");
}

// The run-time's numbers for these failures, as the error report shows them.
constexpr int kKeyNotUnique = 35602;
constexpr int kInvalidUseOfNull = 94;

// How long ago a file must have changed for its size and time to tell it
// apart from a later change: file systems keep times in ticks of up to two
// seconds.
constexpr qint64 kSettledMs = 2000;

bool oneOf(const QString& key, std::initializer_list<const char*> keys)
{
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == QLatin1String(k); });
}

// The keys every rebuild makes, some of them only after the libraries are in.
bool isFixedKey(std::string_view key)
{
    // Asked for every entry of every library: keys as long as a GUID are
    // told apart at once.
    constexpr std::size_t kLongest = 11;
    if (key.size() > kLongest)
        return false;
    return std::any_of(std::begin(kCategories), std::end(kCategories),
                       [&](const Category& c) { return key == c.key; }) ||
           std::any_of(std::begin(kFixedNodes), std::end(kFixedNodes),
                       [&](const FixedNode& n) { return key == n.key; });
}

bool isFixedKey(const QString& key)
{
    const QByteArray bytes = key.toUtf8();
    return isFixedKey(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// What the model leaves out of every table it places.
const CatalogueModel::Reserved kFixedKeys = [](std::string_view key) { return isFixedKey(key); };

// Keeps the views from seeing each node of a rebuild.
struct RebuildScope
{
    explicit RebuildScope(CatalogueModel& m) : model(m) { model.beginRebuild(); }
    ~RebuildScope() { model.endRebuild(); }
    CatalogueModel& model;
};
} // namespace

Catalogue::Catalogue(const ConfigDocument& config, const PlacementDocument& document)
    : m_config(config), m_document(document)
{
}

void Catalogue::addCategory(const char* key)
{
    for (const Category& c : kCategories)
        if (qstrcmp(c.key, key) == 0)
            m_model.add(c.key == QLatin1String("root") ? QString() : QStringLiteral("root"),
                        QLatin1String(c.key), QCoreApplication::translate("hx::Catalogue", c.text));
}

// A key listed twice (a GUID both in generic.xml and among the local models,
// or a placement file that is also a user library) keeps its first entry. The
// keys of the fixed nodes stay theirs, though some are made after the entries.
void Catalogue::addEntries(const QString& parentKey, std::shared_ptr<const EntryTable> entries)
{
    m_skipped += m_model.addEntries(parentKey, std::move(entries), kFixedKeys).skipped;
}

Catalogue::Stamp Catalogue::stampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    return {true, info.size(), modified, modified < QDateTime::currentMSecsSinceEpoch() - kSettledMs};
}

namespace {
struct ListedKind
{
    const char* element; // of the configuration
    LibraryKind kind;
};
constexpr ListedKind kListedKinds[] = {{"UserLibrary", LibraryKind::User},
                                       {"TarvexLibrary", LibraryKind::Tarvex}};
} // namespace

Catalogue::Source Catalogue::librarySource(const QString& configured, LibraryKind kind)
{
    const QString path = resolvePathCase(configured);
    return {configured, path, stampOf(path), kind};
}

// generic.xml first, then the libraries in the order they are placed.
std::vector<Catalogue::Source> Catalogue::currentSources() const
{
    std::vector<Source> sources;
    const QString generic = AppFolder::file(QStringLiteral("generic.xml"));
    sources.push_back({generic, generic, stampOf(generic)});
    for (const ListedKind& listed : kListedKinds)
        for (const pugi::xml_node& n : m_config.elements(listed.element))
            sources.push_back(librarySource(nodeText(n), listed.kind));
    return sources;
}

bool Catalogue::rescanObjTree()
{
    std::vector<Source> sources = currentSources();
    const QString folder = effectsFolder(m_config);
    const std::shared_ptr<const EntryTable> effects =
        QDir(folder).exists() ? readEffectsFolder(folder) : nullptr;
    // One reset for the views, whichever way the tree is rebuilt.
    RebuildScope scope(m_model);
    if (m_builtClean && effects && m_effects && *effects == *m_effects) {
        const int changed = changedSource(sources);
        if (changed == kNoneChanged) {
            rebuildLocalModels();
            return true;
        }
        if (changed >= 0 && replaceSource(sources[std::size_t(changed)], changed == 0)) {
            m_builtFrom = std::move(sources);
            return true;
        }
    }
    return rebuildWhole(std::move(sources), effects);
}

// The one source whose file changed since the last build, by its place in
// the sources (generic.xml's is 0); kNoneChanged, or kManyChanged when the
// list changed or more than one file did.
int Catalogue::changedSource(const std::vector<Source>& sources) const
{
    if (sources.size() != m_builtFrom.size())
        return kManyChanged;
    int changed = kNoneChanged;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Source& now = sources[i];
        const Source& built = m_builtFrom[i];
        if (now.configured != built.configured || now.path != built.path || now.kind != built.kind)
            return kManyChanged;
        if (built.stamp.sameFileAs(now.stamp))
            continue;
        if (changed != kNoneChanged)
            return kManyChanged;
        changed = int(i);
    }
    return changed;
}

namespace {
// The entries that placing the table leaves out whatever the tree holds.
int skippedWithin(const EntryTable& table)
{
    int skipped = 0;
    for (std::size_t i = 0; i < table.size(); ++i)
        skipped += CatalogueModel::leftOutWithin(table, i, kFixedKeys);
    return skipped;
}
} // namespace

// The entries of one changed source take the place of its last ones, when
// the tree comes out as a whole build gives it: a library had a node and has
// entries still, none of them left out; generic.xml leaves out only what it
// lists twice or reserved, and no effect was left out for its entries; no
// key of theirs meets another source's. Its entries are placed after those
// of every other source, where a whole build places them before: a key they
// share with a later source leaves one of their entries out here, so that a
// clash sends the rescan to the whole build, which reports it. The local
// models are placed again after them, as a whole build does. False, with the
// tree to be built whole, otherwise.
bool Catalogue::replaceSource(const Source& source, bool generic)
{
    const QString parent = generic ? QStringLiteral("generic") : getFileName(source.configured);
    if (generic ? m_effectsLeftOut > 0 : m_model.parentKey(parent) != QLatin1String("user"))
        return false;
    m_model.removeChildren(QStringLiteral("local"));
    m_model.removeChildren(parent);
    std::shared_ptr<const EntryTable> entries;
    if (generic) {
        entries = genericLibrary(source);
    } else if (const LibraryFile* file = libraryFile(source);
               file && file->elementCount > 0 && file->firstProblem.isEmpty()) {
        entries = file->entries;
    }
    if (!entries)
        return false;
    const int leftOut = generic ? skippedWithin(*entries) : 0;
    if (m_model.addEntries(parent, entries, kFixedKeys).skipped != leftOut)
        return false;
    if (generic)
        m_skippedOutsideLocal = leftOut;
    m_skipped = m_skippedOutsideLocal;
    if (m_document.isOpen())
        addEntries(QStringLiteral("local"), localModelEntries(m_document.models()));
    logSkipped();
    return true;
}

bool Catalogue::rebuildWhole(std::vector<Source> sources, std::shared_ptr<const EntryTable> effects)
{
    m_builtClean = false;
    m_problems = false;
    m_model.clear();
    m_skipped = 0;
    addCategory("root");
    if (!readFixedSources(sources.front(), std::move(effects)))
        return false;
    addCategory("user");
    m_rescanning = true;
    for (auto s = sources.begin() + 1; s != sources.end(); ++s)
        addLibrary(*s);
    m_rescanning = false;
    forgetUnlistedLibraries(sources);
    addCategory("local");
    m_skippedOutsideLocal = m_skipped;
    if (m_document.isOpen())
        addEntries(QStringLiteral("local"), localModelEntries(m_document.models()));
    const int skippedLocal = m_skipped - m_skippedOutsideLocal;
    addCategory("genbuild");
    addCategory("misc");
    for (const FixedNode& n : kFixedNodes)
        m_model.add(QLatin1String(n.parent), QLatin1String(n.key),
                    QCoreApplication::translate("hx::Catalogue", n.text));
    m_skippedOutsideLocal = m_skipped - skippedLocal;
    logSkipped();
    m_builtFrom = std::move(sources);
    m_builtClean = !m_problems;
    ++m_wholeBuilds;
    return true;
}

// Nothing but the open file changed: its local models replace the last ones,
// within the rescan's one reset, as after a whole rebuild.
void Catalogue::rebuildLocalModels()
{
    m_model.removeChildren(QStringLiteral("local"));
    m_skipped = m_skippedOutsideLocal;
    if (m_document.isOpen())
        addEntries(QStringLiteral("local"), localModelEntries(m_document.models()));
    logSkipped();
}

void Catalogue::logSkipped() const
{
    if (m_skipped > 0)
        logStatus(QCoreApplication::translate("hx::Catalogue",
                                              "%1 catalogue entries left out: their keys are listed already")
                      .arg(m_skipped));
}

std::shared_ptr<const EntryTable> Catalogue::genericLibrary(const Source& source)
{
    if (!m_generic || !m_generic->stamp.sameFileAs(source.stamp) || !m_generic->value) {
        std::shared_ptr<EntryTable> last = m_generic ? std::move(m_generic->value) : nullptr;
        m_generic = Cached<std::shared_ptr<EntryTable>>{source.stamp,
                                                        readGenericLibrary(source.path, std::move(last))};
    }
    return m_generic->value;
}

namespace {
QString libraryKey(LibraryKind kind, const QString& path)
{
    return QString::number(int(kind)) + QLatin1Char(':') + path;
}
} // namespace

const LibraryFile* Catalogue::libraryFile(const Source& source)
{
    const QString key = libraryKey(source.kind, source.path);
    auto it = m_libraries.find(key);
    if (it == m_libraries.end() || !it->stamp.sameFileAs(source.stamp)) {
        std::shared_ptr<EntryTable> last = it != m_libraries.end() ? std::move(it->value.entries) : nullptr;
        std::optional<LibraryFile> file = readLibraryFile(source.path, source.kind, std::move(last));
        if (!file) {
            m_libraries.remove(key);
            return nullptr;
        }
        it = m_libraries.insert(key, {source.stamp, std::move(*file)});
    }
    return &it->value;
}

// A library taken off the list is not kept: its entries would stay in memory
// for as long as the editor runs.
void Catalogue::forgetUnlistedLibraries(const std::vector<Source>& sources)
{
    QSet<QString> listed;
    for (auto s = sources.begin() + 1; s != sources.end(); ++s)
        listed.insert(libraryKey(s->kind, s->path));
    m_libraries.removeIf([&](const auto& cached) { return !listed.contains(cached.key()); });
}

bool Catalogue::readFixedSources(const Source& genericSource, std::shared_ptr<const EntryTable> effects)
{
    addCategory("generic");
    std::shared_ptr<const EntryTable> generic = genericLibrary(genericSource);
    if (!generic) {
        prompts().message(Message::error(
            QCoreApplication::translate("hx::Catalogue", "Failed to load generic.xml file"), errorCaption()));
        endProgram(1);
        return false;
    }
    addEntries(QStringLiteral("generic"), std::move(generic));
    if (!effects) {
        prompts().message(
            Message::error(QCoreApplication::translate(
                               "hx::Catalogue", "FS path not found, please check your config.xml file"),
                           errorCaption()));
        endProgram(1);
        return false;
    }
    addCategory("effects");
    m_effects = std::move(effects);
    const int before = m_skipped;
    addEntries(QStringLiteral("effects"), m_effects);
    m_effectsLeftOut = m_skipped - before;
    return true;
}

void Catalogue::addNewUserLibrary(const QString& path)
{
    addLibrary(librarySource(path, LibraryKind::User));
}

void Catalogue::addNewTarvexLibrary(const QString& path)
{
    addLibrary(librarySource(path, LibraryKind::Tarvex));
}

void Catalogue::addLibrary(const Source& source)
{
    // Nodes added outside a rebuild are not the sources' own: the next
    // rescan builds the tree whole again.
    if (!m_rescanning)
        m_builtClean = false;
    const LibraryFile* file = libraryFile(source);
    if (!file) {
        m_problems = true;
        prompts().message(Message::error(
            QCoreApplication::translate("hx::Catalogue", "Please select a valid user library file"),
            errorCaption()));
        return;
    }
    if (file->elementCount == 0)
        return;
    // Reported, and the rest of the catalogue still built: a library added
    // twice must not end the program at every rebuild.
    if (!runTrapped(
            QStringLiteral("addNewUserLibrary"), QStringLiteral("frmObjTree"),
            [&] { addLibraryNodes(source.configured, *file); }, AfterReport::Continue))
        m_problems = true;
}

void Catalogue::addLibraryNodes(const QString& path, const LibraryFile& file)
{
    const QString fileKey = getFileName(path);
    if (isFixedKey(fileKey) || !m_model.add(QStringLiteral("user"), fileKey, fileKey))
        throw HxError(
            kKeyNotUnique,
            QCoreApplication::translate("hx::Catalogue", "Key is not unique in collection: %1").arg(fileKey));
    const CatalogueModel::Placed placed = m_model.addEntries(fileKey, file.entries, kFixedKeys);
    if (placed.skipped > 0)
        throw HxError(kKeyNotUnique,
                      QCoreApplication::translate("hx::Catalogue", "Key is not unique in collection: %1")
                          .arg(placed.firstSkipped));
    if (!file.firstProblem.isEmpty())
        throw HxError(
            kInvalidUseOfNull,
            QCoreApplication::translate("hx::Catalogue", "Invalid use of Null: %1").arg(file.firstProblem));
}

bool Catalogue::addLocalModel(const QString& guid, const QString& sourceFile)
{
    return !isFixedKey(guid) && m_model.add(QStringLiteral("local"), guid, getFileName(sourceFile));
}

QString Catalogue::getObjectName(const QString& key) const
{
    return m_model.contains(key) ? m_model.text(key) : QStringLiteral("!unknown!");
}

QString Catalogue::grandparentKey(const QString& key) const
{
    return m_model.parentKey(m_model.parentKey(key));
}

bool Catalogue::isLibraryObject(const QString& key) const
{
    return oneOf(m_model.parentKey(key), {"generic", "local"}) ||
           grandparentKey(key) == QLatin1String("user");
}

bool Catalogue::isEffect(const QString& key) const
{
    return m_model.parentKey(key) == QLatin1String("effects");
}

bool Catalogue::isGenBuild(const QString& key) const
{
    return m_model.parentKey(key) == QLatin1String("genbuild");
}

bool Catalogue::isMisc(const QString& key) const
{
    return m_model.parentKey(key) == QLatin1String("misc");
}

bool Catalogue::isLocalModel(const QString& key) const
{
    return m_model.parentKey(key) == QLatin1String("local");
}

bool Catalogue::isPlaceable(const QString& key) const
{
    if (m_model.parentKey(key).isEmpty())
        return false;
    return oneOf(m_model.parentKey(key), {"generic", "effects", "local"}) ||
           grandparentKey(key) == QLatin1String("user") ||
           oneOf(key, {"rectangular", "pyramidal", "multisided"});
}

} // namespace hx
