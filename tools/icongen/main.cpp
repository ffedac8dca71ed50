// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the application's SVG icon into the PNG sizes of the hicolor theme,
// so the PNGs can never drift from the drawing they come from.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: hx_icongen ICON.svg OUTPUT-FOLDER\n");
        return 2;
    }
    // The icon's text needs the font database, which lives in a GUI application.
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "hx_icongen: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/halvoret-xml.png"))) {
            std::fprintf(stderr, "hx_icongen: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
