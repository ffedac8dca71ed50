// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/propertyschema.h"

#include <QCoreApplication>
#include <QHash>

#include <array>
#include <cstring>
#include <vector>

namespace hx {

namespace {
using enum EditorKind;
using enum KeySet;

const char* const kScaleText =
    QT_TRANSLATE_NOOP("hx::PropertySchema",
                      "Scale value for object that represents the number of meters per unit.  Set to 1.0 for "
                      "the object to be modeled in meters.");
const char* const kOffsetX =
    QT_TRANSLATE_NOOP("hx::PropertySchema", "Offset along X into the texture sheet for end of this texture");
const char* const kOffsetZ =
    QT_TRANSLATE_NOOP("hx::PropertySchema", "Offset along Z into the texture sheet for end of this texture");
const char* const kOffsetY =
    QT_TRANSLATE_NOOP("hx::PropertySchema", "Offset into the texture sheet for end of this texture");

const QStringList kComplexity{"VERY_SPARSE", "SPARSE", "NORMAL", "DENSE", "VERY_DENSE", "EXTREMELY_DENSE"};
const QStringList kBoolean{"TRUE", "FALSE"};
const QStringList kAvailability{"YES", "NO", "UNKNOWN", "PRIOR_REQUEST"};
const QStringList kFuel{"73",   "87",    "100",   "130",  "145",  "MOGAS", "JET",
                        "JETA", "JETA1", "JETAP", "JETB", "JET4", "JET5"};
const QStringList kRoofs{"FLAT", "PEAKED", "RIDGE", "SLANT"};

PropertySchema text(const char* name, const char* description, KeySet keys = Digits)
{
    return {name, description, TextBox, {}, 0, 0, keys};
}
PropertySchema combo(const char* name, const char* description, const QStringList& choices)
{
    return {name, description, ComboBox, choices, 0, 0, Digits};
}
PropertySchema spin(const char* name, const char* description, int min, int max)
{
    return {name, description, SpinBox, {}, min, max, Digits};
}

const std::vector<PropertySchema>& schemaTable()
{
    static const std::vector<PropertySchema> table{
        text("lat", QT_TRANSLATE_NOOP("hx::PropertySchema", "Latitude of object "), Coordinate),
        text("lon", QT_TRANSLATE_NOOP("hx::PropertySchema", "Longitude of object"), Coordinate),
        text("alt", QT_TRANSLATE_NOOP("hx::PropertySchema", "Altitude of object"), Altitude),
        combo("altitudeIsAgl",
              QT_TRANSLATE_NOOP("hx::PropertySchema", "Boolean indicating whether altitude is AGL or MSL"),
              kBoolean),
        text("pitch", QT_TRANSLATE_NOOP("hx::PropertySchema", "Pitch applied to object"), Coordinate),
        text("bank", QT_TRANSLATE_NOOP("hx::PropertySchema", "Bank applied to object"), Coordinate),
        text("heading", QT_TRANSLATE_NOOP("hx::PropertySchema", "Heading applied to object"), Coordinate),
        combo("imageComplexity", QT_TRANSLATE_NOOP("hx::PropertySchema", "Image complexity"), kComplexity),
        text("effectParams", QT_TRANSLATE_NOOP("hx::PropertySchema", "Params for the effect"), Any),
        text("scale", kScaleText, Coordinate),
        spin("bottomTexture", QT_TRANSLATE_NOOP("hx::PropertySchema", "ID of texture to use on bottom layer"),
             0, 85),
        spin("roofTexture", QT_TRANSLATE_NOOP("hx::PropertySchema", "ID of texture to use on roof"), 0, 37),
        spin("topTexture", QT_TRANSLATE_NOOP("hx::PropertySchema", "ID of texture to use on top layer"), 0,
             85),
        spin("windowTexture", QT_TRANSLATE_NOOP("hx::PropertySchema", "ID of texture to use on window layer"),
             0, 84),
        spin("gableTexture", QT_TRANSLATE_NOOP("hx::PropertySchema", "ID of texture to use on gable"), 0, 84),
        spin("faceTexture", QT_TRANSLATE_NOOP("hx::PropertySchema", "ID of texture to use on face"), 0, 84),
        text("sizeX", QT_TRANSLATE_NOOP("hx::PropertySchema", "Size of base along latitudinal axis")),
        text("sizeZ", QT_TRANSLATE_NOOP("hx::PropertySchema", "Size of base along longitundinal axis")),
        text("sizeBottomY",
             QT_TRANSLATE_NOOP("hx::PropertySchema", "Height of the ‘bottom’ layer in meters.")),
        text("sizeTopX", QT_TRANSLATE_NOOP("hx::PropertySchema", "Size of the top along latitudinal axis")),
        text("sizeTopY", QT_TRANSLATE_NOOP("hx::PropertySchema", "Height of the top section in meters")),
        text("sizeTopZ", QT_TRANSLATE_NOOP("hx::PropertySchema", "Size of the top along longitudinal axis")),
        text("sizeWindowY",
             QT_TRANSLATE_NOOP("hx::PropertySchema", "Height of the ‘Window’ layer in meters")),
        text("sizeRoofY",
             QT_TRANSLATE_NOOP("hx::PropertySchema", "Height of peak in the center of the building roof")),
        spin("buildingSides", QT_TRANSLATE_NOOP("hx::PropertySchema", "Number of building sides"), 3, 999),
        combo("smoothing",
              QT_TRANSLATE_NOOP(
                  "hx::PropertySchema",
                  "Boolean indicating whether the building should be shaded to give the appearance of being "
                  "round."),
              kBoolean),
        text("textureIndexBottomX", kOffsetX),
        text("textureIndexWindowX", kOffsetX),
        text("textureIndexTopX", kOffsetX),
        text("textureIndexRoofX", kOffsetX),
        text("textureIndexFaceX", kOffsetX),
        text("textureIndexBottomZ", kOffsetZ),
        text("textureIndexWindowZ", kOffsetZ),
        text("textureIndexTopZ", kOffsetZ),
        text("textureIndexRoofZ", kOffsetZ),
        text("textureIndexGableZ", kOffsetZ),
        text("textureIndexWindowY",
             QT_TRANSLATE_NOOP("hx::PropertySchema",
                               "Ending offset in the texture sheet for the window texture")),
        text("textureIndexRoofY", kOffsetY),
        text("textureIndexGableY", kOffsetY),
        text("textureIndexFaceY",
             QT_TRANSLATE_NOOP("hx::PropertySchema",
                               "Offset along Y into the texture sheet for end of this texture")),
        combo("roofType",
              QT_TRANSLATE_NOOP("hx::PropertySchema", "Type of roof for the Rectangular GenericBuilding"),
              kRoofs),
        text("comment", QT_TRANSLATE_NOOP("hx::PropertySchema", "User comment for object"), Any),
        combo("availability", "", kAvailability),
        combo("type", "", kFuel),
    };
    return table;
}

const QHash<QString, const PropertySchema*>& schemaIndex()
{
    static const QHash<QString, const PropertySchema*> index = [] {
        QHash<QString, const PropertySchema*> byName;
        for (const PropertySchema& entry : schemaTable())
            byName.insert(QString::fromLatin1(entry.name), &entry);
        return byName;
    }();
    return index;
}

// Characters each set keeps besides digits and Backspace.
struct KeySetRule
{
    KeySet set;
    const char* extra;
};
constexpr std::array kKeySetRules{
    KeySetRule{Digits, ""},
    KeySetRule{Coordinate, " ,-."},
    KeySetRule{Altitude, "-.FM"},
};

bool keeps(KeySet set, int character)
{
    if (set == Any || character == kBackspace || (character >= '0' && character <= '9'))
        return true;
    for (const KeySetRule& rule : kKeySetRules) {
        if (rule.set == set)
            return character > 0 && character < 128 && std::strchr(rule.extra, character) != nullptr;
    }
    return false;
}

struct LayoutRule
{
    int firstState;
    int lastState;
    int minHeight; // both limits are exclusive
    int minWidth;
    int left;
    int top;
    int widthCut;
    int heightCut;
};
constexpr std::array kLayoutRules{
    LayoutRule{0, 0, 700, 150, 0, 0, 150, 700},
    LayoutRule{1, 2, 700, 500, 400, 100, 500, 700},
    LayoutRule{3, 4, 1000, 150, 75, 400, 150, 1000},
};
constexpr int kLabelHeight = 500;
} // namespace

const PropertySchema& propertySchema(const QString& name)
{
    static const PropertySchema unknown = text("", "");
    return *schemaIndex().value(name, &unknown);
}

QString propertyDescription(const QString& name)
{
    return QCoreApplication::translate("hx::PropertySchema", propertySchema(name).description);
}

int filterPropertyKey(const QString& name, int character)
{
    return keeps(propertySchema(name).keys, character) ? character : 0;
}

std::optional<PropertyLayout> propertyLayout(int dockState, int width, int height)
{
    for (const LayoutRule& rule : kLayoutRules) {
        if (dockState < rule.firstState || dockState > rule.lastState)
            continue;
        if (height <= rule.minHeight || width <= rule.minWidth)
            return std::nullopt;
        const QRect grid(rule.left, rule.top, width - rule.widthCut, height - rule.heightCut);
        const QRect label(rule.left, rule.top + grid.height(), grid.width(), kLabelHeight);
        return PropertyLayout{grid, label};
    }
    return std::nullopt;
}

} // namespace hx
