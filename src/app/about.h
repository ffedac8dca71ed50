// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/prompts.h"

namespace hx {

// Help > About: the version, the licence and the libraries the program runs on.
Message aboutMessage();

} // namespace hx
