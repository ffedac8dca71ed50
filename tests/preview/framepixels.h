// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

#include <functional>

namespace hx::test {

// What the tests look for in a rendered preview frame.
inline int countPixels(const QImage& image, const std::function<bool(QColor)>& test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

inline bool isWhite(QColor c)
{
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}
inline bool isRed(QColor c)
{
    return c.red() > 120 && c.green() < 40 && c.blue() < 40;
}
// The glass of the demo window textures.
inline bool isGlass(QColor c)
{
    return c.blue() > c.red() + 25 && c.blue() > c.green() + 15;
}

inline int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

} // namespace hx::test

// In CI the GL tests must run; elsewhere a display without GL skips them.
#define HX_REQUIRE_GL(ready)                                                                                 \
    do {                                                                                                     \
        if (!(ready)) {                                                                                      \
            if (qEnvironmentVariableIsSet("CI"))                                                             \
                FAIL() << "no GL 1.1 context on this display";                                               \
            GTEST_SKIP() << "no GL 1.1 context on this display";                                             \
        }                                                                                                    \
    } while (false)
