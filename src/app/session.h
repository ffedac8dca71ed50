// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/catalogue.h"
#include "common/simposition.h"
#include "config/configdocument.h"
#include "config/recentfiles.h"
#include "document/documentstore.h"
#include "document/placementdocument.h"
#include "document/undohistory.h"

#include <memory>

namespace hx {

// The state every part of the editor shares for the whole run: the two
// documents and the stores over them. Windows are views over this.
class Session
{
  public:
    Session();
    ~Session();

    ConfigDocument config;
    RecentFiles recent{config};
    PlacementDocument document;
    DocumentStore store{document, config, recent};
    UndoHistory undo{document};
    Catalogue catalogue{config, document};

    SimPosition& sim() { return *m_sim; }
    void setSim(std::unique_ptr<SimPosition> sim) { m_sim = std::move(sim); }

  private:
    std::unique_ptr<SimPosition> m_sim;
};

} // namespace hx
