// SPDX-License-Identifier: GPL-3.0-or-later
// The small forms keep every text readable, whatever font the desktop gives them.
#include "app/session.h"
#include "app/widgets/splashwindow.h"
#include "common/widgets/twipsitem.h"
#include "compile/widgets/compilelogdialog.h"
#include "geo/widgets/coordinatewindow.h"
#include "geo/widgets/scalerandomizerwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace hx;

namespace {

// The room a label's text takes when laid into the label's own rectangle.
QRect textRect(const QLabel& label)
{
    const QRect inside = label.contentsRect();
    // Measured from the top: centring in the tall measuring box would round.
    const int flags = int(label.alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                      (label.wordWrap() ? Qt::TextWordWrap : 0);
    return label.fontMetrics().boundingRect(QRect(inside.topLeft(), QSize(inside.width(), 100000)), flags,
                                            label.text());
}

// Every label shows its whole text and no other control covers any of it;
// every button has the room its caption needs.
void expectTextsFit(const QWidget& form)
{
    const QList<QWidget*> controls = form.findChildren<QWidget*>();
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        const QString what = form.objectName() + QLatin1Char('.') + label->objectName();
        const QRect needed = textRect(*label);
        EXPECT_LE(needed.width(), label->contentsRect().width()) << what.toStdString();
        EXPECT_LE(needed.height(), label->contentsRect().height()) << what.toStdString();
        const QRect shown = needed.translated(label->pos());
        for (const QWidget* other : controls) {
            if (other == label || other->parentWidget() != label->parentWidget() || !other->isVisible())
                continue;
            EXPECT_FALSE(other->geometry().intersects(shown))
                << what.toStdString() << " under " << other->objectName().toStdString();
        }
    }
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
        EXPECT_GE(button->height(), button->sizeHint().height()) << button->objectName().toStdString();
    }
}

// A number box shows the number from its first digit to its last.
void expectNumberShown(const QLineEdit& box)
{
    ASSERT_FALSE(box.text().isEmpty());
    EXPECT_EQ(box.cursorPosition(), 0) << box.objectName().toStdString();
    // The frame and the text margins of the box take a few pixels either side.
    EXPECT_LE(box.fontMetrics().horizontalAdvance(box.text()) + 8, box.width())
        << box.objectName().toStdString() << " " << box.text().toStdString();
}

struct Form
{
    const char* name;
    std::function<std::unique_ptr<QWidget>(Session&)> make;
    QSize innerTwips; // the least the form is given
};

const Form kForms[] = {
    {"coordinates", [](Session& s) { return std::make_unique<CoordinateWindow>(s); }, {4860, 1980}},
    {"randomizer", [](Session& s) { return std::make_unique<ScaleRandomizerWindow>(s); }, {4185, 4860}},
    {"compile log", [](Session&) { return std::make_unique<CompileLogDialog>(nullptr); }, {6120, 4740}},
    {"splash", [](Session&) { return std::make_unique<SplashWindow>(); }, {0, 0}},
};

struct FormLayouts : ::testing::TestWithParam<int>
{
    QFont saved = QApplication::font();
    Session session;

    void SetUp() override
    {
        if (GetParam() > 0) {
            QFont large = saved;
            large.setPointSize(GetParam());
            QApplication::setFont(large);
        }
    }
    void TearDown() override { QApplication::setFont(saved); }

    std::unique_ptr<QWidget> show(const Form& f)
    {
        std::unique_ptr<QWidget> form = f.make(session);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
};

} // namespace

TEST_P(FormLayouts, EveryTextFitsItsFormAtItsSizeInTwips)
{
    for (const Form& f : kForms) {
        SCOPED_TRACE(f.name);
        const std::unique_ptr<QWidget> form = show(f);
        EXPECT_GE(form->width(), twipsToPixels(f.innerTwips.width()));
        EXPECT_GE(form->height(), twipsToPixels(f.innerTwips.height()));
        expectTextsFit(*form);
    }
}

TEST_P(FormLayouts, EveryTextFitsItsFormAtItsSmallest)
{
    for (const Form& f : kForms) {
        SCOPED_TRACE(f.name);
        const std::unique_ptr<QWidget> form = show(f);
        form->resize(1, 1); // as small as its layout lets it be
        QCoreApplication::processEvents();
        expectTextsFit(*form);
    }
}

TEST_P(FormLayouts, ConvertedCoordinatesShowFromTheirFirstDigit)
{
    const std::unique_ptr<QWidget> form = show(kForms[0]);
    const auto box = [&](const char* name) { return form->findChild<QLineEdit*>(QLatin1String(name)); };
    QTest::keyClicks(box("txt_rd_x"), QStringLiteral("121687.5"));
    QTest::keyClicks(box("txt_rd_y"), QStringLiteral("487484.25"));
    expectNumberShown(*box("txt_lat"));
    expectNumberShown(*box("txt_lon"));
}

TEST_P(FormLayouts, ALongStartUpStepFitsTheSplash)
{
    SplashWindow splash;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    splash.setSplashText(
        QStringLiteral("Loading the generic building textures from the simulator folder..."));
    QCoreApplication::processEvents();
    expectTextsFit(splash);
}

// The desktop's own font, and a large one in which the old forms cut their labels.
INSTANTIATE_TEST_SUITE_P(Fonts, FormLayouts, ::testing::Values(0, 15, 20));
