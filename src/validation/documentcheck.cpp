// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/documentcheck.h"

#include "catalogue/catalogue.h"
#include "common/earthdistance.h"
#include "common/numbertext.h"
#include "common/paths.h"
#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "document/placementlistmodel.h"
#include "document/savedformlines.h"
#include "properties/propertyschema.h"
#include "validation/guidtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace hx {

namespace {
enum class Range {
    Any,          // any number
    Between,      // min to max, both included
    Positive,     // greater than 0
    AtLeast,      // min or more
    TextureTable, // the texture ID range the property editor offers
};

// Values the later checks of an object use again.
enum class Keep { None, Lat, Lon, Heading };

struct NumberRule
{
    const char* attribute;
    Range range;
    double min = 0;
    double max = 0;
    bool whole = false;
    Keep keep = Keep::None;
};

// What the compiler needs of one element and which of its attributes are numbers.
struct ElementRules
{
    const char* element;
    std::initializer_list<const char*> required;
    std::initializer_list<NumberRule> numbers;
    bool textureRepeats = false; // its textureIndex... attributes are numbers
};

// Headings run to -360 as pitch and bank do: files of newer tools write
// -0.000055 for north, and the compiler takes it.
const ElementRules kSceneryObject = {"SceneryObject",
                                     {"lat", "lon", "alt"},
                                     {{"lat", Range::Between, -90, 90, false, Keep::Lat},
                                      {"lon", Range::Between, -180, 180, false, Keep::Lon},
                                      {"pitch", Range::Between, -360, 360},
                                      {"bank", Range::Between, -360, 360},
                                      {"heading", Range::Between, -360, 360, false, Keep::Heading}}};

const ElementRules kKindRules[] = {
    {"LibraryObject", {"name"}, {{"scale", Range::Positive}}},
    {"Effect", {"effectName"}, {}},
    {"GenericBuilding",
     {},
     {{"scale", Range::Positive},
      {"bottomTexture", Range::TextureTable, 0, 0, true},
      {"windowTexture", Range::TextureTable, 0, 0, true},
      {"topTexture", Range::TextureTable, 0, 0, true},
      {"roofTexture", Range::TextureTable, 0, 0, true}}},
};

// Layer heights may be 0 (no such layer); the footprint may not.
const ElementRules kBuildingRules[] = {
    {"RectangularBuilding",
     {"roofType", "sizeX", "sizeZ", "sizeBottomY", "sizeWindowY", "sizeTopY"},
     {{"sizeX", Range::Positive},
      {"sizeZ", Range::Positive},
      {"sizeBottomY", Range::AtLeast, 0},
      {"sizeWindowY", Range::AtLeast, 0},
      {"sizeTopY", Range::AtLeast, 0},
      {"sizeRoofY", Range::AtLeast, 0},
      {"gableTexture", Range::TextureTable, 0, 0, true},
      {"faceTexture", Range::TextureTable, 0, 0, true}},
     true},
    {"PyramidalBuilding",
     {"sizeX", "sizeZ", "sizeBottomY", "sizeWindowY", "sizeTopX", "sizeTopY", "sizeTopZ"},
     {{"sizeX", Range::Positive},
      {"sizeZ", Range::Positive},
      {"sizeBottomY", Range::AtLeast, 0},
      {"sizeWindowY", Range::AtLeast, 0},
      {"sizeTopX", Range::Positive},
      {"sizeTopY", Range::AtLeast, 0},
      {"sizeTopZ", Range::Positive}},
     true},
    {"MultiSidedBuilding",
     {"buildingSides", "sizeX", "sizeZ", "sizeBottomY", "sizeWindowY", "sizeTopY", "sizeRoofY"},
     {{"buildingSides", Range::AtLeast, 3, 0, true},
      {"sizeX", Range::Positive},
      {"sizeZ", Range::Positive},
      {"sizeBottomY", Range::AtLeast, 0},
      {"sizeWindowY", Range::AtLeast, 0},
      {"sizeTopY", Range::AtLeast, 0},
      {"sizeRoofY", Range::AtLeast, 0}},
     true},
};

const ElementRules kTriggerRules[] = {
    {"Fuel", {"type", "availability"}, {}},
    {"Vertex", {"biasX", "biasZ"}, {{"biasX", Range::Any}, {"biasZ", Range::Any}}},
};

const ElementRules kModelData = {"ModelData", {"name", "sourceFile"}, {}};

constexpr double kFarKilometres = 50;

// Names are mostly told apart by their first letter: that saves a call per
// comparison on every attribute of every object.
bool sameName(const char* a, const char* b)
{
    return a[0] == b[0] && std::strcmp(a, b) == 0;
}

// The same text, compared here rather than by a call: attribute names are a
// few letters long.
bool sameText(const char* a, const char* b)
{
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

struct TextureRange
{
    int min;
    int max;
};

// The texture ID ranges the property editor offers, looked up once.
TextureRange textureRange(const char* attribute)
{
    static const auto ranges = [] {
        std::vector<std::pair<std::string, TextureRange>> all;
        for (const char* name :
             {"bottomTexture", "windowTexture", "topTexture", "roofTexture", "gableTexture", "faceTexture"}) {
            const PropertySchema& schema = propertySchema(QLatin1String(name));
            all.push_back({name, {schema.min, schema.max}});
        }
        return all;
    }();
    for (const auto& [name, range] : ranges) {
        if (sameName(name.c_str(), attribute))
            return range;
    }
    return {0, 0};
}

// A hash of a name up to its end, one shift and one xor a letter: attribute
// names are short, and a table of a few dozen of them needs no better.
std::uint32_t nameHash(const char* name)
{
    std::uint32_t h = 0;
    for (; *name; ++name)
        h = (h << 5 | h >> 27) ^ std::uint8_t(*name);
    return h ^ h >> 11;
}

// What each attribute name means to one element's rules, found by one pass
// over the name rather than a comparison with every rule: its place among
// the attributes a check takes from the element (the required ones, then
// one more the later checks need), and the first number rule that takes it.
class RuleIndex
{
  public:
    struct Meaning
    {
        int place = -1;
        const NumberRule* number = nullptr;
    };
    static constexpr std::size_t kMaxPlaces = 8;

    RuleIndex(const ElementRules& rules, std::size_t id, const char* kept = nullptr) : rules(rules), id(id)
    {
        Q_ASSERT(rules.required.size() < kMaxPlaces);
        int place = 0;
        for (const char* required : rules.required)
            slotFor(required).meaning.place = place++;
        if (kept) {
            Meaning& m = slotFor(kept).meaning;
            if (m.place < 0)
                m.place = place;
            keptPlace = std::size_t(m.place);
        }
        for (const NumberRule& rule : rules.numbers) {
            Meaning& m = slotFor(rule.attribute).meaning;
            if (!m.number)
                m.number = &rule;
        }
    }

    const Meaning* find(const char* name) const
    {
        const std::uint32_t h = nameHash(name);
        for (std::size_t i = h % kSlots;; i = (i + 1) % kSlots) {
            const Slot& slot = m_slots[i];
            if (!slot.name)
                return nullptr;
            if (slot.hash == h && std::strcmp(slot.name, name) == 0)
                return &slot.meaning;
        }
    }

    std::size_t placeOf(const char* name) const
    {
        const Meaning* meaning = find(name);
        Q_ASSERT(meaning && meaning->place >= 0);
        return std::size_t(meaning->place);
    }

    const ElementRules& rules;
    std::size_t id;                       // among every table's indexes, from 0
    std::optional<std::size_t> keptPlace; // of the name given to keep

  private:
    // Far more slots than any element has rules, so that a probe ends soon.
    static constexpr std::size_t kSlots = 64;
    struct Slot
    {
        const char* name = nullptr;
        std::uint32_t hash = 0;
        Meaning meaning;
    };

    Slot& slotFor(const char* name)
    {
        const std::uint32_t h = nameHash(name);
        for (std::size_t i = h % kSlots;; i = (i + 1) % kSlots) {
            Slot& slot = m_slots[i];
            if (!slot.name)
                slot = {name, h, {}};
            if (slot.hash == h && std::strcmp(slot.name, name) == 0)
                return slot;
        }
    }

    std::array<Slot, kSlots> m_slots;
};

// The first attribute of each name the rules take from an element, by its
// place; null for the missing ones. Held as the library's own pointers: an
// empty handle is made by a call into the library, eight of them for every
// element checked.
class FoundAttributes
{
  public:
    bool has(std::size_t place) const { return m_found[place] != nullptr; }
    void set(std::size_t place, const pugi::xml_attribute& a) { m_found[place] = a.internal_object(); }
    pugi::xml_attribute operator[](std::size_t place) const { return pugi::xml_attribute(m_found[place]); }

  private:
    std::array<pugi::xml_attribute_struct*, RuleIndex::kMaxPlaces> m_found{};
};

// Every table of rules with its index, made once.
struct RuleTables
{
    RuleIndex sceneryObject{kSceneryObject, 0};
    std::size_t altitude = sceneryObject.placeOf("alt");
    RuleIndex modelData{kModelData, 1};
    // An effect's name tells placements apart, whatever the kind.
    std::vector<RuleIndex> kinds = indexed(kKindRules, 2, "effectName");
    std::vector<RuleIndex> buildings = indexed(kBuildingRules, 2 + std::size(kKindRules));
    std::vector<RuleIndex> triggers =
        indexed(kTriggerRules, 2 + std::size(kKindRules) + std::size(kBuildingRules));
    static constexpr std::size_t kIndexes =
        2 + std::size(kKindRules) + std::size(kBuildingRules) + std::size(kTriggerRules);

    template <std::size_t N>
    static std::vector<RuleIndex> indexed(const ElementRules (&table)[N], std::size_t firstId,
                                          const char* kept = nullptr)
    {
        std::vector<RuleIndex> all;
        all.reserve(N);
        for (const ElementRules& rules : table)
            all.emplace_back(rules, firstId++, kept);
        return all;
    }
};

const RuleTables& ruleTables()
{
    static const RuleTables tables;
    return tables;
}

const RuleIndex* rulesFor(const std::vector<RuleIndex>& table, const char* element)
{
    for (const RuleIndex& r : table) {
        if (sameName(r.rules.element, element))
            return &r;
    }
    return nullptr;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

enum class Need { Form, Value };

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A decimal number and nothing else: optional sign, digits with an optional
// "." part, an optional exponent. "52,3" and "12abc" are not numbers here,
// although a reader of leading numbers would take 52 and 12 from them. With
// Need::Form only the form is checked and the value is 0.
std::optional<double> wholeTextNumber(std::string_view s, bool wholeOnly, Need need = Need::Value)
{
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    std::size_t i = !s.empty() && s.front() == '-' ? 1 : 0;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++digits;
    if (!wholeOnly && i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (!wholeOnly && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t expStart = j;
        while (j < s.size() && isDigit(s[j]))
            ++j;
        if (j == expStart)
            return std::nullopt;
        i = j;
    }
    if (i != s.size())
        return std::nullopt;
    if (need == Need::Form)
        return 0.0;
    double value = 0;
    if (std::from_chars(s.data(), s.data() + s.size(), value).ec != std::errc())
        return std::nullopt;
    return value;
}

// The form nearly every number in a file has, read in one pass over the
// attribute's own text: blanks, a sign, at most 15 digits with or without a
// point, blanks. Both the digits and the power of ten are exact as doubles,
// so their quotient is the correctly rounded value, the one from_chars gives.
// False for any other text, which wholeTextNumber then decides on.
bool plainDecimal(const char* s, bool wholeOnly, double& value)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMaxDigits = 15;
    while (isBlank(*s))
        ++s;
    if (*s == '+')
        ++s;
    const bool negative = *s == '-';
    if (negative)
        ++s;
    std::uint64_t digits = 0;
    int count = 0, fraction = -1; // digits after the point; -1 for no point
    for (;; ++s) {
        if (isDigit(*s)) {
            if (++count > kMaxDigits)
                return false;
            digits = digits * 10 + std::uint64_t(*s - '0');
            fraction += fraction >= 0;
        } else if (*s == '.' && fraction < 0 && !wholeOnly) {
            fraction = 0;
        } else {
            break;
        }
    }
    while (isBlank(*s))
        ++s;
    if (*s || count == 0)
        return false;
    const double magnitude = double(digits) / kPowersOfTen[std::max(fraction, 0)];
    value = negative ? -magnitude : magnitude;
    return true;
}

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString number(double v)
{
    return formatNumber(v);
}

std::string lowered(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Where an object stands, for the duplicate and distance checks.
// Same text without regard to case, for effect names.
bool sameTextAnyCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A double's bits for hashing, 0 and -0 alike as == takes them.
std::uint64_t bitsOf(double v)
{
    if (v == 0)
        v = 0;
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// splitmix64's finaliser: every bit of the input moves every bit of the output.
std::uint64_t mixed(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15u;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
    return x ^ (x >> 31);
}

// What an object places, told apart without copying any text: the kind
// element's name and a GUID, or else an effect or building name in the file.
struct PlacedKey
{
    const char* kind = "";
    std::optional<Guid> guid;
    std::string_view detail;

    bool operator==(const PlacedKey& o) const
    {
        return std::strcmp(kind, o.kind) == 0 && guid == o.guid && sameTextAnyCase(detail, o.detail);
    }
    std::size_t hash() const
    {
        // The kinds differ in their first letters; == tells the rest.
        std::size_t h = std::uint8_t(kind[0]) | (kind[0] ? std::size_t(std::uint8_t(kind[1])) << 8 : 0);
        if (guid)
            h ^= GuidHash()(*guid);
        return h ^ detail.size() * 0x9e3779b9u;
    }
};

struct Placement
{
    pugi::xml_node object;
    int index;
    double lat;
    double lon;
    double heading;
    PlacedKey key;

    bool samePlaceAs(const Placement& o) const
    {
        return lat == o.lat && lon == o.lon && heading == o.heading && key == o.key;
    }
    std::size_t hash() const
    {
        return mixed(bitsOf(lat) ^ mixed(bitsOf(lon) ^ mixed(bitsOf(heading) ^ key.hash())));
    }
};

class DocumentCheck
{
  public:
    DocumentCheck(const PlacementDocument& document, const CheckSources& sources)
        : m_document(document), m_sources(sources), m_rules(ruleTables()),
          m_root(document.xml().document_element()),
          m_startLines(document.xml(), document.objects(), document.models())
    {
    }

    std::vector<Problem> run()
    {
        checkObjects();
        const std::vector<pugi::xml_node>& models = m_document.models();
        for (const pugi::xml_node& model : models)
            declareModel(model);
        checkLibraryObjects();
        for (std::size_t i = 0; i < models.size(); ++i)
            checkModel(models[i], int(i));
        checkDuplicates();
        checkDistances();
        placeOnLines();
        std::stable_sort(m_problems.begin(), m_problems.end(),
                         [](const Problem& a, const Problem& b) { return a.line < b.line; });
        return std::move(m_problems);
    }

  private:
    // The subject of the problems being found: an object or a model declaration.
    // Names the attribute the problems added meanwhile are about.
    struct AttributeAtFault
    {
        const char*& current;
        AttributeAtFault(const char*& slot, const char* name) : current(slot) { current = name; }
        ~AttributeAtFault() { current = ""; }
    };
    const char* m_attribute = "";

    struct Subject
    {
        pugi::xml_node top;
        int objectIndex = -1;
        int modelIndex = -1; // among the ModelData, for a model declaration
        QString name;
        QString modelKey;
    };

    // The objects from the document's index, each once its end tag has come
    // in file order: one inside another is checked first, as a walk over the
    // file meets them.
    void checkObjects()
    {
        const std::vector<pugi::xml_node>& objects = m_document.objects();
        m_placements.reserve(objects.size());
        m_libraryObjects.reserve(objects.size());
        std::vector<int> open; // objects whose end tag is still to come
        const auto closeUntil = [&](const pugi::xml_node& next) {
            while (!open.empty() && !holds(objects[std::size_t(open.back())], next)) {
                checkObject(open.back(), objects[std::size_t(open.back())]);
                open.pop_back();
            }
        };
        for (std::size_t i = 0; i < objects.size(); ++i) {
            closeUntil(objects[i]);
            open.push_back(int(i));
        }
        closeUntil(pugi::xml_node());
    }

    // Objects stand below the root, so the walk up ends there.
    bool holds(const pugi::xml_node& outer, const pugi::xml_node& inner) const
    {
        for (pugi::xml_node n = inner.parent(); n && n != m_root; n = n.parent()) {
            if (n == outer)
                return true;
        }
        return false;
    }

    // The lines of the saved form, told only when there is a problem to place:
    // a file without problems costs no walk over its lines. Each problem's
    // object has its start line told when the problem is found (see add()).
    void placeOnLines()
    {
        for (std::size_t k = 0; k < m_problems.size(); ++k) {
            Problem& p = m_problems[k];
            const Subject& at = m_problemSubjects[k];
            const int top = startLine(at);
            p.line = top > 0 ? lineWithin(at.top, top, p.element) : 0;
        }
    }

    int startLine(const Subject& at)
    {
        return at.objectIndex >= 0 ? m_startLines.objectLine(at.objectIndex)
                                   : m_startLines.modelLine(at.modelIndex);
    }

    // Whether a library of the catalogue holds the GUID, asked once per GUID.
    // The text as placed is looked up first, as the catalogue keys it: files
    // name objects as their libraries do, so the whole catalogue is read only
    // for a GUID written in another form (or held by none).
    bool catalogueHolds(const Guid& guid, const char* placedText)
    {
        const auto [known, isNew] = m_held.try_emplace(guid, false);
        if (isNew)
            known->second = m_sources.catalogue->isLibraryObject(QString::fromUtf8(placedText)) ||
                            everyLibraryGuid().count(guid) > 0;
        return known->second;
    }

    const std::unordered_set<Guid, GuidHash>& everyLibraryGuid()
    {
        if (m_libraryGuidsRead)
            return m_libraryGuids;
        m_libraryGuidsRead = true;
        const CatalogueModel& tree = m_sources.catalogue->model();
        const auto addLibraryKeys = [&](const QString& parent) {
            for (const QString& key : tree.childKeys(parent)) {
                if (const auto g = parseGuid(key.toUtf8().constData()))
                    m_libraryGuids.insert(*g);
            }
        };
        addLibraryKeys(QStringLiteral("generic"));
        addLibraryKeys(QStringLiteral("local"));
        for (const QString& file : tree.childKeys(QStringLiteral("user")))
            addLibraryKeys(file);
        return m_libraryGuids;
    }

    // Whether the effects folder holds the effect, with or without ".fx" and
    // in any case; asked once per name as the file writes it, the exact key
    // first.
    bool effectsHold(std::string_view name)
    {
        const auto [known, isNew] = m_effectHeld.try_emplace(name, false);
        if (!isNew)
            return known->second;
        const QString key = QString::fromUtf8(name.data(), qsizetype(name.size()));
        const Catalogue& catalogue = *m_sources.catalogue;
        if (catalogue.isEffect(key) || catalogue.isEffect(key + QLatin1String(".fx")))
            return known->second = true;
        if (m_effectNames.empty()) {
            for (const QString& effect : catalogue.model().childKeys(QStringLiteral("effects")))
                m_effectNames.insert(lowered(effect.toStdString()));
        }
        const std::string anyCase = lowered(name);
        return known->second = m_effectNames.count(anyCase) > 0 || m_effectNames.count(anyCase + ".fx") > 0;
    }

    void declareModel(const pugi::xml_node& model)
    {
        if (const auto g = parseGuid(model.attribute("name").value()))
            m_declaredModels.emplace(*g, false);
    }

    void checkObject(int index, const pugi::xml_node& object)
    {
        m_subject = {object, index, -1, QString(), QString()};
        m_numbers = {};
        checkAltitude(object, checkElement(object, m_rules.sceneryObject)[m_rules.altitude]);
        const pugi::xml_node kind = kindElement(object);
        const char* kindName = kind.name();
        FoundAttributes kindAttributes;
        // Known for the kinds with rules, found or not; asked of the others.
        std::optional<pugi::xml_attribute> effectName;
        if (const RuleIndex* rules = rulesFor(m_rules.kinds, kindName)) {
            kindAttributes = checkElement(kind, *rules);
            effectName = kindAttributes[*rules->keptPlace];
        }
        // Both kinds require their one attribute, so it is the first found.
        if (sameName(kindName, "LibraryObject")) {
            checkLibraryObject(kind, kindAttributes[0]);
        } else if (sameName(kindName, "Effect")) {
            checkEffect(kind, kindAttributes[0]);
        } else if (sameName(kindName, "Trigger")) {
            for (pugi::xml_node c = kind.first_child(); c; c = c.next_sibling()) {
                if (const RuleIndex* rules = rulesFor(m_rules.triggers, c.name()))
                    checkElement(c, *rules);
            }
        } else if (sameName(kindName, "GenericBuilding")) {
            const pugi::xml_node building =
                kind.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
            if (const RuleIndex* rules = rulesFor(m_rules.buildings, building.name()))
                checkElement(building, *rules);
        }
        notePlacement(index, object, kind, effectName);
    }

    void checkModel(const pugi::xml_node& model, int modelIndex)
    {
        m_subject = {model, -1, modelIndex, getFileName(text(model.attribute("sourceFile").value())),
                     text(model.attribute("name").value())};
        checkElement(model, m_rules.modelData);
        const pugi::xml_attribute source = model.attribute("sourceFile");
        if (source && !modelFileExists(text(source.value())))
            add(CheckId::MissingModelFile, model,
                translated(QT_TRANSLATE_NOOP(
                               "hx::Validation",
                               "The model file %1 does not exist: restore it there, or remove this local "
                               "model and add it again from where it is now."))
                    .arg(text(source.value())));
        const pugi::xml_attribute name = model.attribute("name");
        const std::optional<Guid> guid = name ? checkGuid(model, name.value()) : std::nullopt;
        if (!guid)
            return;
        const auto declared = m_declaredModels.find(*guid);
        if (declared != m_declaredModels.end() && !declared->second)
            add(CheckId::UnusedModel, model,
                translated(QT_TRANSLATE_NOOP(
                               "hx::Validation",
                               "No object uses the local model %1: place it, or remove the declaration."))
                    .arg(m_subject.name));
    }

    // Asked of the file system once per path the file names.
    bool modelFileExists(const QString& path)
    {
        const auto known = m_modelFiles.constFind(path);
        if (known != m_modelFiles.cend())
            return *known;
        bool exists = false;
        if (!path.trimmed().isEmpty()) {
            QString full = QDir::fromNativeSeparators(path);
            if (QFileInfo(full).isRelative() && !m_sources.placementFolder.isEmpty())
                full = QDir(m_sources.placementFolder).filePath(full);
            exists = QFileInfo(resolvePathCase(full)).isFile();
        }
        m_modelFiles.insert(path, exists);
        return exists;
    }

    FoundAttributes checkElement(const pugi::xml_node& element, const RuleIndex& index)
    {
        const ElementRules& rules = index.rules;
        FoundAttributes found;
        std::array<NameGuess, kGuessedPositions>& guesses = m_guesses[index.id];
        std::size_t position = 0;
        // The attributes one by one rather than through the library's
        // iterator: two calls into it for each instead of four. A null
        // attribute has the empty name, which a read one never has.
        for (pugi::xml_attribute a = element.first_attribute();; a = a.next_attribute(), ++position) {
            const char* name = a.name();
            if (!*name && !a)
                break;
            const RuleIndex::Meaning meaning = meaningOf(index, guesses, position, name);
            if (meaning.place >= 0 && !found.has(std::size_t(meaning.place)))
                found.set(std::size_t(meaning.place), a);
            if (meaning.number)
                checkNumber(element, name, a.value(), *meaning.number);
        }
        std::size_t place = 0;
        for (const char* required : rules.required) {
            if (!found.has(place++))
                add(CheckId::MissingAttribute, element,
                    translated(QT_TRANSLATE_NOOP("hx::Validation",
                                                 "%1 has no %2 attribute, which the compiler needs: add it."))
                        .arg(text(element.name()), text(required)));
        }
        return found;
    }

    // The name an element's attribute at one position had last time, and what
    // it meant: the elements of a file mostly write the same attributes in
    // the same order, so one comparison with the guess mostly stands for the
    // hash and look-up of the name.
    struct NameGuess
    {
        const char* name = nullptr; // into the document, which does not change meanwhile
        RuleIndex::Meaning meaning;
    };
    static constexpr std::size_t kGuessedPositions = 24;

    // What the name at `position` means to the rules: its place and the number
    // rule that takes it, a textureIndex... attribute's own where the element
    // has those; nothing for a name the rules do not know.
    static RuleIndex::Meaning meaningOf(const RuleIndex& index,
                                        std::array<NameGuess, kGuessedPositions>& guesses,
                                        std::size_t position, const char* name)
    {
        NameGuess* guess = position < kGuessedPositions ? &guesses[position] : nullptr;
        if (guess && guess->name && sameText(guess->name, name))
            return guess->meaning;
        static const NumberRule repeat{"", Range::Any};
        RuleIndex::Meaning meaning;
        if (const RuleIndex::Meaning* known = index.find(name))
            meaning = *known;
        else if (index.rules.textureRepeats && std::strncmp(name, "textureIndex", 12) == 0)
            meaning.number = &repeat;
        if (guess)
            *guess = {name, meaning};
        return meaning;
    }

    void checkNumber(const pugi::xml_node& element, const char* name, const char* valueText,
                     const NumberRule& rule)
    {
        const AttributeAtFault atFault(m_attribute, name);
        double plain = 0;
        const std::optional<double> value =
            plainDecimal(valueText, rule.whole, plain)
                ? std::optional<double>(plain)
                : wholeTextNumber(trimmedBlanks(valueText), rule.whole,
                                  rule.range == Range::Any && rule.keep == Keep::None ? Need::Form
                                                                                      : Need::Value);
        if (!value) {
            add(CheckId::NotANumber, element,
                rule.whole
                    ? translated(
                          QT_TRANSLATE_NOOP("hx::Validation",
                                            "%1 \"%2\" is not a whole number: write it with digits only."))
                          .arg(text(name), text(valueText))
                    : translated(QT_TRANSLATE_NOOP(
                                     "hx::Validation",
                                     "%1 \"%2\" is not a number: write it with digits and \".\" as the "
                                     "decimal point."))
                          .arg(text(name), text(valueText)));
            return;
        }
        const double v = *value;
        switch (rule.keep) {
        case Keep::None:
            break;
        case Keep::Lat:
            m_numbers.lat = v;
            break;
        case Keep::Lon:
            m_numbers.lon = v;
            break;
        case Keep::Heading:
            m_numbers.heading = v;
            break;
        }
        switch (rule.range) {
        case Range::Any:
            return;
        case Range::Between:
            if (v < rule.min || v > rule.max)
                add(CheckId::OutOfRange, element,
                    translated(QT_TRANSLATE_NOOP("hx::Validation",
                                                 "%1 is %2, outside %3 to %4: enter a value from %3 to %4."))
                        .arg(text(name), number(v), onceWritten(rule.min), onceWritten(rule.max)));
            return;
        case Range::Positive:
            if (!(v > 0))
                add(CheckId::OutOfRange, element,
                    translated(QT_TRANSLATE_NOOP("hx::Validation", "%1 is %2: enter a value greater than 0."))
                        .arg(text(name), number(v)));
            return;
        case Range::AtLeast:
            if (v < rule.min)
                add(CheckId::OutOfRange, element,
                    translated(QT_TRANSLATE_NOOP("hx::Validation", "%1 is %2: enter %3 or more."))
                        .arg(text(name), number(v), onceWritten(rule.min)));
            return;
        case Range::TextureTable: {
            const TextureRange range = textureRange(name);
            if (v < range.min || v > range.max)
                add(CheckId::TextureOutsideTable, element,
                    translated(QT_TRANSLATE_NOOP(
                                   "hx::Validation",
                                   "%1 is %2, not in the texture tables: enter a texture ID from %3 to %4."))
                        .arg(text(name), number(v))
                        .arg(range.min)
                        .arg(range.max));
            return;
        }
        }
    }

    void checkAltitude(const pugi::xml_node& object, const pugi::xml_attribute& alt)
    {
        if (!alt)
            return;
        const AttributeAtFault atFault(m_attribute, alt.name());
        std::string_view s = trimmedBlanks(alt.value());
        if (!s.empty() && (s.back() == 'M' || s.back() == 'F'))
            s.remove_suffix(1);
        if (!wholeTextNumber(s, false, Need::Form))
            add(CheckId::BadAltitude, object,
                translated(QT_TRANSLATE_NOOP(
                               "hx::Validation",
                               "alt \"%1\" is neither a number nor a number followed by M (metres) or F "
                               "(feet): write it like 12.5M or 40F."))
                    .arg(text(alt.value())));
    }

    // The GUID the text names; nothing, after the problem, when it names none.
    std::optional<Guid> checkGuid(const pugi::xml_node& element, const char* value)
    {
        if (std::optional<Guid> g = parseGuid(value))
            return g;
        add(CheckId::BadGuid, element,
            translated(QT_TRANSLATE_NOOP(
                           "hx::Validation",
                           "The GUID \"%1\" is not 32 hex digits: copy it again from its library (braces and "
                           "dashes may stay)."))
                .arg(text(value)));
        return std::nullopt;
    }

    // Decided once the whole file is read: a model may be declared after the
    // objects that place it.
    void checkLibraryObject(const pugi::xml_node& library, const pugi::xml_attribute& name)
    {
        if (!name)
            return;
        m_numbers.guid = checkGuid(library, name.value());
        if (m_numbers.guid)
            m_libraryObjects.push_back(
                {m_subject.top, m_subject.objectIndex, library, name.value(), *m_numbers.guid});
    }

    void checkLibraryObjects()
    {
        for (LibraryUse& use : m_libraryObjects) {
            const auto declared = m_declaredModels.find(use.guid);
            if (declared != m_declaredModels.end()) {
                declared->second = true;
                continue;
            }
            if (!m_sources.catalogue || catalogueHolds(use.guid, use.name))
                continue;
            m_subject = {use.object, use.index, -1, QString(), QString()};
            add(CheckId::UnknownLibraryObject, use.element,
                translated(
                    QT_TRANSLATE_NOOP(
                        "hx::Validation",
                        "No library in the catalogue holds the object %1: add its library, or check the "
                        "GUID (the simulator may still know it)."))
                    .arg(text(use.name)));
        }
    }

    void checkEffect(const pugi::xml_node& effect, const pugi::xml_attribute& name)
    {
        if (!m_sources.catalogue || !name || effectsHold(trimmedBlanks(name.value())))
            return;
        add(CheckId::UnknownEffect, effect,
            translated(
                QT_TRANSLATE_NOOP(
                    "hx::Validation",
                    "The effect %1 is not in the simulator's effects folder: copy the effect file there, "
                    "or correct the name."))
                .arg(text(name.value())));
    }

    // The effect's name is at hand from the kind's checks, or else asked.
    void notePlacement(int index, const pugi::xml_node& object, const pugi::xml_node& kind,
                       const std::optional<pugi::xml_attribute>& effectName)
    {
        const Numbers& n = m_numbers;
        if (!n.lat || !n.lon || std::abs(*n.lat) > 90 || std::abs(*n.lon) > 180)
            return;
        PlacedKey key{kind.name(), n.guid, {}};
        if (!key.guid) {
            const pugi::xml_attribute effect = effectName ? *effectName : kind.attribute("effectName");
            key.detail = effect ? trimmedBlanks(effect.value())
                                : std::string_view(kind.find_child([](const pugi::xml_node& c) {
                                                           return c.type() == pugi::node_element;
                                                       })
                                                       .name());
        }
        m_placements.push_back({object, index, *n.lat, *n.lon, n.heading.value_or(0), key});
    }

    // The first placement of each key, position and heading in a table open
    // by address: one allocation for the whole file, none per object. Each
    // slot keeps the upper half of its placement's hash, so a probe passes
    // another placement without reading it from far off in memory.
    void checkDuplicates()
    {
        struct Slot
        {
            int first = -1; // into m_placements
            std::uint32_t hashHigh = 0;
        };
        std::size_t slots = 16;
        while (slots < 2 * m_placements.size())
            slots <<= 1;
        std::vector<Slot> table(slots);
        for (std::size_t k = 0; k < m_placements.size(); ++k) {
            const Placement& p = m_placements[k];
            const std::uint64_t hash = p.hash();
            const auto high = std::uint32_t(hash >> 32);
            for (std::size_t i = hash & (slots - 1);; i = (i + 1) & (slots - 1)) {
                Slot& slot = table[i];
                if (slot.first < 0) {
                    slot = {int(k), high};
                    break;
                }
                if (slot.hashHigh != high)
                    continue;
                const Placement& earlier = m_placements[std::size_t(slot.first)];
                if (p.samePlaceAs(earlier)) {
                    addForObject(
                        p, CheckId::Duplicate,
                        translated(QT_TRANSLATE_NOOP(
                                       "hx::Validation",
                                       "The same object as row %1, at the same position and heading: remove "
                                       "one of them if it was placed twice by accident."))
                            .arg(earlier.index + 1));
                    break;
                }
            }
        }
    }

    // The median of latitudes and of longitudes stands among the objects even
    // when a few are far off, so a typing mistake in one coordinate shows.
    void checkDistances()
    {
        if (m_placements.size() < 3)
            return;
        std::vector<double> lats, lons;
        lats.reserve(m_placements.size());
        lons.reserve(m_placements.size());
        for (const Placement& p : m_placements) {
            lats.push_back(p.lat);
            lons.push_back(p.lon);
        }
        const auto median = [](std::vector<double>& v) {
            const auto mid = v.begin() + std::ptrdiff_t((v.size() - 1) / 2);
            std::nth_element(v.begin(), mid, v.end());
            return *mid;
        };
        const double midLat = median(lats);
        const double midLon = median(lons);
        // A flat estimate is within a few per cent this close; only objects
        // near the limit are measured on the sphere.
        const double kmPerDegree = kMeanEarthRadiusMetres / 1000 * kRadiansPerDegree;
        const double lonFactor = std::cos(midLat * kRadiansPerDegree);
        for (const Placement& p : m_placements) {
            const double dy = (p.lat - midLat) * kmPerDegree;
            const double dx = (p.lon - midLon) * kmPerDegree * lonFactor;
            if (dx * dx + dy * dy < 0.8 * kFarKilometres * kFarKilometres)
                continue;
            const double km = metresBetween(midLat, midLon, p.lat, p.lon) / 1000;
            if (km > kFarKilometres)
                addForObject(
                    p, CheckId::FarFromOthers,
                    translated(QT_TRANSLATE_NOOP(
                                   "hx::Validation",
                                   "%1 km from the middle of the file's objects (%2, %3): check lat and "
                                   "lon for a typing mistake."))
                        .arg(QString::number(km, 'f', 0), onceWritten(midLat), onceWritten(midLon)));
        }
    }

    void addForObject(const Placement& p, CheckId id, const QString& message)
    {
        m_subject = {p.object, p.index, -1, QString(), QString()};
        add(id, p.object, message);
    }

    void add(CheckId id, const pugi::xml_node& element, const QString& message)
    {
        Problem p;
        p.check = id;
        p.objectIndex = m_subject.objectIndex;
        if (m_subject.name.isNull())
            m_subject.name = m_subject.objectIndex >= 0 ? objectName(m_subject.top) : QString();
        p.objectName = m_subject.name;
        p.message = message;
        p.element = element;
        p.attribute = text(m_attribute);
        p.modelKey = m_subject.modelKey;
        m_problems.push_back(std::move(p));
        m_problemSubjects.push_back({m_subject.top, m_subject.objectIndex, m_subject.modelIndex, {}, {}});
        // Found in about document order, so the walk over the lines follows
        // close behind the check, over nodes it has just read.
        (void)startLine(m_problemSubjects.back());
    }

    // Each message as the user's language writes it, looked up once a check:
    // a file with problems throughout asks for the same few again and again.
    const QString& translated(const char* source)
    {
        const auto [known, isNew] = m_translated.try_emplace(source);
        if (isNew)
            known->second = QCoreApplication::translate("hx::Validation", source);
        return known->second;
    }

    // The limits the rules name and the middle of the objects, each written
    // once a check.
    const QString& onceWritten(double v)
    {
        for (const auto& [value, written] : m_onceWritten) {
            if (value == v)
                return written;
        }
        return m_onceWritten.emplace_back(v, number(v)).second;
    }

    QString objectName(const pugi::xml_node& object) const
    {
        const Catalogue* catalogue = m_sources.catalogue;
        return objectDisplayName(object, [catalogue](const QString& key) {
            return catalogue ? catalogue->getObjectName(key) : key;
        });
    }

    struct Numbers
    {
        std::optional<double> lat, lon, heading;
        std::optional<Guid> guid;
    };

    struct LibraryUse
    {
        pugi::xml_node object;
        int index;
        pugi::xml_node element;
        const char* name; // as the file writes it
        Guid guid;
    };

    const PlacementDocument& m_document;
    const CheckSources& m_sources;
    const RuleTables& m_rules;
    const pugi::xml_node m_root;
    Subject m_subject;
    Numbers m_numbers; // of the object being checked
    std::vector<LibraryUse> m_libraryObjects;
    std::unordered_map<Guid, bool, GuidHash> m_held;   // by the catalogue, per GUID asked
    std::unordered_set<Guid, GuidHash> m_libraryGuids; // of every library, read when needed
    bool m_libraryGuidsRead = false;
    std::unordered_map<std::string_view, bool> m_effectHeld;   // per effect name as written
    std::unordered_set<std::string> m_effectNames;             // lower case, read when needed
    QHash<QString, bool> m_modelFiles;                         // whether each model file exists
    std::unordered_map<Guid, bool, GuidHash> m_declaredModels; // declared in the file: used yet?
    std::vector<Placement> m_placements;
    std::array<std::array<NameGuess, kGuessedPositions>, RuleTables::kIndexes> m_guesses{}; // by index id
    std::unordered_map<const char*, QString> m_translated; // by the message's source text
    std::deque<std::pair<double, QString>> m_onceWritten;  // stays where it is as it grows
    std::vector<Problem> m_problems;
    std::vector<Subject> m_problemSubjects; // what each problem is about, for its line
    StartLineWalk m_startLines;             // of the objects and models, told as problems need them
};
} // namespace

std::vector<Problem> checkDocument(const PlacementDocument& document, const CheckSources& sources)
{
    if (!document.isOpen())
        return {};
    return DocumentCheck(document, sources).run();
}

std::vector<Problem> checkFile(const QString& path, const CheckSources& sources)
{
    PlacementDocument document;
    const XmlLoadResult loaded = document.loadFile(path);
    if (loaded.ok)
        return checkDocument(document, sources);
    Problem p;
    p.check = CheckId::UnreadableFile;
    p.objectName = getFileName(path);
    p.line = loaded.line;
    p.message =
        QCoreApplication::translate(
            "hx::Validation", "%1 cannot be read: %2 (line %3, column %4). Correct it in a text editor.")
            .arg(path, loaded.error)
            .arg(loaded.line)
            .arg(loaded.column);
    return {p};
}

} // namespace hx
