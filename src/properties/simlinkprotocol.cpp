// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/simlinkprotocol.h"

#include "properties/simconversions.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace hx {

namespace {
const DeclaredOffset kDeclared[] = {
    {"latitude", kSimLatitude.offset, kSimLatitude.size},
    {"longitude", kSimLongitude.offset, kSimLongitude.size},
    {"heading", kSimHeading.offset, kSimHeading.size},
    {"simulatorVersion", kSimVersionOffset, kSimVersionSize},
};

QByteArray compact(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QJsonObject request(const char* command)
{
    return {{QStringLiteral("command"), QLatin1String(command)},
            {QStringLiteral("name"), QLatin1String(kSimLinkGroup)}};
}

bool fitsSize(qint64 value, int size)
{
    if (size >= 8)
        return true;
    const int bits = 8 * size;
    return value >= -(qint64(1) << (bits - 1)) && value < (qint64(1) << bits);
}
} // namespace

std::span<const DeclaredOffset> declaredOffsets()
{
    return kDeclared;
}

const DeclaredOffset* findDeclaredOffset(int offset, int size)
{
    for (const DeclaredOffset& d : kDeclared)
        if (d.offset == offset && d.size == size)
            return &d;
    return nullptr;
}

QByteArray declareRequest()
{
    QJsonArray offsets;
    for (const DeclaredOffset& d : kDeclared)
        offsets.append(QJsonObject{{QStringLiteral("name"), QLatin1String(d.name)},
                                   {QStringLiteral("address"), d.offset},
                                   {QStringLiteral("type"), QStringLiteral("int")},
                                   {QStringLiteral("size"), d.size}});
    QJsonObject o = request("offsets.declare");
    o.insert(QStringLiteral("offsets"), offsets);
    return compact(o);
}

QByteArray readRequest()
{
    QJsonObject o = request("offsets.read");
    o.insert(QStringLiteral("interval"), 0); // one answer, no updates
    return compact(o);
}

QByteArray writeRequest(const std::vector<OffsetValue>& values)
{
    QJsonArray offsets;
    for (const OffsetValue& v : values)
        offsets.append(QJsonObject{{QStringLiteral("name"), QLatin1String(v.offset->name)},
                                   {QStringLiteral("value"), QJsonValue(v.value)}});
    QJsonObject o = request("offsets.write");
    o.insert(QStringLiteral("offsets"), offsets);
    return compact(o);
}

std::optional<QJsonObject> acceptAnswer(const QByteArray& message, const char* command)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(message, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue c = o.value(QStringLiteral("command"));
    const QJsonValue n = o.value(QStringLiteral("name"));
    const QJsonValue s = o.value(QStringLiteral("success"));
    if (!c.isString() || c.toString() != QLatin1String(command) || !n.isString() ||
        n.toString() != QLatin1String(kSimLinkGroup) || !s.isBool() || !s.toBool())
        return std::nullopt;
    return o;
}

std::optional<qint64> answerValue(const QJsonObject& answer, const DeclaredOffset& offset)
{
    const QJsonValue data = answer.value(QStringLiteral("data"));
    if (!data.isObject())
        return std::nullopt;
    const QJsonValue v = data.toObject().value(QLatin1String(offset.name));
    if (!v.isDouble())
        return std::nullopt;
    // toInteger gives its default unless the number is whole and fits 64 bits.
    const qint64 value = v.toInteger(0);
    if (value != v.toInteger(1) || !fitsSize(value, offset.size))
        return std::nullopt;
    return value;
}

} // namespace hx
