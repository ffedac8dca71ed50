// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/shapefileexchange.h"

#include "common/checkedfilewriter.h"
#include "common/numbertext.h"
#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "document/placementedits.h"
#include "geo/crstransform.h"
#include "geo/memoryshapefiles.h"
#include "geo/rdtransform.h"

#include <QCoreApplication>
#include <QFile>

#include <shapefil.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace hx {

namespace {

// shapelib reports its own reason through a hook that carries no context;
// everything here runs on the interface thread, so one slot is enough.
QString g_libraryError;

// The Error hook for export and import alike. A later message replaces an earlier one, and
// exportSHP and importSHP clear the slot as they start, so failureText cannot quote a message left
// from a previous run.
void captureLibraryError(const char* message)
{
    g_libraryError = QString::fromLocal8Bit(message);
}

// Used for import, which reads through shapelib's default file functions with just the error hook
// replaced; export takes the in-memory hooks instead. The static keeps the returned pointer valid
// after the call.
SAHooks* hooks()
{
    static SAHooks h = [] {
        SAHooks s;
        SASetupDefaultHooks(&s);
        s.Error = captureLibraryError;
        return s;
    }();
    return &h;
}

// With these three deleters shapelib's handles and shapes are released on early returns too. For a
// file being exported, the close is also what writes it.
struct ShpCloser
{
    void operator()(SHPInfo* h) const { SHPClose(h); }
};
struct DbfCloser
{
    void operator()(DBFInfo* h) const { DBFClose(h); }
};
struct ShapeFreer
{
    void operator()(SHPObject* o) const { SHPDestroyObject(o); }
};
using ShpFile = std::unique_ptr<SHPInfo, ShpCloser>;
using DbfFile = std::unique_ptr<DBFInfo, DbfCloser>;
using Shape = std::unique_ptr<SHPObject, ShapeFreer>;

// Why, as far as it is known: a file that could not be written says so
// before what the library made of reading it back.
QString failureText(QString text)
{
    // Taking the failure clears it, so it is quoted in one message only. When exportSHP has taken
    // it already, the library's own message is added here instead, if there is one.
    if (QString unwritten; takeMemoryFileFailure(unwritten))
        text += QStringLiteral(" (%1)").arg(unwritten);
    else if (!g_libraryError.isEmpty())
        text += QStringLiteral(" (%1)").arg(g_libraryError.trimmed());
    return text;
}

ShapefileResult failed(const QString& text)
{
    return {false, failureText(text)};
}

// The table's strings are in the Windows ANSI code page its header declares.
QByteArray tableText(const QString& text)
{
    // Latin-1 gives one byte per character, so a field's width in bytes is also its width in
    // characters.
    return text.toLatin1();
}

QString withoutAll(QString text, const QString& part)
{
    // Removes the part wherever it stands, not just at the end, and minds case: "a.mdl.mdl"
    // becomes "a", "a.MDL" stays.
    return text.remove(part);
}

struct FieldSpec
{
    const char* name;
    DBFFieldType type;
    int width;
    int decimals;
};

// The order is the column number that writeRecord uses, so a field moved or inserted here must be
// moved there too. The width of aoo leaves three characters before the point: 359 with twelve
// decimals takes 3 + 1 + 12 = 16.
constexpr FieldSpec kExportFields[] = {
    {"code", FTString, 65, 0},
    {"guid", FTString, 33, 0},
    {"xmlComment", FTString, 65, 0},
    {"aoo", FTDouble, 16, 12},
};

bool writeRecord(DBFHandle dbf, int row, const ExportRecord& r)
{
    // A string cut to its field's width reports false, which is not a failure.
    DBFWriteStringAttribute(dbf, row, 0, tableText(r.code).constData());
    DBFWriteStringAttribute(dbf, row, 1, tableText(r.guid).constData());
    DBFWriteStringAttribute(dbf, row, 2, tableText(r.comment).constData());
    DBFWriteDoubleAttribute(dbf, row, 3, r.heading);
    // Writing to the row just past the end appends a record, so rows must come in order from 0.
    // The count is the test of success: after row 4 the table must hold 5 records.
    return DBFGetRecordCount(dbf) == row + 1;
}

bool writePoint(SHPHandle shp, const ExportRecord& r)
{
    // x is the longitude and y the latitude; swapped, the points would be mirrored on the map.
    double x = r.lon;
    double y = r.lat;
    const Shape point(SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr));
    // -1 appends the shape, which gives it the same index as the table row written after it.
    return point && SHPWriteObject(shp, -1, point.get()) >= 0;
}

