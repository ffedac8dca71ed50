// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <pugixml.hpp>

#include <vector>

namespace hx {

enum class Severity { Error, Warning };

// Every check the document check makes. The codes are stable: messages show
// them, users look them up, tests name them.
enum class CheckId {
    UnreadableFile,
    NotANumber,
    OutOfRange,
    MissingAttribute,
    BadGuid,
    MissingModelFile,
    BadAltitude,
    TextureOutsideTable,
    UnknownLibraryObject,
    UnknownEffect,
    Duplicate,
    FarFromOthers,
    UnusedModel,
};

struct CheckInfo
{
    CheckId id;
    const char* code;
    Severity severity;
    const char* title; // what the check looks for
};

const CheckInfo& checkInfo(CheckId id);
const std::vector<CheckInfo>& allChecks();

struct Problem
{
    CheckId check = CheckId::UnreadableFile;
    int objectIndex = -1; // the placed object; -1 for a model declaration or the file
    QString objectName;
    int line = 0; // in the saved form of the file, from 1; 0 when unknown
    QString message;
    // The element at fault and, when one attribute is, its name: where a file
    // as it stands on disk shows the problem.
    pugi::xml_node element;
    QString attribute;
    // A model declaration's name, the key of its catalogue entry: where a
    // problem without a list row leads. Empty for the others.
    QString modelKey;

    Severity severity() const { return checkInfo(check).severity; }
    QString code() const { return QString::fromLatin1(checkInfo(check).code); }
    // The list row the object stands in (the list counts from 1); 0 for none.
    int row() const { return objectIndex + 1; }
};

struct ProblemCounts
{
    int errors = 0;
    int warnings = 0;
};
ProblemCounts countProblems(const std::vector<Problem>& problems);

// "2 errors, 1 warning"; "No problems" for none.
QString problemCountsText(const ProblemCounts& counts);

} // namespace hx
