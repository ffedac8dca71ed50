// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace hx {

class ConfigDocument;

// What the import and the conversion window call the built-in RD series.
inline const QString kRdFormula = QStringLiteral("RD (formula)");

// A reference system's coordinates to WGS 84 longitude and latitude through
// PROJ, for one source system. Where PROJ knows a better way from the source
// to ETRS89 than to WGS 84 (the RDNAPTRANS grid for RD), that way is taken:
// in Europe the two agree to within a metre, which PROJ itself assumes
// between them.
class CrsTransform
{
  public:
    struct Created;
    // `definition` is what PROJ reads: OGC or ESRI WKT, "EPSG:n", or a PROJ
    // string of a system, with or without "+type=crs".
    static Created create(const QString& definition);
    ~CrsTransform();
    CrsTransform(const CrsTransform&) = delete;
    CrsTransform& operator=(const CrsTransform&) = delete;

    QString sourceName() const { return m_sourceName; }
    // The operation PROJ applies, by its name in PROJ's database.
    QString operationName() const { return m_operationName; }
    bool usesGrid() const { return m_usesGrid; }
    // One line for the user: the operation, and whether a grid or a
    // Helmert transformation is behind it.
    QString description() const;

    // x, y: easting and northing (or longitude and latitude) in the source's
    // units, replaced in place by WGS 84 longitude and latitude in degrees.
    // Returns the index of the first point PROJ could not transform, or -1.
    qsizetype toWgs84(double* x, double* y, qsizetype count) const;

    // Whether a transformed point lies in the source's area of use; true
    // where the source names none.
    bool inAreaOfUse(double lon, double lat) const;

  private:
    struct Proj;
    CrsTransform();

    std::unique_ptr<Proj> m_proj;
    QString m_sourceName;
    QString m_operationName;
    bool m_usesGrid = false;
    bool m_hasArea = false;
    double m_west = 0, m_south = 0, m_east = 0, m_north = 0;
};

struct CrsTransform::Created
{
    std::unique_ptr<CrsTransform> transform;
    QString reason; // PROJ's own words when there is no transform
};

// What the user typed or chose: the formula, or a definition PROJ reads
// ("28992" alone means "EPSG:28992").
bool isRdFormula(const QString& choice);
QString crsDefinition(const QString& choice);

// The choices offered when a shapefile has no .prj, the remembered one first.
QStringList importCrsChoices(const QString& remembered);

// The reference system last chosen for a shapefile without a .prj, kept in
// config.xml; the formula until one is chosen.
QString rememberedImportCrs(const ConfigDocument& config);
void rememberImportCrs(ConfigDocument& config, const QString& choice);

// The reference system an import of shpPath reads a file without a .prj in:
// asked through the prompt service (the remembered one offered first) and
// remembered; not asked when the file has its .prj. Nothing when cancelled.
std::optional<QString> askImportCrs(const QString& shpPath, ConfigDocument& config);

// The WGS 84 definition the export writes beside its shapefile, in the ESRI
// form GIS programs read from a .prj.
extern const char kWgs84EsriWkt[];

// "IN.prj" beside "IN.shp": the one there (either case of the extension) or
// "" when there is none, and the name the export writes.
QString prjBeside(const QString& shpPath);
QString prjPathFor(const QString& shpPath);

} // namespace hx
