// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lastresort.h"

#include "common/errors.h"
#include "common/prompts.h"
#include "document/documentstore.h"
#include "document/placementdocument.h"

#include <QCoreApplication>

namespace hx {

void runLastResort(DocumentStore& store)
{
    Message m = Message::yesNo(QCoreApplication::translate(
        "hx::Messages", "An unexpected runtime error occured. Do you want to save your XML file "
                        "now?\nHalvoret XML will quit now."));
    m.icon = Icon::Error;
    if (prompts().message(m) == Answer::Yes && store.document().isOpen()) {
        // A save that fails here is told, and Save As offered until one saves
        // or the user declines: the old file stays whole either way, and the
        // work need not end with the program.
        store.saveBeforeClosing();
    }
    endProgram(1);
}

void installLastResort(DocumentStore& store)
{
    setUnexpectedErrorHandler([&store] { runLastResort(store); });
}

} // namespace hx
