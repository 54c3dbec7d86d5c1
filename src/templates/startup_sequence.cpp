/*
 * Runs the startup steps in a fixed order under an instance lock taken first. The four captions
 * match step indices 0 to 3. Before each step, the job can stop the run and the caller is told
 * which step begins.
 */
#include "templates/startup_sequence.h"

#include "model/startup.h"
#include "templates/catalog.h"

namespace solvane {

const QStringList& catalogStepCaptions() {
  static const QStringList captions = {QStringLiteral("读取模板参数"),
                                       QStringLiteral("解压全部模板"), QStringLiteral("处理模板1"),
                                       QStringLiteral("处理模板2")};
  return captions;
}

void runStartupSteps(Project& project, const Workspace& workspace, const JobControl& job,
                     const StartupStepStarted& stepStarted) {
  // Before each step the job is checked first, so a stop ends the run before that step is
  // announced or run.
  const auto step = [&](int index) {
    job.checkStop();
    if (stepStarted) stepStarted(index);
  };
  step(0);
  Button1Click(project, workspace);
  step(1);
  Button2Click(project, workspace, job);
  step(2);
  Button5Click(project);
  step(3);
  Button11Click(project);
  // This runs after the last announced step, with no stop check of its own.
  prepareWorkingTree(workspace);
}

std::unique_ptr<InstanceLock> runStartup(Project& project, const Workspace& workspace,
                                         const JobControl& job,
                                         const StartupStepStarted& stepStarted) {
  // Without the lock nothing runs and null is returned. Otherwise the lock is handed to the
  // caller, who keeps it for as long as it lives.
  std::unique_ptr<InstanceLock> lock = acquireInstanceLock(workspace);
  if (!lock) return nullptr;
  runStartupSteps(project, workspace, job, stepStarted);
  return lock;
}

}  // namespace solvane
