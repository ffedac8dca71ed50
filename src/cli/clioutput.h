// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace hx {

// One record of a table a script reads: field values in the header's order;
// `numeric` marks the values JSON writes as numbers.
struct CliRecord
{
    QStringList values;
    std::vector<bool> numeric;
};

// RFC 4180: a field with a comma, quote or line break is quoted, quotes doubled.
QString csvField(const QString& value);
QString csvTable(const QStringList& header, const std::vector<CliRecord>& records);
// One array of objects with the header's names as keys.
QString jsonTable(const QStringList& header, const std::vector<CliRecord>& records);
QString jsonString(const QString& value);
// Whether text is a number as JSON writes one, so it can go out unquoted as it stands.
bool isJsonNumber(const QString& text);

} // namespace hx