// The points are WGS 84 longitude and latitude; the .prj tells a GIS so.
ShapefileResult writeWgs84Prj(const QString& shpPath)
{
    const QString prj = prjPathFor(shpPath);
    // Checked to the end: a failure that shows only at the last flush is one.
    CheckedFileWriter file(prj);
    file.write(QByteArray(kWgs84EsriWkt));
    if (!file.commit())
        return {false, QCoreApplication::translate("hx::Geo",
                                                   "The reference system file %1 could not be written: %2")
                           .arg(prj, file.errorString())};
    return {};
}

} // namespace

ExportRecord exportRecord(const pugi::xml_node& sceneryObject, const ObjectNameLookup& nameOf)
{
    ExportRecord r;
    r.lon = leadingNumber(toQString(sceneryObject.attribute("lon").value()));
    r.lat = leadingNumber(toQString(sceneryObject.attribute("lat").value()));
    r.heading = leadingNumber(toQString(sceneryObject.attribute("heading").value()));
    // The same comment the list shows: only a comment node before the object is one.
    r.comment = commentText(sceneryObject);
    const pugi::xml_node kind = kindElement(sceneryObject);
    const char* element = kind.name();
    if (std::strcmp(element, "LibraryObject") == 0) {
        r.guid = toQString(kind.attribute("name").value());
        // A library object is stored under a name that nameOf turns into its display name, so guid
        // and code differ. An effect has one name for both, less its extension in code.
        r.code = withoutAll(nameOf(r.guid), QStringLiteral(".mdl"));
    } else if (std::strcmp(element, "Effect") == 0) {
        r.guid = toQString(kind.attribute("effectName").value());
        r.code = withoutAll(r.guid, QStringLiteral(".fx"));
    } else {
        // Other kinds are exported as well, under this word, so that points, records and document
        // objects keep the same numbering.
        r.guid = r.code = QStringLiteral("unknown");
    }
    return r;
}

