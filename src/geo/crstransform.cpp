// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/crstransform.h"

#include "common/prompts.h"
#include "config/configdocument.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <proj.h>

#include <cmath>
#include <cstring>

namespace hx {

namespace {

constexpr char kConfigElement[] = "ShapefileCrs";

struct PjDeleter
{
    void operator()(PJ* p) const { proj_destroy(p); }
};
using Pj = std::unique_ptr<PJ, PjDeleter>;

struct ContextDeleter
{
    void operator()(PJ_CONTEXT* c) const { proj_context_destroy(c); }
};

// PROJ says why it refused something only through its log.
void keepLastError(void* data, int level, const char* message)
{
    if (level != PJ_LOG_ERROR || !message)
        return;
    QString text = QString::fromUtf8(message).trimmed();
    // "proj_create: missing ]": the function's name means nothing to a user.
    if (text.startsWith(QLatin1String("proj_")) && text.contains(QLatin1String(": ")))
        text = text.mid(text.indexOf(QLatin1String(": ")) + 2);
    *static_cast<QString*>(data) = text;
}

struct Candidate
{
    Pj operation;
    double accuracy = -1; // metres; negative when PROJ does not know
    bool grid = false;
};

// PROJ's best usable way from source to target, as proj_create_crs_to_crs
// ranks them: operations whose grid is missing are left out.
Candidate bestOperation(PJ_CONTEXT* ctx, const PJ* source, const PJ* target)
{
    Candidate best;
    PJ_OPERATION_FACTORY_CONTEXT* factory = proj_create_operation_factory_context(ctx, nullptr);
    if (!factory)
        return best;
    proj_operation_factory_context_set_grid_availability_use(
        ctx, factory, PROJ_GRID_AVAILABILITY_DISCARD_OPERATION_IF_MISSING_GRID);
    proj_operation_factory_context_set_spatial_criterion(ctx, factory,
                                                         PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    PJ_OBJ_LIST* list = proj_create_operations(ctx, source, target, factory);
    proj_operation_factory_context_destroy(factory);
    const int count = list ? proj_list_get_count(list) : 0;
    for (int i = 0; i < count && !best.operation; ++i) {
        Pj op(proj_list_get(ctx, list, i));
        if (!op || !proj_coordoperation_is_instantiable(ctx, op.get()))
            continue;
        // A map projection alone changes no datum: PROJ gives it no accuracy, but it is exact.
        if (proj_coordoperation_has_ballpark_transformation(ctx, op.get()))
            best.accuracy = -1;
        else if (proj_get_type(op.get()) == PJ_TYPE_CONVERSION)
            best.accuracy = 0;
        else
            best.accuracy = proj_coordoperation_get_accuracy(ctx, op.get());
        best.grid = proj_coordoperation_get_grid_used_count(ctx, op.get()) > 0;
        best.operation = std::move(op);
    }
    proj_list_destroy(list);
    return best;
}

// ETRS89 only where it is the better way: a grid PROJ has, or a known
// accuracy finer than the one to WGS 84.
bool preferEtrs(const Candidate& wgs, const Candidate& etrs)
{
    if (!etrs.operation || etrs.accuracy < 0)
        return false;
    if (!wgs.operation)
        return true;
    if (etrs.grid != wgs.grid)
        return etrs.grid;
    return wgs.accuracy < 0 || etrs.accuracy < wgs.accuracy;
}

bool knownArea(double west, double south, double east, double north)
{
    return west > -1000 && south > -1000 && east > -1000 && north > -1000;
}

} // namespace

const char kWgs84EsriWkt[] = "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
                             "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";

struct CrsTransform::Proj
{
    QString lastError;
    std::unique_ptr<PJ_CONTEXT, ContextDeleter> ctx{proj_context_create()};
    Pj operation; // destroyed before the context it lives in

    Proj() { proj_log_func(ctx.get(), &lastError, keepLastError); }
    ~Proj() { operation.reset(); }

