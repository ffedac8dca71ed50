// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/paths.h"
#include "common/statuslog.h"
#include "map/maplayer.h"
#include "map/spatialindex.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gdal.h>
#include <gdal_alg.h>
#include <gdalwarper.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <list>
#include <map>
#include <mutex>
#include <tuple>

namespace hx {

namespace {

void registerDrivers()
{
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
}

// GDAL's complaints go to the layer's message, not to the console.
class QuietGdal
{
  public:
    QuietGdal()
    {
        CPLPushErrorHandler(CPLQuietErrorHandler);
        CPLErrorReset();
    }
    ~QuietGdal() { CPLPopErrorHandler(); }
    QuietGdal(const QuietGdal&) = delete;
    QuietGdal& operator=(const QuietGdal&) = delete;

    static QString reason(const QString& fallback)
    {
        const QString text = QString::fromUtf8(CPLGetLastErrorMsg()).trimmed();
        return text.isEmpty() ? fallback : text;
    }
};

struct DatasetCloser
{
    void operator()(GDALDataset* d) const { GDALClose(d); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

OGRSpatialReference planeReference(const MapProjection& projection)
{
    OGRSpatialReference srs;
    srs.importFromProj4(projection.proj4().toUtf8().constData());
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

// The CRS of a file that carries none itself: a .prj beside it, as GIS tools
// write next to a world file.
QString sidecarReference(const QString& path)
{
    const QFileInfo info(path);
    for (const QString& ext : {QStringLiteral(".prj"), QStringLiteral(".PRJ")}) {
        QFile prj(joinPath(info.absolutePath(), info.completeBaseName() + ext));
        if (!prj.open(QIODevice::ReadOnly))
            continue;
        OGRSpatialReference srs;
        if (srs.SetFromUserInput(prj.readAll().trimmed().constData()) != OGRERR_NONE)
            throw MapLayerError(QCoreApplication::translate("hx::Map", "%1 does not hold a coordinate system")
                                    .arg(prj.fileName()));
        char* wkt = nullptr;
        srs.exportToWkt(&wkt);
        const QString text = QString::fromUtf8(wkt);
        CPLFree(wkt);
        return text;
    }
    return {};
}

QString planeWkt(const MapProjection& projection)
{
    char* wkt = nullptr;
    planeReference(projection).exportToWkt(&wkt);
    const QString text = QString::fromUtf8(wkt);
    CPLFree(wkt);
    return text;
}

// ---- Rasters ---------------------------------------------------------------

constexpr int kTile = 256;
constexpr std::size_t kCachedTiles = 192;

class RasterLayer final : public MapLayer
{
  public:
    RasterLayer(Dataset source, Dataset warped) : m_source(std::move(source)), m_warped(std::move(warped))
    {
        m_warped->GetGeoTransform(m_transform);
        const double w = m_warped->GetRasterXSize(), h = m_warped->GetRasterYSize();
        const QPointF a(m_transform[0], m_transform[3]);
        const QPointF b(m_transform[0] + w * m_transform[1], m_transform[3] + h * m_transform[5]);
        m_extent = QRectF(a, b).normalized();
        m_bands = m_warped->GetRasterCount();
    }

    QRectF extent() const override { return m_extent; }

    void paint(QPainter& painter, const MapView& view) override
    {
        // Tiles of a power-of-two metres per pixel no coarser than the view,
        // so each is drawn at most halved.
        const int level = int(std::floor(std::log2(view.metresPerPixel)));
        const double side = kTile * std::ldexp(1.0, level);
        const QRectF wanted = view.visiblePlane().intersected(m_extent);
        if (wanted.isEmpty())
            return;
        const qint64 tx0 = qint64(std::floor(wanted.left() / side)),
                     tx1 = qint64(std::floor(wanted.right() / side));
        const qint64 ty0 = qint64(std::floor(wanted.top() / side)),
                     ty1 = qint64(std::floor(wanted.bottom() / side));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (qint64 ty = ty0; ty <= ty1; ++ty) {
            for (qint64 tx = tx0; tx <= tx1; ++tx) {
                const QRectF plane(tx * side, ty * side, side, side);
                const QRectF screen =
                    QRectF(view.toScreen(plane.bottomLeft()), view.toScreen(plane.topRight()));
                painter.drawImage(screen.normalized(), tile({level, tx, ty}, plane));
            }
        }
    }

  private:
    using Key = std::tuple<int, qint64, qint64>;

    const QImage& tile(const Key& key, const QRectF& plane)
    {
        auto found = m_tiles.find(key);
        if (found != m_tiles.end()) {
            m_order.splice(m_order.begin(), m_order, found->second.second);
            return found->second.first;
        }
        if (m_tiles.size() >= kCachedTiles) {
            m_tiles.erase(m_order.back());
            m_order.pop_back();
        }
        m_order.push_front(key);
        return m_tiles.emplace(key, std::make_pair(readTile(plane), m_order.begin())).first->second.first;
    }

    // The tile's part of the warped raster at the tile's scale; GDAL picks the
    // overview that suits the reduction.
    QImage readTile(const QRectF& plane)
    {
        QImage image(kTile, kTile, QImage::Format_RGBA8888);
        image.fill(Qt::transparent);
        const double px0 = (plane.left() - m_transform[0]) / m_transform[1];
        const double px1 = (plane.right() - m_transform[0]) / m_transform[1];
        const double py0 = (plane.bottom() - m_transform[3]) / m_transform[5];
        const double py1 = (plane.top() - m_transform[3]) / m_transform[5];
        const double scale = kTile / (px1 - px0); // tile pixels per raster pixel
        const int W = m_warped->GetRasterXSize(), H = m_warped->GetRasterYSize();
        const int x0 = std::max(0, int(std::floor(px0))), x1 = std::min(W, int(std::ceil(px1)));
        const int y0 = std::max(0, int(std::floor(py0))), y1 = std::min(H, int(std::ceil(py1)));
        if (x1 <= x0 || y1 <= y0)
            return image;
        const int bx0 = std::clamp(int(std::lround((x0 - px0) * scale)), 0, kTile);
        const int bx1 = std::clamp(int(std::lround((x1 - px0) * scale)), 0, kTile);
        const int by0 = std::clamp(int(std::lround((y0 - py0) * scale)), 0, kTile);
        const int by1 = std::clamp(int(std::lround((y1 - py0) * scale)), 0, kTile);
        if (bx1 <= bx0 || by1 <= by0)
            return image;
        readInto(image, x0, y0, x1 - x0, y1 - y0, bx0, by0, bx1 - bx0, by1 - by0);
        return image;
    }

    void readInto(QImage& image, int x, int y, int w, int h, int bx, int by, int bw, int bh)
    {
        // The warp's own alpha band is the last one.
        const int colourBands = m_bands - 1;
        const bool grey = colourBands < 3;
        int map[4] = {1, grey ? 1 : 2, grey ? 1 : 3, m_bands};
        GByte* at = image.bits() + by * image.bytesPerLine() + bx * 4;
        GDALRasterIOExtraArg extra;
        INIT_RASTERIO_EXTRA_ARG(extra);
        extra.eResampleAlg = GRIORA_Bilinear;
        QuietGdal quiet;
        if (m_warped->RasterIO(GF_Read, x, y, w, h, at, bw, bh, GDT_Byte, 4, map, 4, image.bytesPerLine(), 1,
                               &extra) != CE_None)
            return;
        if (colourBands == 1)
            applyPalette(image, bx, by, bw, bh);
    }

    void applyPalette(QImage& image, int bx, int by, int bw, int bh)
    {
        const GDALColorTable* table = m_warped->GetRasterBand(1)->GetColorTable();
        if (!table)
            return;
        for (int y = by; y < by + bh; ++y) {
            GByte* p = image.scanLine(y) + bx * 4;
            for (int x = 0; x < bw; ++x, p += 4) {
                const GDALColorEntry* e = table->GetColorEntry(p[0]);
                if (!e)
                    continue;
                p[0] = GByte(e->c1);
                p[1] = GByte(e->c2);
                p[2] = GByte(e->c3);
            }
        }
    }

    Dataset m_source;
    Dataset m_warped;
    double m_transform[6] = {};
    QRectF m_extent;
    int m_bands = 0;
    std::list<Key> m_order;
    std::map<Key, std::pair<QImage, std::list<Key>::iterator>> m_tiles;
};

void buildOverviewsIfLarge(GDALDataset& source, const QString& path)
{
    const int w = source.GetRasterXSize(), h = source.GetRasterYSize();
    if (std::max(w, h) <= kOverviewThreshold || source.GetRasterBand(1)->GetOverviewCount() > 0)
        return;
    std::vector<int> levels;
    for (int f = 2; std::max(w, h) / f >= kTile; f *= 2)
        levels.push_back(f);
    logStatus(QCoreApplication::translate("hx::Map", "Building overviews of %1").arg(nativePath(path)));
    if (source.BuildOverviews("AVERAGE", int(levels.size()), levels.data(), 0, nullptr, nullptr, nullptr) !=
        CE_None)
        logStatus(
            QCoreApplication::translate("hx::Map",
                                        "No overviews for %1 (%2): run gdaladdo on it for smooth panning")
                .arg(nativePath(path),
                     QuietGdal::reason(QCoreApplication::translate("hx::Map", "cannot write beside it"))));
}

std::unique_ptr<MapLayer> openRaster(Dataset source, const QString& path, const MapProjection& projection)
{
    double transform[6];
    if (source->GetGeoTransform(transform) != CE_None && source->GetGCPCount() == 0)
        throw MapLayerError(
            QCoreApplication::translate("hx::Map", "it is not georeferenced (no world file)"));
    QString wkt = QString::fromUtf8(source->GetProjectionRef());
    if (wkt.isEmpty())
        wkt = sidecarReference(path);
    if (wkt.isEmpty())
        throw MapLayerError(
            QCoreApplication::translate("hx::Map", "it has no coordinate system (put a .prj beside it)"));
    buildOverviewsIfLarge(*source, path);
    GDALWarpOptions* options = GDALCreateWarpOptions();
    options->nDstAlphaBand = source->GetRasterCount() + 1;
    const QByteArray src = wkt.toUtf8(), dst = planeWkt(projection).toUtf8();
    GDALDatasetH warped = GDALAutoCreateWarpedVRTEx(GDALDataset::ToHandle(source.get()), src.constData(),
                                                    dst.constData(), GRA_Bilinear, 0.125, options, nullptr);
    GDALDestroyWarpOptions(options);
    if (!warped)
        throw MapLayerError(
            QuietGdal::reason(QCoreApplication::translate("hx::Map", "it cannot be reprojected")));
    return std::make_unique<RasterLayer>(std::move(source), Dataset(GDALDataset::FromHandle(warped)));
}

// ---- Vectors ---------------------------------------------------------------

class VectorLayer final : public MapLayer
{
  public:
    QRectF extent() const override { return m_extent; }

    void paint(QPainter& painter, const MapView& view) override
    {
        const QRectF visible = view.visiblePlane();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 255, 255), 2));
        for (const Line& l : m_lines) {
            if (!rectsMeet(l.bounds, visible))
                continue;
            QPolygonF screen;
            screen.reserve(l.points.size());
            for (const QPointF& p : l.points)
                screen << view.toScreen(p);
            painter.drawPolyline(screen);
        }
        for (const QPointF& p : m_points) {
            if (!visible.contains(p))
                continue;
            const QPointF s = view.toScreen(p);
            painter.drawLine(s + QPointF(-4, 0), s + QPointF(4, 0));
            painter.drawLine(s + QPointF(0, -4), s + QPointF(0, 4));
        }
    }

