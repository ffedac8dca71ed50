// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/splashwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace hx {

namespace {
QLabel* addLabel(QLayout* layout, QWidget* parent, const char* name, const QString& text, int pointSize)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(QFont(QStringLiteral("Arial"), pointSize));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label);
    return label;
}
} // namespace

QString SplashWindow::versionText()
{
    // Major, minor and revision, as the program's version gives them.
    return QCoreApplication::translate("hx::Startup", "Version %1").arg(QStringLiteral(HX_VERSION_STRING));
}

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameStyle(QFrame::Box);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    auto* logo = new QLabel(frame);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    layout->addWidget(logo);
    addLabel(layout, frame, "lblProductName", QStringLiteral("Halvoret XML"), 20);
    addLabel(layout, frame, "lblVersion", versionText(), 10);
    m_warning = addLabel(layout, frame, "lblWarning", QString(), 9);
    addLabel(layout, frame, "lblAuthor",
             QCoreApplication::translate("hx::Startup", "The Halvoret XML developers"), 8);
    addLabel(layout, frame, "lblWeb", QStringLiteral("halvoret-xml"), 8);
    resize(420, 260);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void SplashWindow::setSplashText(const QString& text)
{
    m_warning->setText(text);
    QCoreApplication::processEvents();
}

void SplashWindow::mousePressEvent(QMouseEvent*)
{
    close();
}

void SplashWindow::keyPressEvent(QKeyEvent*)
{
    close();
}

} // namespace hx
