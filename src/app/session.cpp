// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session.h"

namespace hx {

Session::Session() : m_sim(std::make_unique<NoSimPosition>()) {}

Session::~Session() = default;

} // namespace hx
