// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hx {

// The user's language where the program has a translation (LANG=nl_NL.UTF-8
// gives Dutch), and Qt's own texts in it from Qt's translations. Needs the
// application object, which owns the translators.
void installTranslations();

} // namespace hx