    void add(const OGRGeometry& g)
    {
        switch (wkbFlatten(g.getGeometryType())) {
        case wkbPoint: {
            const auto& p = *g.toPoint();
            addPoint({p.getX(), p.getY()});
            break;
        }
        case wkbLineString:
        case wkbLinearRing:
            addLine(*g.toLineString());
            break;
        case wkbPolygon:
            for (const OGRLinearRing* ring : *g.toPolygon())
                addLine(*ring);
            break;
        case wkbMultiPoint:
        case wkbMultiLineString:
        case wkbMultiPolygon:
        case wkbGeometryCollection:
            for (const OGRGeometry* part : *g.toGeometryCollection())
                add(*part);
            break;
        default:
            if (g.hasCurveGeometry()) {
                std::unique_ptr<OGRGeometry> linear(g.getLinearGeometry());
                if (linear)
                    add(*linear);
            }
            break;
        }
    }

    bool empty() const { return m_lines.empty() && m_points.empty(); }

  private:
    struct Line
    {
        QPolygonF points;
        QRectF bounds;
    };

    void addPoint(const QPointF& p)
    {
        m_points.push_back(p);
        grow(QRectF(p, p));
    }

    void addLine(const OGRSimpleCurve& curve)
    {
        Line l;
        l.points.reserve(curve.getNumPoints());
        for (int i = 0; i < curve.getNumPoints(); ++i)
            l.points << QPointF(curve.getX(i), curve.getY(i));
        if (l.points.isEmpty())
            return;
        l.bounds = l.points.boundingRect();
        grow(l.bounds);
        m_lines.push_back(std::move(l));
    }

