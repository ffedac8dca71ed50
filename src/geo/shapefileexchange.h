// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <pugixml.hpp>

#include <functional>

namespace hx {

class PlacementDocument;

// The catalogue's display name for a key ("!unknown!" when it has none).
using ObjectNameLookup = std::function<QString(const QString& key)>;

// What the export writes for one placed object.
struct ExportRecord
{
    double lon = 0;
    double lat = 0;
    QString code;
    QString guid;
    QString comment;
    double heading = 0;
};

ExportRecord exportRecord(const pugi::xml_node& sceneryObject, const ObjectNameLookup& nameOf);

struct ShapefileResult
{
    bool ok = true;
    QString failure; // names the file and what failed
};

// Every placed object as a point, with the code, guid, xmlComment and aoo fields.
// Existing files of that name are replaced.
ShapefileResult exportSHP(const QString& path, const PlacementDocument& document,
                          const ObjectNameLookup& nameOf);

// Receives the points of an import in file order. addPoint may throw; the
// import then stops and the failure goes to the caller.
class ShapefileImportSink
{
  public:
    virtual ~ShapefileImportSink() = default;
    virtual void begin(qsizetype total) { Q_UNUSED(total); }
    virtual void addPoint(const QString& key, double latitude, double longitude) = 0;
    // Asked before each point; false stops the import, keeping what was added.
    virtual bool keepGoing(qsizetype done, qsizetype total)
    {
        Q_UNUSED(done);
        Q_UNUSED(total);
        return true;
    }
    // Called however the import ends, also when addPoint threw.
    virtual void end() {}
};

enum class ImportStatus { Completed, NotPoints, NoTextField, Cancelled, Failed };

struct ImportResult
{
    ImportStatus status = ImportStatus::Completed;
    qsizetype added = 0;
    QString failure;         // for Failed: names the file and what failed
    qsizetype outside = 0;   // added points outside the reference system's area of use
    QString referenceSystem; // of the points read, as PROJ names it; "" for the RD formula
};

// Reads a point shapefile whose table has a "Text" field holding the catalogue
// key of each point. With IN.prj beside it, its points are in the reference
// system that file names; without one, in `crsWithoutPrj` (the RD formula or
// a definition PROJ reads). Every point ends in WGS 84.
// With overridePrj the points are read in crsWithoutPrj even when IN.prj says
// otherwise (a user who knows better than the file).
ImportResult importSHP(const QString& path, ShapefileImportSink& sink, const QString& crsWithoutPrj,
                       bool overridePrj = false);
ImportResult importSHP(const QString& path, ShapefileImportSink& sink);

} // namespace hx
