// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pugixml.hpp>

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace hx {

class PlacementDocument;

// 32 upper-case hex digits, no braces or hyphens; "" for the null GUID.
QString formatGuid(const QUuid& guid);
// A new GUID in that form; "" when the generator fails.
QString newGUID();

// The sourceFile of every ModelData of the document, for exact comparison.
QSet<QString> declaredModelSources(const PlacementDocument& document);
// Appends the comment "Object definition of <path>" and the ModelData at the
// end of the root. The caller reports the structure change once it is done.
pugi::xml_node declareLocalModel(PlacementDocument& document, const QString& guid, const QString& sourceFile);
// Names of the files directly in the folder whose last three characters are
// "mdl" in any case, in name order without regard to case.
QStringList mdlFilesIn(const QString& folder);

// Removes the model's declarations and every object placed from it, each with
// the comment just before it. Returns how many placed objects went.
int removeLocalModel(PlacementDocument& document, const QString& guid);

} // namespace hx
