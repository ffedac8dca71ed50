// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "validation/problem.h"

#include <QString>

#include <vector>

namespace hx {

class Catalogue;
class PlacementDocument;

// What a check compares the document with besides itself.
struct CheckSources
{
    // Library objects and effects are looked up here; without one those two
    // warnings are left out (the errors never need it).
    const Catalogue* catalogue = nullptr;
    // A model file named by a relative path is looked for in this folder.
    QString placementFolder;
};

// Checks the open document against the catalogue, the file system and what
// the compiler needs, and lists what is wrong. Reads only: the document is
// never changed. One pass over the objects, the file's lines counted only
// when there is a problem to place on them, and the catalogue and the file
// system asked once per distinct name: a check costs less than reading the
// file.
std::vector<Problem> checkDocument(const PlacementDocument& document, const CheckSources& sources);

// Reads and checks a file on disk; a file that cannot be read is one problem.
std::vector<Problem> checkFile(const QString& path, const CheckSources& sources);

} // namespace hx
