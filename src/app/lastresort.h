// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hx {

class DocumentStore;

// The handler of last resort: offers to save the open file, then ends the
// program at once, without the shut-down steps.
void runLastResort(DocumentStore& store);
// Makes runLastResort(store) the handler that trapped procedures call.
void installLastResort(DocumentStore& store);

} // namespace hx
