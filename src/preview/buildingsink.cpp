// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/buildingsink.h"

namespace hx {

void RecordingSink::replay(BuildingSink& to) const
{
    for (const SinkCommand& c : m_commands) {
        const auto& v = c.values;
        switch (c.kind) {
        case SinkCommand::Colour:
            to.setColour(v[0], v[1], v[2]);
            break;
        case SinkCommand::Texture:
            to.bindTexture(c.family, c.slot);
            break;
        case SinkCommand::Begin:
            to.beginPolygon();
            break;
        case SinkCommand::Normal:
            to.normal(v[0], v[1], v[2]);
            break;
        case SinkCommand::Vertex:
            to.vertex(v[0], v[1], v[2], v[3], v[4]);
            break;
        case SinkCommand::End:
            to.endPolygon();
            break;
        }
    }
}

} // namespace hx
