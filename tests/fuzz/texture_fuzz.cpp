// SPDX-License-Identifier: GPL-3.0-or-later
// The texture decoder on any bytes: a picture or a reason, never more pixels than it says.
#include "preview/bitmapdecoder.h"

#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString problem;
    (void)hx::decodeTextureBitmap(bytes, &problem);
    return 0;
}