// Builds the .shp and .dbf in memory, one point and one record per object under the same index,
// then closes both and adds the .prj. A failure on the way returns at once, and the handles close
// themselves.
ShapefileResult exportSHP(const QString& path, const PlacementDocument& document,
                          const ObjectNameLookup& nameOf)
{
    g_libraryError.clear();
    QString unwritten;
    // Taken only to discard it: a failure left by an earlier run would otherwise be reported as
    // this one's.
    takeMemoryFileFailure(unwritten);
    const QByteArray name = QFile::encodeName(path);
    ShpFile shp(SHPCreateLL(name.constData(), SHPT_POINT, memoryFileHooks(captureLibraryError)));
    if (!shp)
        return failed(
            QCoreApplication::translate("hx::Geo", "The shapefile %1 could not be created.").arg(path));
    DbfFile dbf(DBFCreateLL(name.constData(), "LDID/87", memoryFileHooks(captureLibraryError)));
    if (!dbf)
        return failed(
            QCoreApplication::translate("hx::Geo", "The DBase table of %1 could not be created.").arg(path));
    for (const FieldSpec& f : kExportFields) {
        if (DBFAddField(dbf.get(), f.name, f.type, f.width, f.decimals) < 0)
            return failed(QCoreApplication::translate(
                              "hx::Geo", "The field %1 could not be added to the DBase table of %2.")
                              .arg(QString::fromLatin1(f.name), path));
    }
    const std::vector<pugi::xml_node>& objects = document.objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // i is both the point's index and the table row; the messages count from 1.
        const ExportRecord r = exportRecord(objects[i], nameOf);
        if (!writePoint(shp.get(), r))
            return failed(QCoreApplication::translate("hx::Geo", "Point %1 could not be written to %2.")
                              .arg(i + 1)
                              .arg(path));
        if (!writeRecord(dbf.get(), int(i), r))
            return failed(QCoreApplication::translate(
                              "hx::Geo", "Record %1 could not be written to the DBase table of %2.")
                              .arg(i + 1)
                              .arg(path));
    }
    // The files reach the disk only as they close.
    shp.reset();
    dbf.reset();
    // The closers return nothing, so a file that could not be written shows only in this record.
    // Asking before both are closed would miss it.
    if (takeMemoryFileFailure(unwritten))
        return failed(QCoreApplication::translate("hx::Geo", "The shapefile %1 could not be written: %2")
                          .arg(path, unwritten));
    // Comes last, so a new .prj is written only once the other two files are.
    return writeWgs84Prj(path);
}

