// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/scalerandomizer.h"

#include "common/errors.h"
#include "common/numbertext.h"
#include "common/prompts.h"
#include "common/statuslog.h"
#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/undohistory.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <cstring>
#include <random>

namespace hx {

namespace {

// Gives placed library objects random scales and collects the display names to choose from. The
// command enters at randomizeScalesAsStep, which opens an undo step and has randomizeScales do the
// work inside it. That function checks both bounds before it touches an object, then draws a scale
// for each match and sets its heading to 0. The random source is passed in, so a fixed sequence of
// draws gives the same scales again.
bool isLibraryObject(const pugi::xml_node& kind)
{
    return std::strcmp(kind.name(), "LibraryObject") == 0;
}

QString libraryName(const pugi::xml_node& kind)
{
    return toQString(kind.attribute("name").value());
}

QString storedScale(float value)
{
    // Seven significant digits first, then the document's own number form
    // (no exponent, "." whatever the locale).
    return formatNumber(QString::number(double(value), 'g', 7).toDouble());
}

// What is wrong with the bounds, in the three forms: both, Min alone, Max alone.
struct BoundsTexts
{
    // The form for both takes Min as %1 and Max as %2; the other two take their own bound as %1.
    const char* both;
    const char* min;
    const char* max;
};

constexpr BoundsTexts kNotNumbers{QT_TRANSLATE_NOOP("hx::Geo", "Min \"%1\" and Max \"%2\" are not numbers."),
                                  QT_TRANSLATE_NOOP("hx::Geo", "Min \"%1\" is not a number."),
                                  QT_TRANSLATE_NOOP("hx::Geo", "Max \"%1\" is not a number.")};

// The check of the file takes a scale of 0 or less for an error the compiler
// stops at: the randomizer never writes one.
constexpr BoundsTexts kNotPositive{
    QT_TRANSLATE_NOOP("hx::Geo", "Min \"%1\" and Max \"%2\" must be greater than 0."),
    QT_TRANSLATE_NOOP("hx::Geo", "Min \"%1\" must be greater than 0."),
    QT_TRANSLATE_NOOP("hx::Geo", "Max \"%1\" must be greater than 0.")};

// Called only when at least one bound is bad: with both good it would fall through to the text for
// Max.
QString boundsFailure(const BoundsTexts& texts, const QString& minText, bool minOk, const QString& maxText,
                      bool maxOk)
{
    if (!minOk && !maxOk)
        return QCoreApplication::translate("hx::Geo", texts.both).arg(minText, maxText);
    if (!minOk)
        return QCoreApplication::translate("hx::Geo", texts.min).arg(minText);
    return QCoreApplication::translate("hx::Geo", texts.max).arg(maxText);
}

} // namespace

QStringList RandomizerNames::update(const PlacementDocument& document, const ObjectNameLookup& nameOf)
{
    QStringList added;
    if (!document.isOpen())
        return added;
    for (const pugi::xml_node& object : document.objects()) {
        const pugi::xml_node kind = kindElement(object);
        if (!isLibraryObject(kind))
            continue;
        // Names are compared as displayed, so two library names that nameOf maps to the same text
        // are listed once.
        const QString name = nameOf(libraryName(kind));
        if (m_known.contains(name))
            continue;
        m_known.insert(name);
        m_names.append(name);
        added.append(name);
    }
    return added;
}

std::optional<float> readScaleBound(const QString& text)
{
    QString t = text.trimmed();
    // With the comma turned into a point, "1,5" reads as 1.5, while "1,234.5" becomes "1.234.5"
    // and is refused rather than read as a thousand.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const float value = QLocale::c().toFloat(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

UnitRandom clockSeededUnitRandom()
{
    // The engine is shared, so copies of the returned function go on in one sequence; an engine
    // copied along with them would repeat the same draws.
    auto engine = std::make_shared<std::mt19937>(std::uint32_t(QDateTime::currentMSecsSinceEpoch()));
    // 24 random bits fill a float's mantissa exactly, so 1 is never drawn.
    return [engine] { return float((*engine)() >> 8) * 0x1p-24f; };
}

QString drawScaleText(float min, float max, const UnitRandom& random)
{
    const QString maxText = storedScale(max);
    if (min == max)
        return maxText;
    // Rounding to seven digits can land on Max itself; draw again then.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Min may also be the larger bound: with Min 2, Max 1 and a draw of 0.25 the scale is 2 -
        // 0.25 = 1.75. A draw of 0 gives Min itself.
        const float scale = min + (max - min) * random();
        const QString text = storedScale(scale);
        if (text != maxText)
            return text;
    }
    // Sixteen draws that all read as Max mean a very narrow range; taking Min ends the search.
    return storedScale(min);
}

RandomizeResult randomizeScales(PlacementDocument& document, const ObjectNameLookup& nameOf,
                                const QString& name, const QString& minText, const QString& maxText,
                                const UnitRandom& random, const BeforeChange& beforeChange,
                                const std::vector<int>* among)
{
    RandomizeResult result;
    // An empty name stands for all library objects only within a given list. Without one it
    // changes nothing, and no failure is told.
    if (!document.isOpen() || (name.isEmpty() && !among))
        return result;
    const std::optional<float> min = readScaleBound(minText);
    const std::optional<float> max = readScaleBound(maxText);
    // Both bounds are settled before the first object is touched, so a refusal leaves the document
    // as it was, and the dereferences below are valid.
    if (!min || !max) {
        result.failure = boundsFailure(kNotNumbers, minText, bool(min), maxText, bool(max));
        return result;
    }
    if (!(*min > 0) || !(*max > 0)) {
        result.failure = boundsFailure(kNotPositive, minText, *min > 0, maxText, *max > 0);
        return result;
    }
    // Returns false only to stop the caller's loop; an object that does not match is passed over
    // with true.
    const auto randomize = [&](int index) {
        pugi::xml_node object = document.object(index);
        pugi::xml_node kind = kindElement(object);
        if (!isLibraryObject(kind) || (!name.isEmpty() && nameOf(libraryName(kind)) != name))
            return true;
        // Asked at the first match, not at the start, so a run without a match takes no undo step.
        // The count rises with each changed object, which keeps the question from being asked
        // again.
        if (result.changed == 0 && beforeChange && !beforeChange())
            return false;
        const QByteArray scale = toUtf8(drawScaleText(*min, *max, random));
        // A missing attribute comes back as an empty handle that would ignore set_value, so it is
        // appended first. The same holds for heading.
        pugi::xml_attribute a = kind.attribute("scale");
        (a ? a : kind.append_attribute("scale")).set_value(scale.constData());
        pugi::xml_attribute h = object.attribute("heading");
        (h ? h : object.append_attribute("heading")).set_value("0");
        ++result.changed;
        // Told after both attributes are set, so that the document sees the finished object.
        document.objectChanged(index);
        return true;
    };
    if (among) {
        // An index out of range is skipped and does not end the loop; only a refused change does.
        for (int i : *among)
            if (i >= 0 && i < document.objectCount() && !randomize(i))
                break;
        return result;
    }
    for (int i = 0; i < document.objectCount(); ++i)
        if (!randomize(i))
            break;
    return result;
}

RandomizeResult randomizeScalesAsStep(PlacementEditor& editor, const ObjectNameLookup& nameOf,
                                      const QString& name, const QString& minText, const QString& maxText,
                                      const UnitRandom& random, const std::vector<int>* among)
{
    // Declared outside the step, so it still reads as nothing changed if the step ends before
    // randomizeScales returns.
    RandomizeResult result;
    // A snapshot that cannot be written is reported and changes nothing.
    runReported([&] {
        editor.changeObjects(UndoChangeParameter, [&](const std::function<bool()>& step) {
            result = randomizeScales(editor.document(), nameOf, name, minText, maxText, random, step, among);
        });
    });
    // A refused bound comes before the counts, as it also leaves changed at 0. A run by name that
    // matches no object says nothing.
    if (!result.failure.isEmpty())
        prompts().message(Message::info(result.failure));
    else if (result.changed == 1)
        logStatus(QCoreApplication::translate("hx::Geo", "Scale randomized for 1 object"));
    else if (result.changed > 0)
        logStatus(
            QCoreApplication::translate("hx::Geo", "Scale randomized for %1 objects").arg(result.changed));
    else if (among)
        logStatus(QCoreApplication::translate("hx::Geo", "No selected library object to randomize"));
    return result;
}

} // namespace hx
