// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/widgets/qtprompts.h"

#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

using namespace hx;

namespace {
// What the file dialog showed when it came up; it is then accepted as it stands.
struct DialogSeen
{
    QString folder;
    QStringList files;
};

QString acceptFileDialog(const FileRequest& request, DialogSeen& seen)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        seen.folder = dialog->directory().absolutePath();
        seen.files = dialog->selectedFiles();
        static_cast<QDialog*>(dialog)->accept(); // as the Save button does
    });
    poll.start(10);
    return QtPrompts().chooseFile(request);
}
} // namespace

TEST(FileDialog, StartsInTheFolderOfAProposalWhateverTheCaseItIsSpeltIn)
{
    test::TempAppFolder tmp;
    const QString folder = tmp.file(QStringLiteral("Mixed Case/Scenery"));
    ASSERT_TRUE(QDir().mkpath(folder));
    test::writeFile(folder + QStringLiteral("/Town.xml"), "<FSData/>");
    const struct
    {
        QString proposal;
        QString chosen;
    } cases[] = {
        {(folder + QStringLiteral("/town.bgl")).toLower(), folder + QStringLiteral("/town.bgl")},
        {(folder + QStringLiteral("/Town.xml")).toLower(), folder + QStringLiteral("/Town.xml")},
        {folder + QStringLiteral("/town.bgl"), folder + QStringLiteral("/town.bgl")},
    };
    for (const auto& c : cases) {
        DialogSeen seen;
        const QString chosen = acceptFileDialog({FileDialogKind::Save, QStringLiteral("Generate BGL file"),
                                                 QStringLiteral("BGL file (*.bgl)|*.bgl|"), c.proposal},
                                                seen);
        EXPECT_EQ(seen.folder, folder) << c.proposal.toStdString();
        EXPECT_EQ(chosen, c.chosen) << c.proposal.toStdString();
    }
}
