// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about.h"

#include <QCoreApplication>
#include <QStringList>
#include <QtGlobal>

#include <gdal.h>
#include <proj.h>
#include <pugixml.hpp>

namespace hx {

namespace {
QString pugixmlVersion()
{
    // 1130 is 1.13, 1141 is 1.14.1.
    const int v = PUGIXML_VERSION;
    QString text = QStringLiteral("%1.%2").arg(v / 1000).arg(v % 1000 / 10);
    if (v % 10)
        text += QStringLiteral(".%1").arg(v % 10);
    return text;
}
} // namespace

Message aboutMessage()
{
    // GDAL and PROJ are shared libraries that may be newer than the headers
    // the program was built with: they say their own versions.
    const QStringList libraries = {
        QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())),
        QStringLiteral("GDAL %1").arg(QString::fromLatin1(GDALVersionInfo("RELEASE_NAME"))),
        QStringLiteral("PROJ %1").arg(QString::fromLatin1(proj_info().version)),
        QStringLiteral("pugixml %1").arg(pugixmlVersion()),
        QStringLiteral("shapelib %1").arg(QStringLiteral(HX_SHAPELIB_VERSION)),
        QStringLiteral("libsquish %1").arg(QStringLiteral(HX_SQUISH_VERSION)),
    };
    Message m =
        Message::info(QCoreApplication::translate(
                          "hx::Messages", "Halvoret XML %1\n\n"
                                          "An editor for the placement files of flight-simulator scenery.\n\n"
                                          "Licence: GNU General Public License, version 3 or later.\n\n"
                                          "Libraries:\n%2")
                          .arg(QStringLiteral(HX_VERSION_STRING), libraries.join(QLatin1Char('\n'))));
    m.caption = QCoreApplication::translate("hx::Messages", "About Halvoret XML");
    return m;
}

} // namespace hx
