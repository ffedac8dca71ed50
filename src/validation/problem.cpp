// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/problem.h"

#include <QCoreApplication>

namespace hx {

namespace {
const std::vector<CheckInfo> kChecks = {
    {CheckId::UnreadableFile, "HX100", Severity::Error, "the file cannot be read"},
    {CheckId::NotANumber, "HX101", Severity::Error, "a number attribute that is not a number"},
    {CheckId::OutOfRange, "HX102", Severity::Error, "a number outside its range"},
    {CheckId::MissingAttribute, "HX103", Severity::Error, "an attribute the compiler needs is missing"},
    {CheckId::BadGuid, "HX104", Severity::Error, "a GUID that is not 32 hex digits"},
    {CheckId::MissingModelFile, "HX105", Severity::Error, "a local model whose file does not exist"},
    {CheckId::BadAltitude, "HX106", Severity::Error, "an altitude that is not a number with M or F"},
    {CheckId::TextureOutsideTable, "HX107", Severity::Error, "a texture index outside the texture tables"},
    {CheckId::UnknownLibraryObject, "HX201", Severity::Warning, "a library object no catalogue source holds"},
    {CheckId::UnknownEffect, "HX202", Severity::Warning, "an effect not in the effects folder"},
    {CheckId::Duplicate, "HX203", Severity::Warning, "two objects of one key at one position and heading"},
    {CheckId::FarFromOthers, "HX204", Severity::Warning, "an object far from the file's other objects"},
    {CheckId::UnusedModel, "HX205", Severity::Warning, "a local model no object uses"},
};
} // namespace

const std::vector<CheckInfo>& allChecks()
{
    return kChecks;
}

const CheckInfo& checkInfo(CheckId id)
{
    for (const CheckInfo& c : kChecks) {
        if (c.id == id)
            return c;
    }
    return kChecks.front();
}

ProblemCounts countProblems(const std::vector<Problem>& problems)
{
    ProblemCounts counts;
    for (const Problem& p : problems)
        ++(p.severity() == Severity::Error ? counts.errors : counts.warnings);
    return counts;
}

QString problemCountsText(const ProblemCounts& counts)
{
    if (counts.errors == 0 && counts.warnings == 0)
        return QCoreApplication::translate("hx::Validation", "No problems");
    const QString errors = counts.errors == 1 ? QCoreApplication::translate("hx::Validation", "%1 error")
                                              : QCoreApplication::translate("hx::Validation", "%1 errors");
    const QString warnings = counts.warnings == 1
                                 ? QCoreApplication::translate("hx::Validation", "%1 warning")
                                 : QCoreApplication::translate("hx::Validation", "%1 warnings");
    return QCoreApplication::translate("hx::Validation", "%1, %2")
        .arg(errors.arg(counts.errors), warnings.arg(counts.warnings));
}

} // namespace hx
