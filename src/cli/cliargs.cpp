// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliargs.h"

#include <QCoreApplication>

namespace hx {

namespace {
bool looksLikeNumber(const QString& arg)
{
    return arg.size() >= 2 && arg[0] == QLatin1Char('-') && (arg[1].isDigit() || arg[1] == QLatin1Char('.'));
}
} // namespace

CliArgs parseCliArgs(const QStringList& args, const std::vector<CliOption>& known)
{
    CliArgs parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-") ||
            looksLikeNumber(arg)) {
            parsed.positional << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString inlineValue;
        bool hasInline = false;
        if (const qsizetype eq = arg.indexOf(QLatin1Char('='));
            arg.startsWith(QLatin1String("--")) && eq > 0) {
            inlineValue = arg.mid(eq + 1);
            arg.truncate(eq);
            hasInline = true;
        }
        const CliOption* option = nullptr;
        for (const CliOption& o : known)
            if (arg == QLatin1String(o.name))
                option = &o;
        if (!option) {
            parsed.error = QCoreApplication::translate("hx::Cli", "unknown option %1").arg(arg);
            return parsed;
        }
        if (!option->takesValue) {
            parsed.options.insert(arg, QString());
        } else if (hasInline) {
            parsed.options.insert(arg, inlineValue);
        } else if (i + 1 < args.size()) {
            parsed.options.insert(arg, args[++i]);
        } else {
            parsed.error = QCoreApplication::translate("hx::Cli", "%1 needs a value").arg(arg);
            return parsed;
        }
    }
    return parsed;
}

} // namespace hx
