// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/savedformlines.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace hx {

// Where a line of compiler output names a line of its input.
struct LineReference
{
    qsizetype position = 0; // in the output line, what to show as the link
    qsizetype length = 0;
    int line = 0;
};

// The first line number a compiler output line names, in the forms compilers
// print: "line 12" or "Line: 12" (any case), "compile.xml(12)" or
// "(12, 5)", and "compile.xml:12:". Nothing when the line names none.
std::optional<LineReference> findLineReference(const QString& outputLine);

// compile.xml as the editor wrote it, kept so that a line the compiler names
// leads back to its object after the job files are gone.
class CompileSource
{
  public:
    CompileSource() = default;
    CompileSource(QByteArray utf8Lines, SavedFormLines lines);

    bool isEmpty() const { return m_text.isEmpty(); }
    int lineCount() const { return m_lines.lineCount; }
    // The object whose lines hold the line; -1 when none does.
    int objectAt(int line) const { return m_lines.objectAt(line); }
    // The text of a line, from 1, without its line break; "" outside the file.
    QString lineText(int line) const;

  private:
    QByteArray m_text;
    SavedFormLines m_lines;
};

} // namespace hx
