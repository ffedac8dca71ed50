// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/widgets/scalerandomizerwindow.h"

#include "app/session.h"
#include "geo/widgets/toolform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace hx {

namespace {

using K = FormControlKind;
constexpr FormControl kControls[] = {
    {"Label1", K::Label, QT_TRANSLATE_NOOP("hx::ToolForm", "Min:"), 0, 0, 1, 735, 255},
    {"txtMinScale", K::TextBox, "1.0", 0, 1, 1, 1095, 285},
    {"Label2", K::Label, QT_TRANSLATE_NOOP("hx::ToolForm", "Max:"), 0, 2, 1, 735, 255},
    {"txtMaxScale", K::TextBox, "1.25", 0, 3, 1, 1095, 285},
    {"Label3", K::Label,
     QT_TRANSLATE_NOOP(
         "hx::ToolForm",
         "Select the objects of which you want the scale to be randomized between the values given above:"),
     1, 0, 4, 3855, 735},
    {"lstRandObject", K::ListBox, "", 2, 0, 4, 3735, 2985},
    {"chkSelectedOnly", K::CheckBox, QT_TRANSLATE_NOOP("hx::ToolForm", "Selected objects only"), 3, 0, 4,
     3735, 285},
    {"cmdRand", K::Button, QT_TRANSLATE_NOOP("hx::ToolForm", "Randomize!"), 4, 0, 4, 1815, 375},
};

constexpr const char* kTabOrder[] = {"cmdRand", "txtMinScale", "txtMaxScale", "lstRandObject",
                                     "chkSelectedOnly"};

} // namespace

ScaleRandomizerWindow::ScaleRandomizerWindow(Session& session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmScaleRand"));
    setWindowTitle(QCoreApplication::translate("hx::Windows", "Scale randomizer"));
    buildToolForm(*this, kControls, kTabOrder, 4185, 4860);
    connect(findChild<QPushButton*>(QStringLiteral("cmdRand")), &QPushButton::clicked, this,
            &ScaleRandomizerWindow::cmdRand_Click);
    // The focus coming into the window from outside it, not moving between its controls.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        if (inside(to) && !inside(from))
            Form_GotFocus();
    });
}

QListWidget* ScaleRandomizerWindow::list() const
{
    return findChild<QListWidget*>(QStringLiteral("lstRandObject"));
}

void ScaleRandomizerWindow::Form_GotFocus()
{
    const QStringList added = m_names.update(
        m_session.document, [this](const QString& k) { return m_session.catalogue.getObjectName(k); });
    list()->addItems(added);
}

void ScaleRandomizerWindow::cmdRand_Click()
{
    const QListWidgetItem* selected = list()->currentItem();
    const QString name = selected && selected->isSelected() ? selected->text() : QString();
    // The session's selection, when only it is to change: the chosen name then
    // narrows it, and no name takes every library object in it.
    const bool selectedOnly = findChild<QCheckBox*>(QStringLiteral("chkSelectedOnly"))->isChecked();
    const std::vector<int> selection = m_session.selection.selected();
    const std::vector<int>* among = selectedOnly ? &selection : nullptr;
    randomizeScalesAsStep(
        m_session.editor, [this](const QString& k) { return m_session.catalogue.getObjectName(k); }, name,
        findChild<QLineEdit*>(QStringLiteral("txtMinScale"))->text(),
        findChild<QLineEdit*>(QStringLiteral("txtMaxScale"))->text(), m_randomSource(), among);
}

} // namespace hx
