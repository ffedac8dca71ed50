// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace hx {

// Numbers follow the classic run-time error codes users know from the report text.
enum ErrorNumber : int {
    ErrInvalidProcedureCall = 5,
    ErrOverflow = 6,
    ErrSubscriptOutOfRange = 9,
    ErrFileNotFound = 53,
    ErrDiskFull = 61,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrInvalidPropertyValue = 380,
    ErrObjectRequired = 424,
};

// A failure carrying the number and description that the error report shows.
class HxError : public std::runtime_error
{
  public:
    HxError(int number, const QString& description);
    int number() const { return m_number; }
    const QString& description() const { return m_description; }

  private:
    int m_number;
    QString m_description;
};

QString errorReportText(int number, const QString& description, const QString& procedure,
                        const QString& form);

enum class AfterReport { HandleUnexpectedError, Continue };

// Runs a procedure that traps every failure: on a failure the report names the
// procedure and its window, then (by default) the last-resort handler runs.
// Returns true when the work ran to its end.
bool runTrapped(const QString& procedure, const QString& form, const std::function<void()>& work,
                AfterReport after = AfterReport::HandleUnexpectedError);

// Runs a command that traps nothing itself: a failure is reported with its
// number and description and the command goes no further; the program carries on.
bool runReported(const std::function<void()>& work);

// Runs work that has its own message for a failure: gives the failure's
// description instead of a report, nothing when the work ran to its end.
std::optional<QString> failureOf(const std::function<void()>& work);

// The last-resort handler (offers to save, then ends the program); installed by the shell.
void setUnexpectedErrorHandler(std::function<void()> handler);
void handleUnexpectedError();

// Ending the program at once, without the shut-down steps. Tests replace it.
void setProgramEnd(std::function<void(int)> end);
void endProgram(int code = 1);
// True once endProgram ran; a sequence that may end the program checks it
// after each step (in tests the end hook returns instead of exiting).
bool programEnded();
void resetProgramEnded();

} // namespace hx
