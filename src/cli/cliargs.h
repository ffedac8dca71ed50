// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace hx {

struct CliOption
{
    const char* name; // "--format", "-o"
    bool takesValue;
};

// A subcommand's arguments. Text that starts with "-" and a digit or a point
// is a number, not an option, so negative coordinates need no "--".
struct CliArgs
{
    QStringList positional;
    QHash<QString, QString> options;
    QString error; // what was wrong with the arguments; empty when usable

    bool has(const char* name) const { return options.contains(QLatin1String(name)); }
    QString value(const char* name, const QString& fallback = {}) const
    {
        return options.value(QLatin1String(name), fallback);
    }
};

CliArgs parseCliArgs(const QStringList& args, const std::vector<CliOption>& known);

} // namespace hx
