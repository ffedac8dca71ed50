// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace hx {

// The program's own folder: config.xml, generic.xml, pics, undo snapshots and
// compiler job files live here. The executable's folder unless overridden.
class AppFolder
{
  public:
    static QString path();
    static void set(const QString& folder);
    static QString file(const QString& name); // a file inside it, native separators
};

} // namespace hx
