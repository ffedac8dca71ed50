// SPDX-License-Identifier: GPL-3.0-or-later
#include "compile/dosoutputs.h"

#include "common/prompts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace hx {

namespace {
void complain(const QString& text)
{
    prompts().message(Message::error(text));
}

// Clears the running flag however the run ends.
struct RunningFlag
{
    explicit RunningFlag(bool& flag) : flag(flag) { flag = true; }
    ~RunningFlag() { flag = false; }
    bool& flag;
};
} // namespace

DOSOutputs::DOSOutputs(QObject* parent) : QObject(parent), m_decoder(QStringDecoder::System) {}

QString DOSOutputs::ExecuteCommand(const QString& commandLine)
{
    if (!commandLine.isEmpty())
        m_commandLine = commandLine;
    if (m_commandLine.isEmpty()) {
        complain(QCoreApplication::translate("hx::Compile", "Command Line empty"));
        return {};
    }
    RunningFlag running(m_running);
    m_decoder.resetState();
    return run() ? Outputs() : QString();
}

void DOSOutputs::deliver(const char* bytes, qsizetype count)
{
    const QString text = m_decoder.decode(QByteArrayView(bytes, count));
    // A chunk that ends inside a multi-byte character yields its text with the
    // next one; an empty event in the middle would read as the end.
    if (text.isEmpty())
        return;
    m_outputs.append(text);
    Q_EMIT ReceiveOutputs(text);
}

void DOSOutputs::deliverEnd()
{
    m_outputs.append(QString());
    Q_EMIT ReceiveOutputs(QString());
}

#ifdef Q_OS_WIN

bool DOSOutputs::run()
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProgram(QStringLiteral("cmd.exe")); // replaced: the system parses the whole line
    const QString line = m_commandLine;
    process.setCreateProcessArgumentsModifier([line](QProcess::CreateProcessArguments* args) {
        args->applicationName = nullptr;
        args->arguments = line;
        args->flags |= CREATE_NO_WINDOW;
    });
    process.start();
    if (!process.waitForStarted(-1)) {
        complain(QCoreApplication::translate("hx::Compile", "File or command not found"));
        return false;
    }
    m_outputs.clear();
    QEventLoop loop;
    auto drain = [this, &process] {
        while (process.bytesAvailable() > 0) {
            const QByteArray chunk = process.read(kChunkBytes);
            deliver(chunk.constData(), chunk.size());
        }
    };
    connect(&process, &QProcess::readyRead, &loop, drain);
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    drain();
    deliverEnd();
    return true;
}

#else

namespace {
// Starts the command with standard output and error both on `writeEnd`.
bool startWritingTo(QProcess& process, const QStringList& words, int writeEnd)
{
    if (words.isEmpty())
        return false;
    process.setProgram(words.first());
    process.setArguments(words.mid(1));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child after Qt's own redirections: both outputs into our pipe.
    process.setChildProcessModifier([writeEnd] {
        ::dup2(writeEnd, STDOUT_FILENO);
        ::dup2(writeEnd, STDERR_FILENO);
    });
    process.start();
    return process.waitForStarted(-1);
}

constexpr int kChunksPerWakeUp = 256; // a pipeful

// Reads chunks until every holder of the write end has closed it and the
// process has ended, keeping the event loop running meanwhile.
void readUntilClosed(int readEnd, QProcess& process,
                     const std::function<void(const char*, qsizetype)>& deliver)
{
    QEventLoop loop;
    bool pipeClosed = false;
    QSocketNotifier notifier(readEnd, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        // What the pipe holds is read chunk by chunk at once: the windows
        // repaint once per pipeful, not once per chunk, however much comes.
        ssize_t got = 0;
        for (int chunk = 0; chunk < kChunksPerWakeUp; ++chunk) {
            char buffer[DOSOutputs::kChunkBytes];
            got = ::read(readEnd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                return;
            if (got <= 0)
                break;
            deliver(buffer, got);
            int waiting = 0;
            if (::ioctl(readEnd, FIONREAD, &waiting) != 0 || waiting <= 0)
                return;
        }
        if (got > 0)
            return; // the rest with the next wake-up, after the windows had their turn
        notifier.setEnabled(false);
        pipeClosed = true;
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        if (pipeClosed)
            loop.quit();
    });
    loop.exec();
}
} // namespace

bool DOSOutputs::run()
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        complain(QCoreApplication::translate("hx::Compile", "CreatePipe failed. Error: %1").arg(errno));
        return false;
    }
    QProcess process;
    const bool started = startWritingTo(process, splitCommandLine(m_commandLine), pipeEnds[1]);
    // Reading ends only when every holder of the write end has closed it, so
    // this side lets go of its copy at once.
    ::close(pipeEnds[1]);
    if (!started) {
        ::close(pipeEnds[0]);
        complain(QCoreApplication::translate("hx::Compile", "File or command not found"));
        return false;
    }
    m_outputs.clear();
    readUntilClosed(pipeEnds[0], process,
                    [this](const char* bytes, qsizetype count) { deliver(bytes, count); });
    ::close(pipeEnds[0]);
    deliverEnd();
    return true;
}

#endif

QStringList DOSOutputs::splitCommandLine(const QString& commandLine)
{
    QStringList words;
    QString word;
    bool inWord = false;
    QChar quote;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine[i];
        if (quote == u'\'') {
            if (c == u'\'')
                quote = QChar();
            else
                word += c;
        } else if (c == u'\\' && i + 1 < commandLine.size() &&
                   (quote.isNull() || QStringLiteral("\"\\$`").contains(commandLine[i + 1]))) {
            word += commandLine[++i];
        } else if (quote == u'"') {
            if (c == u'"')
                quote = QChar();
            else
                word += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

} // namespace hx
