// SPDX-License-Identifier: GPL-3.0-or-later
#include "editorfixture.h"

#include "common/errors.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace hx::test {

QString layOutApp(const TempAppFolder& app, const AppLayout& layout)
{
    const QString sim = app.file(QStringLiteral("sim"));
    QDir().mkpath(sim + QStringLiteral("/effects"));
    QDir().mkpath(sim + QStringLiteral("/modules"));
    if (layout.effect)
        writeFile(sim + QStringLiteral("/effects/fx_beacon.fx"), "");
    if (layout.module)
        writeFile(sim + QStringLiteral("/modules/fsuipc4.dll"), "");
    writeFile(app.file(QStringLiteral("generic.xml")), layout.catalogue);
    writeFile(app.file(QStringLiteral("config.xml")), "<Configuration><FsPath>" + sim.toUtf8() +
                                                          "</FsPath><MDLPath/><XMLPath/>" + layout.windows +
                                                          "</Configuration>");
    return sim;
}

bool Editor::start()
{
    window = std::make_unique<MainWindow>(session);
    started = window->MDIForm_Load();
    return started;
}

void Editor::startEditor(std::unique_ptr<SimPosition> sim, const AppLayout& layout)
{
    layOutApp(app, layout);
    if (sim)
        session.setSim(std::move(sim));
    ASSERT_TRUE(start());
    prompts.messages.clear();
}

void Editor::openShown(const QString& name, const QByteArray& content)
{
    const QString path = app.file(name);
    writeFile(path, content);
    ASSERT_TRUE(session.store.loadXML(path));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void EditorTest::TearDown()
{
    setUnexpectedErrorHandler({});
    EXPECT_EQ(warnings.seen(), QStringList());
}

} // namespace hx::test
