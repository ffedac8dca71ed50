// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/widgets/plaincharacter.h"

#include <QKeyEvent>

namespace hx {

QChar plainCharacter(const QKeyEvent& event)
{
    const QString text = event.text();
    const bool typed = text.size() == 1 && text.at(0).isPrint() &&
                       !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    return typed ? text.at(0) : QChar();
}

} // namespace hx
