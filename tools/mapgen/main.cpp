// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the demo map background: an orthophoto-like GeoTIFF in UTM zone 31
// north (grass with a runway and a taxiway) around the demo objects, and a
// GeoJSON of the runway and apron outlines, so the demo opens over both and
// both GDAL paths run end to end.
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kLat = 52.3091, kLon = 4.7648; // the middle of the demo objects
constexpr int kSize = 1200;                     // pixels of half a metre
constexpr double kPixel = 0.5;
constexpr double kPi = 3.14159265358979323846;

struct Strip
{
    double east, north; // centre, metres from the middle of the raster
    double heading;     // degrees from north
    double length, width;
};
const Strip kRunway{60, -150, 60, 520, 45};
const Strip kTaxiway{-20, -60, 150, 200, 18};

// Where a ground point lies along and across a strip.
void alongAcross(const Strip& s, double e, double n, double& along, double& across)
{
    const double h = s.heading * kPi / 180;
    const double de = e - s.east, dn = n - s.north;
    along = de * std::sin(h) + dn * std::cos(h);
    across = de * std::cos(h) - dn * std::sin(h);
}

bool inside(const Strip& s, double e, double n)
{
    double along = 0, across = 0;
    alongAcross(s, e, n, along, across);
    return std::abs(along) <= s.length / 2 && std::abs(across) <= s.width / 2;
}

double noise(int x, int y)
{
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double(h & 0xffff) / 65535.0;
}

void pixel(double e, double n, int x, int y, unsigned char rgb[3])
{
    double along = 0, across = 0;
    alongAcross(kRunway, e, n, along, across);
    const double grain = noise(x, y) * 0.25 + noise(x / 8, y / 8) * 0.2;
    if (inside(kRunway, e, n)) {
        const bool centreline = std::abs(across) < 0.6 && std::fmod(along + 1000, 50) < 30;
        const bool threshold = std::abs(along) > kRunway.length / 2 - 30 && std::fmod(across + 100, 4) < 1.8;
        const int grey = centreline || threshold ? 235 : int(70 + 30 * grain);
        rgb[0] = rgb[1] = rgb[2] = (unsigned char)grey;
        return;
    }
    if (inside(kTaxiway, e, n)) {
        rgb[0] = rgb[1] = rgb[2] = (unsigned char)(95 + 30 * grain);
        return;
    }
    rgb[0] = (unsigned char)(60 + 50 * grain);
    rgb[1] = (unsigned char)(105 + 70 * grain);
    rgb[2] = (unsigned char)(40 + 30 * grain);
}

OGRSpatialReference utm()
{
    OGRSpatialReference srs;
    srs.importFromEPSG(32631);
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

OGRSpatialReference wgs84()
{
    OGRSpatialReference srs;
    srs.SetWellKnownGeogCS("WGS84");
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

bool writeRaster(const std::string& path, double west, double north)
{
    GDALDriver* tiff = GetGDALDriverManager()->GetDriverByName("GTiff");
    char** options = CSLSetNameValue(nullptr, "COMPRESS", "DEFLATE");
    GDALDataset* d = tiff->Create(path.c_str(), kSize, kSize, 3, GDT_Byte, options);
    CSLDestroy(options);
    if (!d)
        return false;
    double gt[6] = {west, kPixel, 0, north, 0, -kPixel};
    d->SetGeoTransform(gt);
    const OGRSpatialReference srs = utm();
    d->SetSpatialRef(&srs);
    std::vector<unsigned char> line(std::size_t(kSize) * 3);
    int bands[3] = {1, 2, 3};
    bool ok = true;
    for (int y = 0; y < kSize && ok; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double e = (x + 0.5 - kSize / 2.0) * kPixel, n = (kSize / 2.0 - y - 0.5) * kPixel;
            pixel(e, n, x, y, &line[std::size_t(x) * 3]);
        }
        ok = d->RasterIO(GF_Write, 0, y, kSize, 1, line.data(), kSize, 1, GDT_Byte, 3, bands, 3, 0, 1) ==
             CE_None;
    }
    GDALClose(d);
    return ok;
}

// The strip's corners as a closed ring in longitude and latitude.
OGRPolygon outline(const Strip& s, double middleEast, double middleNorth, OGRCoordinateTransformation& toGeo)
{
    const double h = s.heading * kPi / 180;
    const double ae = std::sin(h) * s.length / 2, an = std::cos(h) * s.length / 2;
    const double ce = std::cos(h) * s.width / 2, cn = -std::sin(h) * s.width / 2;
    OGRLinearRing ring;
    for (const auto& [fa, fc] : {std::pair{1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}})
        ring.addPoint(middleEast + s.east + fa * ae + fc * ce, middleNorth + s.north + fa * an + fc * cn);
    ring.transform(&toGeo);
    OGRPolygon p;
    p.addRing(&ring);
    return p;
}

bool writeOutlines(const std::string& path, double middleEast, double middleNorth)
{
    GDALDriver* json = GetGDALDriverManager()->GetDriverByName("GeoJSON");
    GDALDataset* d = json->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    if (!d)
        return false;
    OGRSpatialReference geo = wgs84(), plane = utm();
    std::unique_ptr<OGRCoordinateTransformation> toGeo(OGRCreateCoordinateTransformation(&plane, &geo));
    OGRLayer* layer = d->CreateLayer("outlines", &geo, wkbPolygon, nullptr);
    OGRFieldDefn name("name", OFTString);
    layer->CreateField(&name);
    const Strip apron{-15, 15, 45, 190, 120};
    const std::pair<const char*, Strip> shapes[] = {
        {"runway", kRunway}, {"taxiway", kTaxiway}, {"apron", apron}};
    bool ok = true;
    for (const auto& [label, strip] : shapes) {
        OGRFeature f(layer->GetLayerDefn());
        f.SetField("name", label);
        OGRPolygon p = outline(strip, middleEast, middleNorth, *toGeo);
        f.SetGeometry(&p);
        ok = ok && layer->CreateFeature(&f) == OGRERR_NONE;
    }
    GDALClose(d);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: hx_mapgen OUTPUT_FOLDER\n");
        return 2;
    }
    GDALAllRegister();
    const std::string folder = argv[1];
    OGRSpatialReference geo = wgs84(), plane = utm();
    std::unique_ptr<OGRCoordinateTransformation> toPlane(OGRCreateCoordinateTransformation(&geo, &plane));
    double e = kLon, n = kLat;
    if (!toPlane || !toPlane->Transform(1, &e, &n))
        return 1;
    const double west = std::round(e) - kSize * kPixel / 2, north = std::round(n) + kSize * kPixel / 2;
    const double middleEast = std::round(e), middleNorth = std::round(n);
    std::remove((folder + "/demo-outlines.geojson").c_str());
    if (!writeRaster(folder + "/demo-ground.tif", west, north) ||
        !writeOutlines(folder + "/demo-outlines.geojson", middleEast, middleNorth)) {
        std::fprintf(stderr, "hx_mapgen: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
