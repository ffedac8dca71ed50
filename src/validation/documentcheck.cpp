// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/documentcheck.h"

#include "catalogue/catalogue.h"
#include "common/numbertext.h"
#include "common/paths.h"
#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "document/placementlistmodel.h"
#include "document/savedformlines.h"
#include "properties/propertyschema.h"
#include "validation/guidtext.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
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
constexpr double kEarthRadiusKm = 6371.0;
constexpr double kPi = 3.14159265358979323846;

// Names are mostly told apart by their first letter: that saves a call per
// comparison on every attribute of every object.
bool sameName(const char* a, const char* b)
{
    return a[0] == b[0] && std::strcmp(a, b) == 0;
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

template <std::size_t N> const ElementRules* rulesFor(const ElementRules (&table)[N], const char* element)
{
    for (const ElementRules& r : table) {
        if (sameName(r.element, element))
            return &r;
    }
    return nullptr;
}

std::string_view trimmed(const char* text)
{
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

enum class Need { Form, Value };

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

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString number(double v)
{
    return formatNumber(v);
}

double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

double distanceKm(double lat1, double lon1, double lat2, double lon2)
{
    const double dLat = radians(lat2 - lat1);
    const double dLon = radians(lon2 - lon1);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(radians(lat1)) *
                                                                   std::cos(radians(lat2)) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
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
        std::size_t h = std::hash<std::string_view>()(kind);
        if (guid)
            h ^= GuidHash()(*guid);
        return h ^ detail.size() * 0x9e3779b9u;
    }
};

struct Placement
{
    pugi::xml_node object;
    int line;
    int index;
    double lat;
    double lon;
    double heading;
    PlacedKey key;
};

struct PlacementKey
{
    const Placement* p;
    bool operator==(const PlacementKey& o) const
    {
        return p->lat == o.p->lat && p->lon == o.p->lon && p->heading == o.p->heading && p->key == o.p->key;
    }
};

struct PlacementKeyHash
{
    std::size_t operator()(const PlacementKey& k) const
    {
        const std::hash<double> h;
        return k.p->key.hash() ^ h(k.p->lat) * 3 ^ h(k.p->lon) * 7 ^ h(k.p->heading) * 13;
    }
};

class DocumentCheck
{
  public:
    DocumentCheck(const PlacementDocument& document, const CheckSources& sources)
        : m_document(document), m_sources(sources)
    {
    }

    std::vector<Problem> run()
    {
        collectCatalogue();
        // One walk tells the lines and checks each object as it ends.
        m_lines = savedFormLines(m_document.xml(),
                                 [this](int index, const pugi::xml_node& object, const LineSpan& lines) {
                                     checkObject(index, object, lines.first);
                                 });
        for (std::size_t i = 0; i < m_lines.models.size(); ++i)
            declareModel(m_lines.modelElements[i]);
        checkLibraryObjects();
        for (std::size_t i = 0; i < m_lines.models.size(); ++i)
            checkModel(m_lines.modelElements[i], m_lines.models[i].first);
        checkDuplicates();
        checkDistances();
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
        int topLine = 0;
        int objectIndex = -1;
        QString name;
        QString modelKey;
    };

    void collectCatalogue()
    {
        if (!m_sources.catalogue)
            return;
        const CatalogueModel& tree = m_sources.catalogue->model();
        const auto addLibraryKeys = [&](const QString& parent) {
            for (const QString& key : tree.childKeys(parent)) {
                if (const auto g = parseGuid(key.toUtf8().constData()))
                    m_knownObjects.insert(*g);
            }
        };
        addLibraryKeys(QStringLiteral("generic"));
        addLibraryKeys(QStringLiteral("local"));
        for (const QString& file : tree.childKeys(QStringLiteral("user")))
            addLibraryKeys(file);
        for (const QString& effect : tree.childKeys(QStringLiteral("effects")))
            m_knownEffects.insert(lowered(effect.toStdString()));
    }

    void declareModel(const pugi::xml_node& model)
    {
        if (const auto g = parseGuid(model.attribute("name").value()))
            m_declaredModels.emplace(*g, false);
    }

    void checkObject(int index, const pugi::xml_node& object, int line)
    {
        m_subject = {object, line, index, QString(), QString()};
        m_numbers = {};
        checkElement(object, kSceneryObject);
        checkAltitude(object);
        const pugi::xml_node kind = kindElement(object);
        const char* kindName = kind.name();
        if (const ElementRules* rules = rulesFor(kKindRules, kindName))
            checkElement(kind, *rules);
        if (sameName(kindName, "LibraryObject")) {
            checkLibraryObject(kind);
        } else if (sameName(kindName, "Effect")) {
            checkEffect(kind);
        } else if (sameName(kindName, "Trigger")) {
            for (pugi::xml_node c = kind.first_child(); c; c = c.next_sibling()) {
                if (const ElementRules* rules = rulesFor(kTriggerRules, c.name()))
                    checkElement(c, *rules);
            }
        } else if (sameName(kindName, "GenericBuilding")) {
            const pugi::xml_node building =
                kind.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
            if (const ElementRules* rules = rulesFor(kBuildingRules, building.name()))
                checkElement(building, *rules);
        }
        notePlacement(index, object, kind);
    }

    void checkModel(const pugi::xml_node& model, int line)
    {
        m_subject = {model, line, -1, getFileName(text(model.attribute("sourceFile").value())),
                     text(model.attribute("name").value())};
        checkElement(model, kModelData);
        const pugi::xml_attribute source = model.attribute("sourceFile");
        if (source && !modelFileExists(text(source.value())))
            add(CheckId::MissingModelFile, model,
                QStringLiteral("The model file %1 does not exist: restore it there, or remove this local "
                               "model and add it again from where it is now.")
                    .arg(text(source.value())));
        const pugi::xml_attribute name = model.attribute("name");
        if (!name || !checkGuid(model, name.value()))
            return;
        const auto declared = m_declaredModels.find(*parseGuid(name.value()));
        if (declared != m_declaredModels.end() && !declared->second)
            add(CheckId::UnusedModel, model,
                QStringLiteral("No object uses the local model %1: place it, or remove the declaration.")
                    .arg(m_subject.name));
    }

    bool modelFileExists(const QString& path) const
    {
        if (path.trimmed().isEmpty())
            return false;
        QString full = QDir::fromNativeSeparators(path);
        if (QFileInfo(full).isRelative() && !m_sources.placementFolder.isEmpty())
            full = QDir(m_sources.placementFolder).filePath(full);
        return QFileInfo(resolvePathCase(full)).isFile();
    }

    void checkElement(const pugi::xml_node& element, const ElementRules& rules)
    {
        static const NumberRule repeat{"", Range::Any};
        unsigned found = 0; // bit per required attribute
        for (const pugi::xml_attribute& a : element.attributes()) {
            const char* name = a.name();
            unsigned bit = 1;
            for (const char* required : rules.required) {
                if (sameName(required, name))
                    found |= bit;
                bit <<= 1;
            }
            for (const NumberRule& rule : rules.numbers) {
                if (sameName(rule.attribute, name)) {
                    checkNumber(element, a, rule);
                    break;
                }
            }
            if (rules.textureRepeats && std::strncmp(name, "textureIndex", 12) == 0)
                checkNumber(element, a, repeat);
        }
        unsigned bit = 1;
        for (const char* required : rules.required) {
            if (!(found & bit))
                add(CheckId::MissingAttribute, element,
                    QStringLiteral("%1 has no %2 attribute, which the compiler needs: add it.")
                        .arg(text(element.name()), text(required)));
            bit <<= 1;
        }
    }

    void checkNumber(const pugi::xml_node& element, const pugi::xml_attribute& a, const NumberRule& rule)
    {
        const AttributeAtFault atFault(m_attribute, a.name());
        const std::optional<double> value =
            wholeTextNumber(trimmed(a.value()), rule.whole,
                            rule.range == Range::Any && rule.keep == Keep::None ? Need::Form : Need::Value);
        if (!value) {
            add(CheckId::NotANumber, element,
                rule.whole
                    ? QStringLiteral("%1 \"%2\" is not a whole number: write it with digits only.")
                          .arg(text(a.name()), text(a.value()))
                    : QStringLiteral("%1 \"%2\" is not a number: write it with digits and \".\" as the "
                                     "decimal point.")
                          .arg(text(a.name()), text(a.value())));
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
        const auto name = [&a] { return text(a.name()); };
        switch (rule.range) {
        case Range::Any:
            return;
        case Range::Between:
            if (v < rule.min || v > rule.max)
                add(CheckId::OutOfRange, element,
                    QStringLiteral("%1 is %2, outside %3 to %4: enter a value from %3 to %4.")
                        .arg(name(), number(v), number(rule.min), number(rule.max)));
            return;
        case Range::Positive:
            if (!(v > 0))
                add(CheckId::OutOfRange, element,
                    QStringLiteral("%1 is %2: enter a value greater than 0.").arg(name(), number(v)));
            return;
        case Range::AtLeast:
            if (v < rule.min)
                add(CheckId::OutOfRange, element,
                    QStringLiteral("%1 is %2: enter %3 or more.").arg(name(), number(v), number(rule.min)));
            return;
        case Range::TextureTable: {
            const TextureRange range = textureRange(a.name());
            if (v < range.min || v > range.max)
                add(CheckId::TextureOutsideTable, element,
                    QStringLiteral("%1 is %2, not in the texture tables: enter a texture ID from %3 to %4.")
                        .arg(name(), number(v))
                        .arg(range.min)
                        .arg(range.max));
            return;
        }
        }
    }

    void checkAltitude(const pugi::xml_node& object)
    {
        const pugi::xml_attribute alt = object.attribute("alt");
        if (!alt)
            return;
        const AttributeAtFault atFault(m_attribute, alt.name());
        std::string_view s = trimmed(alt.value());
        if (!s.empty() && (s.back() == 'M' || s.back() == 'F'))
            s.remove_suffix(1);
        if (!wholeTextNumber(s, false, Need::Form))
            add(CheckId::BadAltitude, object,
                QStringLiteral("alt \"%1\" is neither a number nor a number followed by M (metres) or F "
                               "(feet): write it like 12.5M or 40F.")
                    .arg(text(alt.value())));
    }

    bool checkGuid(const pugi::xml_node& element, const char* value)
    {
        if (parseGuid(value))
            return true;
        add(CheckId::BadGuid, element,
            QStringLiteral("The GUID \"%1\" is not 32 hex digits: copy it again from its library (braces and "
                           "dashes may stay).")
                .arg(text(value)));
        return false;
    }

    // Decided once the whole file is read: a model may be declared after the
    // objects that place it.
    void checkLibraryObject(const pugi::xml_node& library)
    {
        const pugi::xml_attribute name = library.attribute("name");
        if (!name || !checkGuid(library, name.value()))
            return;
        m_numbers.guid = parseGuid(name.value());
        m_libraryObjects.push_back({m_subject, library, *m_numbers.guid});
    }

    void checkLibraryObjects()
    {
        for (LibraryUse& use : m_libraryObjects) {
            const auto declared = m_declaredModels.find(use.guid);
            if (declared != m_declaredModels.end()) {
                declared->second = true;
                continue;
            }
            if (!m_sources.catalogue || m_knownObjects.count(use.guid))
                continue;
            m_subject = use.subject;
            add(CheckId::UnknownLibraryObject, use.element,
                QStringLiteral(
                    "No library in the catalogue holds the object %1: add its library, or check the "
                    "GUID (the simulator may still know it).")
                    .arg(text(use.element.attribute("name").value())));
        }
    }

    void checkEffect(const pugi::xml_node& effect)
    {
        if (!m_sources.catalogue || !effect.attribute("effectName"))
            return;
        const std::string name = lowered(trimmed(effect.attribute("effectName").value()));
        if (m_knownEffects.count(name) || m_knownEffects.count(name + ".fx"))
            return;
        add(CheckId::UnknownEffect, effect,
            QStringLiteral(
                "The effect %1 is not in the simulator's effects folder: copy the effect file there, "
                "or correct the name.")
                .arg(text(effect.attribute("effectName").value())));
    }

    void notePlacement(int index, const pugi::xml_node& object, const pugi::xml_node& kind)
    {
        const Numbers& n = m_numbers;
        if (!n.lat || !n.lon || std::abs(*n.lat) > 90 || std::abs(*n.lon) > 180)
            return;
        PlacedKey key{kind.name(), n.guid, {}};
        if (!key.guid) {
            const pugi::xml_attribute effect = kind.attribute("effectName");
            key.detail = effect ? trimmed(effect.value())
                                : std::string_view(kind.find_child([](const pugi::xml_node& c) {
                                                           return c.type() == pugi::node_element;
                                                       })
                                                       .name());
        }
        m_placements.push_back(
            {object, m_subject.topLine, index, *n.lat, *n.lon, n.heading.value_or(0), key});
    }

    void checkDuplicates()
    {
        std::unordered_map<PlacementKey, int, PlacementKeyHash> first;
        first.reserve(m_placements.size());
        for (const Placement& p : m_placements) {
            const auto [it, isNew] = first.emplace(PlacementKey{&p}, p.index);
            if (!isNew)
                addForObject(
                    p, CheckId::Duplicate,
                    QStringLiteral("The same object as row %1, at the same position and heading: remove "
                                   "one of them if it was placed twice by accident.")
                        .arg(it->second + 1));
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
        const double kmPerDegree = kEarthRadiusKm * kPi / 180.0;
        const double lonFactor = std::cos(radians(midLat));
        for (const Placement& p : m_placements) {
            const double dy = (p.lat - midLat) * kmPerDegree;
            const double dx = (p.lon - midLon) * kmPerDegree * lonFactor;
            if (dx * dx + dy * dy < 0.8 * kFarKilometres * kFarKilometres)
                continue;
            const double km = distanceKm(midLat, midLon, p.lat, p.lon);
            if (km > kFarKilometres)
                addForObject(
                    p, CheckId::FarFromOthers,
                    QStringLiteral("%1 km from the middle of the file's objects (%2, %3): check lat and "
                                   "lon for a typing mistake.")
                        .arg(QString::number(km, 'f', 0), number(midLat), number(midLon)));
        }
    }

    void addForObject(const Placement& p, CheckId id, const QString& message)
    {
        m_subject = {p.object, p.line, p.index, QString(), QString()};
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
        p.line = m_subject.topLine > 0 ? lineWithin(m_subject.top, m_subject.topLine, element) : 0;
        p.message = message;
        p.element = element;
        p.attribute = text(m_attribute);
        p.modelKey = m_subject.modelKey;
        m_problems.push_back(std::move(p));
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
        Subject subject;
        pugi::xml_node element;
        Guid guid;
    };

    const PlacementDocument& m_document;
    const CheckSources& m_sources;
    SavedFormLines m_lines;
    Subject m_subject;
    Numbers m_numbers; // of the object being checked
    std::vector<LibraryUse> m_libraryObjects;
    std::unordered_set<Guid, GuidHash> m_knownObjects;
    std::unordered_set<std::string> m_knownEffects;
    std::unordered_map<Guid, bool, GuidHash> m_declaredModels; // declared in the file: used yet?
    std::vector<Placement> m_placements;
    std::vector<Problem> m_problems;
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
    p.message = QStringLiteral("%1 cannot be read: %2 (line %3, column %4). Correct it in a text editor.")
                    .arg(path, loaded.error)
                    .arg(loaded.line)
                    .arg(loaded.column);
    return {p};
}

} // namespace hx
