// SPDX-License-Identifier: GPL-3.0-or-later
// Answers of the simulator link's server, whatever it sends.
#include "properties/simlinkprotocol.h"

#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* command : {"offsets.declare", "offsets.read", "offsets.write"}) {
        const std::optional<QJsonObject> answer = hx::acceptAnswer(bytes, command);
        if (!answer)
            continue;
        for (const hx::DeclaredOffset& offset : hx::declaredOffsets())
            (void)hx::answerValue(*answer, offset);
    }
    return 0;
}