    void grow(const QRectF& r)
    {
        m_extent = m_extent.isNull() ? r : spanned(m_extent, r);
        if (m_extent.isNull())
            m_extent = r.adjusted(-0.5, -0.5, 0.5, 0.5);
    }

    std::vector<Line> m_lines;
    std::vector<QPointF> m_points;
    QRectF m_extent;
};

std::unique_ptr<MapLayer> openVector(Dataset source, const QString& path, const MapProjection& projection)
{
    auto layer = std::make_unique<VectorLayer>();
    const OGRSpatialReference plane = planeReference(projection);
    for (OGRLayer* l : source->GetLayers()) {
        OGRSpatialReference own;
        if (const OGRSpatialReference* s = l->GetSpatialRef()) {
            own = *s;
        } else {
            const QString wkt = sidecarReference(path);
            if (wkt.isEmpty())
                throw MapLayerError(
                    QCoreApplication::translate("hx::Map", "layer %1 has no coordinate system")
                        .arg(l->GetName()));
            own.SetFromUserInput(wkt.toUtf8().constData());
        }
        own.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        std::unique_ptr<OGRCoordinateTransformation> to(OGRCreateCoordinateTransformation(&own, &plane));
        if (!to)
            throw MapLayerError(QuietGdal::reason(
                QCoreApplication::translate("hx::Map", "its coordinate system cannot be converted")));
        for (const auto& feature : *l) {
            OGRGeometry* g = feature->GetGeometryRef();
            if (g && g->transform(to.get()) == OGRERR_NONE)
                layer->add(*g);
        }
    }
    if (layer->empty())
        throw MapLayerError(QCoreApplication::translate("hx::Map", "it holds no points, lines or polygons"));
    return layer;
}

} // namespace

std::unique_ptr<MapLayer> openMapLayer(const QString& path, const MapProjection& projection)
{
    registerDrivers();
    QuietGdal quiet;
    const QByteArray name = QFile::encodeName(nativePath(path));
    Dataset source(GDALDataset::FromHandle(GDALOpenEx(
        name.constData(), GDAL_OF_RASTER | GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr,
        nullptr, nullptr)));
    if (!source)
        throw MapLayerError(QuietGdal::reason(QCoreApplication::translate("hx::Map", "GDAL cannot open it")));
    if (source->GetRasterCount() > 0)
        return openRaster(std::move(source), path, projection);
    if (source->GetLayerCount() > 0)
        return openVector(std::move(source), path, projection);
    throw MapLayerError(
        QCoreApplication::translate("hx::Map", "it holds neither a raster nor a vector layer"));
}

} // namespace hx
