// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/entrytable.h"

#include <pugixml.hpp>

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace hx {

class ConfigDocument;

// generic.xml: per LibraryObject, the text of its first child node names the
// object and that of its second is the key. Elements with fewer children are
// left out. Nothing when the file cannot be loaded. `recycled`: a table whose
// storage the new one may take, when nothing else holds it.
std::shared_ptr<EntryTable> readGenericLibrary(const QString& path,
                                               std::shared_ptr<EntryTable> recycled = {});

// Files directly in the folder whose names end in "fx" in any case, in name
// order without regard to case.
std::shared_ptr<EntryTable> readEffectsFolder(const QString& folder);
// The simulator's effects folder named by the configuration.
QString effectsFolder(const ConfigDocument& config);

enum class LibraryKind { User, Tarvex };

struct LibraryFile
{
    int elementCount = 0;                // entry elements found, usable or not
    std::shared_ptr<EntryTable> entries; // the usable ones, document order
    QString firstProblem;                // why the first unusable one was left out
};

// A user library (ModelData: name, sourceFile) or a Tarvex library (obj: guid,
// name), by its path as it stands on disk. Nothing when the file cannot be
// loaded. `recycled` as for readGenericLibrary.
std::optional<LibraryFile> readLibraryFile(const QString& path, LibraryKind kind,
                                           std::shared_ptr<EntryTable> recycled = {});

// ModelData declarations, as catalogue entries; declarations without a name
// are left out.
std::shared_ptr<EntryTable> localModelEntries(const std::vector<pugi::xml_node>& models);

} // namespace hx
