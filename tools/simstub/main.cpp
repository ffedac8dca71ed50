// SPDX-License-Identifier: GPL-3.0-or-later
#include "stubserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("halvoret-simstub"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Stand-in simulator: serves the offset link's WebSocket protocol on 127.0.0.1.\n"
                       "The first line on standard output is the port it listens on."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port to listen on; 0 picks a free one."),
                                  QStringLiteral("PORT"), QStringLiteral("2048"));
    const QCommandLineOption move(QStringLiteral("move"),
                                  QStringLiteral("Move the aircraft slowly, once a second."));
    const QCommandLineOption garbage(QStringLiteral("garbage"),
                                     QStringLiteral("Answer every request with malformed JSON."));
    const QCommandLineOption silent(QStringLiteral("silent"),
                                    QStringLiteral("Accept connections but never answer."));
    const QCommandLineOption flood(
        QStringLiteral("flood"),
        QStringLiteral("After a correct declare, send read answers nobody asked for, "
                       "without end."));
    parser.addOptions({port, move, garbage, silent, flood});
    parser.process(app);

    bool portOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    if (!portOk || portNumber > 65535) {
        std::fprintf(stderr, "halvoret-simstub: bad port %s\n", qPrintable(parser.value(port)));
        return 2;
    }
    const hx::stub::Mode mode = parser.isSet(garbage)  ? hx::stub::Mode::Garbage
                                : parser.isSet(silent) ? hx::stub::Mode::Silent
                                : parser.isSet(flood)  ? hx::stub::Mode::Flood
                                                       : hx::stub::Mode::Normal;
    hx::stub::StubServer server(mode);
    if (!server.listen(static_cast<quint16>(portNumber))) {
        std::fprintf(stderr, "halvoret-simstub: cannot listen on 127.0.0.1:%u\n", portNumber);
        return 1;
    }
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);

    QTimer mover;
    QObject::connect(&mover, &QTimer::timeout, &server, &hx::stub::StubServer::step);
    if (parser.isSet(move))
        mover.start(1000);
    return QCoreApplication::exec();
}
