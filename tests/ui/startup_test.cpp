// Start-up as the program runs it: the start-up window over the catalog steps, a library
// that is missing, and a second copy of the program on the same working tree.
#include <QElapsedTimer>
#include <QProcess>

#include "model/project.h"
#include "model/startup.h"
#include "templates/startup_sequence.h"
#include "ui/main/startup_window.h"
#include "ui/scripted_questions.h"
#include "ui/shared/session.h"
#include "ui/ui_fixtures.h"

namespace solvane {
namespace {

using test::UiTest;

// A second session on its own workspace that shares the library; a file left in a template work
// folder must be gone once start-up has run.
TEST_F(UiTest, TheStartupWindowRunsTheFourCatalogStepsAndLeavesACleanTree) {
  ui::Session fresh(Workspace(dir.qpath() + "/second", libraryRoot()), questions);
  // Written before the window is built, so the catalog steps find it already in place.
  test::writeFile(dir / "second/smxcwjj/tp_wjj/tp_wjj/tp_wjj_1/w_j_1.rar", "left by a killed run");
  ui::StartupWindow startup(fresh);
  // exec blocks until every step has ended.
  startup.exec();
  ASSERT_EQ(startup.outcome(), ui::ProgressWindow::Outcome::Succeeded)
      << startup.failure().toStdString();
  EXPECT_EQ(fresh.project.ListView_mobancanshu.count(), 1);
  // Three steps are expected with ✓ and the fourth with ▶.
  EXPECT_EQ(startup.stepTexts(),
            (QStringList{"✓ 读取模板参数", "✓ 解压全部模板", "✓ 处理模板1", "▶ 处理模板2"}));
  EXPECT_FALSE(std::filesystem::exists(dir / "second/smxcwjj/tp_wjj/tp_wjj/tp_wjj_1"));
  // The thumbnail folder tp_wj/tp_slt_1 must exist after the steps have run.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "second/smxcwjj/tp_wj/tp_slt_1"));
  // The session is no longer busy once start-up has ended.
  EXPECT_FALSE(fresh.busy);
}

TEST_F(UiTest, AMissingLibraryFailsStartupWithAMessageNamingIt) {
  // The library path names a folder that does not exist; the failure text must name it.
  ui::Session fresh(Workspace(dir.qpath() + "/second", dir.qpath() + "/no-library"), questions);
  ui::StartupWindow startup(fresh);
  startup.exec();
  EXPECT_EQ(startup.outcome(), ui::ProgressWindow::Outcome::Failed);
  EXPECT_TRUE(startup.failure().contains(QStringLiteral("no-library")))
      << startup.failure().toStdString();
}

TEST_F(UiTest, ASecondCopyOnTheSameTreeEndsAtOnceWithExitCodeZero) {
  // This test's session holds no lock; take it as the running copy would.
  const auto lock = acquireInstanceLock(session->workspace);
  ASSERT_TRUE(lock);
  QProcess second;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The offscreen platform lets the child start without a display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  second.setProcessEnvironment(env);
  QElapsedTimer clock;
  clock.start();
  second.start(QStringLiteral(SOLVANE_BIN_DIR "/solvane"),
               {"--workspace", dir.qpath() + "/work", "--library", libraryRoot()});
  // The wait is capped at 20 s, while the separate 10 s check on elapsed time is what the test
  // actually requires.
  ASSERT_TRUE(second.waitForFinished(20000)) << "the second copy did not end";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_LT(clock.elapsed(), 10000);
  // The fixture's tree still exists after the second copy has ended.
  EXPECT_TRUE(std::filesystem::exists(dir / "work/smxcwjj/tp_wj/tp_slt_1"))
      << "the first copy's tree is untouched";
}

}  // namespace
}  // namespace solvane