namespace {

// Owns both open files until the import ends. A refusal left as constructed means the file can be
// read; shapes and textField are to be relied on only then.
struct OpenedImport
{
    ShpFile shp;
    DbfFile dbf;
    ImportResult refusal; // status other than Completed: do not read on
    int shapes = 0;
    int textField = -1;
};

// added tells how many points the sink had already received, since a failure midway does not take
// them back.
ImportResult importFailure(const QString& text, qsizetype added = 0)
{
    ImportResult r;
    r.status = ImportStatus::Failed;
    r.added = added;
    r.failure = failureText(text);
    return r;
}

OpenedImport openImport(const QString& path)
{
    OpenedImport o;
    const QByteArray name = QFile::encodeName(path);
    // Both files open read-only. If the table then fails to open, returning o still closes the
    // shapefile, as o owns it.
    o.shp.reset(SHPOpenLL(name.constData(), "rb", hooks()));
    if (!o.shp) {
        o.refusal = importFailure(
            QCoreApplication::translate("hx::Geo", "The shapefile %1 could not be opened.").arg(path));
        return o;
    }
    o.dbf.reset(DBFOpenLL(name.constData(), "rb", hooks()));
    if (!o.dbf) {
        o.refusal = importFailure(
            QCoreApplication::translate("hx::Geo", "The DBase table of %1 could not be opened.").arg(path));
        return o;
    }
    int type = 0;
    SHPGetInfo(o.shp.get(), &o.shapes, &type, nullptr, nullptr);
    // The index is -1 when the table has no such column.
    o.textField = DBFGetFieldIndex(o.dbf.get(), "Text");
    // Just the plain point type passes; points with a height or a measure and multipoints are
    // types of their own and are refused. These two refusals carry a status but no text.
    if (type != SHPT_POINT)
        o.refusal.status = ImportStatus::NotPoints;
    else if (o.textField < 0)
        o.refusal.status = ImportStatus::NoTextField;
    return o;
}

// Ends the sink's import however the loop is left.
struct SinkSession
{
    // Holds a reference, so the sink must outlive the session. begin and end are paired by scope,
    // also when the import is cancelled or fails midway.
    ShapefileImportSink& sink;
    explicit SinkSession(ShapefileImportSink& s, qsizetype total) : sink(s) { sink.begin(total); }
    ~SinkSession() { sink.end(); }
};

// The points of a file as read, up to the first one that cannot be: x and y
// as stored, becoming longitude and latitude once converted.
struct ReadPoints
{
    // x, y and keys run in parallel: entry i of each belongs to record i of the file.
    std::vector<double> x;
    std::vector<double> y;
    QStringList keys;
    QString failure; // why reading stopped before the end
};

// Reads point and key together and stops at the first bad record instead of skipping it, so that
// the indices still match the file. The points before it are kept for import.
ReadPoints readPoints(const OpenedImport& o, const QString& path)
{
    ReadPoints r;
    r.x.reserve(std::size_t(o.shapes));
    r.y.reserve(std::size_t(o.shapes));
    r.keys.reserve(o.shapes);
    for (int i = 0; i < o.shapes; ++i) {
        const Shape shape(SHPReadObject(o.shp.get(), i));
        // A record without a vertex has no coordinates, and reading padfX[0] below would run past
        // its arrays.
        if (!shape || shape->nVertices < 1) {
            r.failure =
                QCoreApplication::translate("hx::Geo", "Point %1 of the shapefile %2 could not be read.")
                    .arg(i + 1)
                    .arg(path);
            break;
        }
        // The text lies in a buffer that shapelib reuses at the next read, so it is copied into
        // keys within this pass.
        const char* text = DBFReadStringAttribute(o.dbf.get(), i, o.textField);
        if (!text) {
            r.failure = QCoreApplication::translate("hx::Geo",
                                                    "Record %1 of the DBase table of %2 could not be read.")
                            .arg(i + 1)
                            .arg(path);
            break;
        }
        // The list builds nothing for an empty key, so the point has nowhere to go.
        if (!*text) {
            r.failure = QCoreApplication::translate(
                            "hx::Geo", "Record %1 of the DBase table of %2 has no catalogue key in "
                                       "its Text field.")
                            .arg(i + 1)
                            .arg(path);
            break;
        }
        // All checks are done by now, so the three lists grow together and stay equally long.
        r.x.push_back(shape->padfX[0]);
        r.y.push_back(shape->padfY[0]);
        r.keys << QString::fromLatin1(text);
    }
    return r;
}

// The reference system of the file: its .prj, else the caller's choice;
// no transform for the RD formula.
struct SourceSystem
{
    // Null with an empty failure means the RD formula; null with a text means that no system could
    // be set up. The caller must test failure first.
    std::unique_ptr<CrsTransform> transform;
    QString failure;
};

// A .prj that is found but cannot be opened or understood ends the import. Falling back on the
// caller's choice would read the coordinates in the wrong system and misplace the objects.
SourceSystem sourceSystem(const QString& path, const QString& crsWithoutPrj, bool overridePrj)
{
    // Overriding treats the file as if it had no .prj, which leads to the caller's choice below.
    const QString prj = overridePrj ? QString() : prjBeside(path);
    if (prj.isEmpty()) {
        if (isRdFormula(crsWithoutPrj))
            return {};
        const QString definition = crsDefinition(crsWithoutPrj);
        CrsTransform::Created c = CrsTransform::create(definition);
        if (!c.transform)
            return {nullptr, QCoreApplication::translate(
                                 "hx::Geo", "The reference system %1 is unknown: %2. Nothing was imported.")
                                 .arg(definition, c.reason)};
        return {std::move(c.transform), {}};
    }
    QFile file(prj);
    if (!file.open(QIODevice::ReadOnly))
        return {nullptr, QCoreApplication::translate(
                             "hx::Geo", "The reference system file %1 could not be opened: %2. Nothing was "
                                        "imported.")
                             .arg(prj, file.errorString())};
    CrsTransform::Created c = CrsTransform::create(QString::fromUtf8(file.readAll()));
    if (!c.transform)
        return {nullptr,
                QCoreApplication::translate(
                    "hx::Geo", "The reference system in %1 could not be read: %2. Nothing was imported.")
                    .arg(prj, c.reason)};
    return {std::move(c.transform), {}};
}

// Longitude and latitude in place of every point; returns how many made it,
// the rest from the first that failed on.
qsizetype convertPoints(ReadPoints& points, const CrsTransform* transform)
{
    const qsizetype count = qsizetype(points.x.size());
    if (!transform) {
        for (qsizetype i = 0; i < count; ++i) {
            // Both originals are copied first: each result needs x and y, and the first assignment
            // overwrites one of them.
            const double x = points.x[i];
            const double y = points.y[i];
            points.x[i] = rdToLongitude(x, y);
            points.y[i] = rdToLatitude(x, y);
        }
        return count;
    }
    const qsizetype failed = transform->toWgs84(points.x.data(), points.y.data(), count);
    // A negative result means that all were converted. With five points and a result of 3, points
    // 0 to 2 are usable.
    return failed < 0 ? count : failed;
}

} // namespace