    QString reason(const char* otherwise) const
    {
        if (!lastError.isEmpty())
            return lastError;
        const int err = proj_context_errno(ctx.get());
        if (err != 0)
            return QString::fromUtf8(proj_context_errno_string(ctx.get(), err));
        return QCoreApplication::translate("hx::Geo", otherwise);
    }
};

CrsTransform::CrsTransform() : m_proj(std::make_unique<Proj>()) {}

CrsTransform::~CrsTransform() = default;

namespace {
// PROJ reads a PROJ string as an operation unless it says "type=crs"; its
// own tools add that for the user, and "+proj=utm +zone=31" typed into the
// editor means that system too. A pipeline is an operation whatever it says.
Pj readCrs(PJ_CONTEXT* ctx, const QString& definition)
{
    const QByteArray text = definition.trimmed().toUtf8();
    Pj read(proj_create(ctx, text.constData()));
    const bool projString = text.startsWith('+') || text.startsWith("proj=");
    if (!read || proj_is_crs(read.get()) || !projString || text.contains("type=crs") ||
        text.contains("proj=pipeline"))
        return read;
    Pj asCrs(proj_create(ctx, (text + " +type=crs").constData()));
    return asCrs && proj_is_crs(asCrs.get()) ? std::move(asCrs) : std::move(read);
}
} // namespace

CrsTransform::Created CrsTransform::create(const QString& definition)
{
    std::unique_ptr<CrsTransform> t(new CrsTransform);
    Proj& p = *t->m_proj;
    PJ_CONTEXT* ctx = p.ctx.get();
    const Pj source = readCrs(ctx, definition);
    if (!source)
        return {nullptr, p.reason(QT_TRANSLATE_NOOP("hx::Geo", "PROJ cannot read it"))};
    if (!proj_is_crs(source.get()))
        return {nullptr, QCoreApplication::translate("hx::Geo", "it is not a coordinate reference system")};
    const Pj wgs84(proj_create(ctx, "EPSG:4326"));
    const Pj etrs89(proj_create(ctx, "EPSG:4258"));
    Candidate toWgs = bestOperation(ctx, source.get(), wgs84.get());
    Candidate toEtrs = bestOperation(ctx, source.get(), etrs89.get());
    Candidate& chosen = preferEtrs(toWgs, toEtrs) ? toEtrs : toWgs;
    if (!chosen.operation)
        return {nullptr, p.reason(QT_TRANSLATE_NOOP("hx::Geo", "PROJ knows no way from it to WGS 84"))};
    // Easting before northing and longitude before latitude, whatever the
    // axis order of the definitions: the order a shapefile stores.
    p.operation.reset(proj_normalize_for_visualization(ctx, chosen.operation.get()));
    if (!p.operation)
        return {nullptr, p.reason(QT_TRANSLATE_NOOP("hx::Geo", "PROJ cannot order its axes"))};
    t->m_sourceName = QString::fromUtf8(proj_get_name(source.get()));
    t->m_operationName = QString::fromUtf8(proj_get_name(chosen.operation.get()));
    t->m_usesGrid = chosen.grid;
    t->m_hasArea =
        proj_get_area_of_use(ctx, source.get(), &t->m_west, &t->m_south, &t->m_east, &t->m_north, nullptr) &&
        knownArea(t->m_west, t->m_south, t->m_east, t->m_north);
    // A .prj in ESRI form names no area of its own; the operation's is the same region.
    if (!t->m_hasArea)
        t->m_hasArea = proj_get_area_of_use(ctx, chosen.operation.get(), &t->m_west, &t->m_south, &t->m_east,
                                            &t->m_north, nullptr) &&
                       knownArea(t->m_west, t->m_south, t->m_east, t->m_north);
    return {std::move(t), {}};
}

QString CrsTransform::description() const
{
    if (m_usesGrid)
        return QCoreApplication::translate("hx::Geo", "%1, with the RDNAPTRANS grid").arg(m_operationName);
    PJ_CONTEXT* ctx = m_proj->ctx.get();
    const char* definition = proj_as_proj_string(ctx, m_proj->operation.get(), PJ_PROJ_5, nullptr);
    if (definition && std::strstr(definition, "proj=helmert"))
        return QCoreApplication::translate("hx::Geo", "%1, a Helmert transformation (no grid)")
            .arg(m_operationName);
    return m_operationName;
}

qsizetype CrsTransform::toWgs84(double* x, double* y, qsizetype count) const
{
    if (count <= 0)
        return -1;
    proj_trans_generic(m_proj->operation.get(), PJ_FWD, x, sizeof(double), std::size_t(count), y,
                       sizeof(double), std::size_t(count), nullptr, 0, 0, nullptr, 0, 0);
    // A point PROJ could not transform comes back as HUGE_VAL.
    for (qsizetype i = 0; i < count; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]))
            return i;
    }
    return -1;
}

