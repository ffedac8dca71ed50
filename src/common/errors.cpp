// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/errors.h"

#include "common/prompts.h"

#include <QCoreApplication>

#include <cstdlib>
#include <exception>
#include <optional>

namespace hx {

namespace {
std::function<void()>& unexpectedHandler()
{
    static std::function<void()> handler;
    return handler;
}
std::function<void(int)>& programEnd()
{
    static std::function<void(int)> end = [](int code) { std::exit(code); };
    return end;
}

struct Failure
{
    int number;
    QString description;
};

// Runs the work; whatever it threw, as the number and description of the report.
std::optional<Failure> failureIn(const std::function<void()>& work)
{
    try {
        work();
        return std::nullopt;
    } catch (const HxError& e) {
        return Failure{e.number(), e.description()};
    } catch (const std::bad_alloc&) {
        return Failure{7, QCoreApplication::translate("hx::Errors", "Out of memory")};
    } catch (const std::out_of_range& e) {
        return Failure{ErrSubscriptOutOfRange, QString::fromUtf8(e.what())};
    } catch (const std::exception& e) {
        return Failure{ErrInvalidProcedureCall, QString::fromUtf8(e.what())};
    } catch (...) {
        return Failure{ErrInvalidProcedureCall, QCoreApplication::translate("hx::Errors", "Unknown failure")};
    }
}
} // namespace

HxError::HxError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

QString errorReportText(int number, const QString& description, const QString& procedure, const QString& form)
{
    return QCoreApplication::translate("hx::Errors", "Error %1 (%2) in procedure %3 of Form %4")
        .arg(number)
        .arg(description, procedure, form);
}

bool runTrapped(const QString& procedure, const QString& form, const std::function<void()>& work,
                AfterReport after)
{
    const std::optional<Failure> f = failureIn(work);
    if (!f)
        return true;
    prompts().message(Message::plain(errorReportText(f->number, f->description, procedure, form)));
    if (after == AfterReport::HandleUnexpectedError)
        handleUnexpectedError();
    return false;
}

bool runReported(const std::function<void()>& work)
{
    const std::optional<Failure> f = failureIn(work);
    if (f)
        prompts().message(Message::plain(
            QCoreApplication::translate("hx::Errors", "Error %1 (%2)").arg(f->number).arg(f->description)));
    return !f;
}

std::optional<QString> failureOf(const std::function<void()>& work)
{
    const std::optional<Failure> f = failureIn(work);
    return f ? std::optional<QString>(f->description) : std::nullopt;
}

void setUnexpectedErrorHandler(std::function<void()> handler)
{
    unexpectedHandler() = std::move(handler);
}

void handleUnexpectedError()
{
    if (unexpectedHandler())
        unexpectedHandler()();
    else
        endProgram(1);
}

void setProgramEnd(std::function<void(int)> end)
{
    programEnd() = std::move(end);
}

namespace {
bool& endedFlag()
{
    static bool ended = false;
    return ended;
}
} // namespace

void endProgram(int code)
{
    endedFlag() = true;
    programEnd()(code);
}

bool programEnded()
{
    return endedFlag();
}

void resetProgramEnded()
{
    endedFlag() = false;
}

} // namespace hx