ImportResult importSHP(const QString& path, ShapefileImportSink& sink)
{
    // The RD formula is the choice for a file that has no .prj.
    return importSHP(path, sink, kRdFormula);
}

// Opens the files, settles the reference system, then reads and converts the points before the
// sink hears of any. A file refused up to there leaves the sink untouched. After that, the points
// ahead of a bad one are still added, and the result tells both their number and the failure.
ImportResult importSHP(const QString& path, ShapefileImportSink& sink, const QString& crsWithoutPrj,
                       bool overridePrj)
{
    g_libraryError.clear();
    OpenedImport o = openImport(path);
    if (o.refusal.status != ImportStatus::Completed)
        return o.refusal;
    const SourceSystem system = sourceSystem(path, crsWithoutPrj, overridePrj);
    if (!system.failure.isEmpty())
        return importFailure(system.failure);
    ReadPoints points = readPoints(o, path);
    const qsizetype converted = convertPoints(points, system.transform.get());
    // A failed conversion lies earlier in the file than the record where reading stopped, so its
    // message replaces that one. If reading stops at record 8 and the point at index 3 cannot be
    // converted, three points are imported and record 4 is named.
    QString stop = points.failure;
    if (converted < qsizetype(points.x.size()))
        stop = QCoreApplication::translate("hx::Geo",
                                           "Record %1 of %2 could not be transformed to WGS 84 by PROJ.")
                   .arg(converted + 1)
                   .arg(path);

    ImportResult result;
    if (system.transform)
        result.referenceSystem = system.transform->sourceName();
    // The total is the number of shapes in the file, even when fewer points were converted, so
    // progress may end short of it.
    const SinkSession session(sink, o.shapes);
    for (qsizetype i = 0; i < converted; ++i) {
        // Asked before each point. Cancelling keeps those already added and counted, and the
        // session still ends the sink.
        if (!sink.keepGoing(i, o.shapes)) {
            result.status = ImportStatus::Cancelled;
            return result;
        }
        const double latitude = points.y[i];
        const double longitude = points.x[i];
        // Not a place: the object would land at 0, 0 or nowhere.
        if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90 ||
            std::fabs(longitude) > 180)
            return importFailure(
                QCoreApplication::translate("hx::Geo",
                                            "Point %1 of the shapefile %2 is no place on the earth: it "
                                            "converts to latitude %3, longitude %4.")
                    .arg(i + 1)
                    .arg(path, QString::number(latitude, 'g', 15), QString::number(longitude, 'g', 15)),
                result.added);
        sink.addPoint(points.keys[i], latitude, longitude);
        ++result.added;
        // Such a point is imported all the same and merely counted. The RD formula has no
        // transform to ask, so outside stays 0 with it.
        if (system.transform && !system.transform->inAreaOfUse(points.x[i], points.y[i]))
            ++result.outside;
    }
    if (!stop.isEmpty()) {
        // Only status and failure are copied over, which keeps the reference system and the count
        // of points outside its area in the result.
        const ImportResult failure = importFailure(stop, result.added);
        result.status = failure.status;
        result.failure = failure.failure;
    }
    return result;
}

} // namespace hx