bool CrsTransform::inAreaOfUse(double lon, double lat) const
{
    if (!m_hasArea)
        return true;
    if (lat < m_south || lat > m_north)
        return false;
    // An area across the antimeridian has its west edge east of its east edge.
    if (m_west <= m_east)
        return lon >= m_west && lon <= m_east;
    return lon >= m_west || lon <= m_east;
}

bool isRdFormula(const QString& choice)
{
    const QString c = choice.trimmed();
    return c.isEmpty() || c.compare(kRdFormula, Qt::CaseInsensitive) == 0;
}

QString crsDefinition(const QString& choice)
{
    const QString c = choice.trimmed();
    bool number = false;
    c.toUInt(&number);
    return number ? QStringLiteral("EPSG:") + c : c;
}

QStringList importCrsChoices(const QString& remembered)
{
    QStringList choices{kRdFormula, QStringLiteral("EPSG:28992"), QStringLiteral("EPSG:4326"),
                        QStringLiteral("EPSG:32631"), QStringLiteral("EPSG:2154")};
    const QString r = isRdFormula(remembered) ? kRdFormula : crsDefinition(remembered);
    choices.removeAll(r);
    choices.prepend(r);
    return choices;
}

QString rememberedImportCrs(const ConfigDocument& config)
{
    const QString stored = config.isLoaded() ? config.text(kConfigElement).trimmed() : QString();
    return isRdFormula(stored) ? kRdFormula : stored;
}

void rememberImportCrs(ConfigDocument& config, const QString& choice)
{
    if (!config.isLoaded())
        return;
    const QString value = isRdFormula(choice) ? kRdFormula : crsDefinition(choice);
    if (config.element(kConfigElement))
        config.setText(kConfigElement, value);
    else
        config.append(kConfigElement, value);
}

std::optional<QString> askImportCrs(const QString& shpPath, ConfigDocument& config)
{
    const QString remembered = rememberedImportCrs(config);
    if (!prjBeside(shpPath).isEmpty())
        return remembered;
    ChoiceRequest ask;
    ask.title = QCoreApplication::translate("hx::Geo", "Import SHP");
    ask.label =
        QCoreApplication::translate("hx::Geo", "%1 has no .prj file naming its reference system.\n"
                                               "Reference system of its points (%2, or an EPSG code):")
            .arg(QFileInfo(shpPath).fileName(), kRdFormula);
    ask.choices = importCrsChoices(remembered);
    ask.editable = true;
    const QString choice = prompts().chooseText(ask).trimmed();
    if (choice.isEmpty())
        return std::nullopt;
    const QString chosen = isRdFormula(choice) ? kRdFormula : crsDefinition(choice);
    // A typing mistake PROJ cannot read is not offered first next time.
    if (chosen == kRdFormula || CrsTransform::create(chosen).transform)
        rememberImportCrs(config, choice);
    return chosen;
}

QString prjPathFor(const QString& shpPath)
{
    // As the library names the companion files: any extension gives way.
    const QString suffix = QFileInfo(shpPath).suffix();
    const QString base = suffix.isEmpty() ? shpPath : shpPath.left(shpPath.size() - suffix.size() - 1);
    return base + QStringLiteral(".prj");
}

QString prjBeside(const QString& shpPath)
{
    const QString lower = prjPathFor(shpPath);
    if (QFileInfo::exists(lower))
        return lower;
    const QString upper = lower.left(lower.size() - 3) + QStringLiteral("PRJ");
    return QFileInfo::exists(upper) ? upper : QString();
}

} // namespace hx
