/*
 * Shows the start-up progress window, which runs the start-up steps as its job and marks each step
 * label as done, current or still to come. The constructor adds one label per catalog step caption
 * below the status line. It then gives setWork a job that calls runStartupSteps and posts each
 * reported step index back to the window as a queued call, where a QPointer covers a window
 * already destroyed. After the steps, the job throws an Error if the project's template list is
 * still empty.
 */
#include "ui/main/startup_window.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

#include "model/error.h"
#include "model/project.h"
#include "model/work_paths.h"
#include "model/workspace.h"
#include "templates/startup_sequence.h"
#include "ui/shared/session.h"

namespace solvane::ui {

StartupWindow::StartupWindow(Session& session, QWidget* parent)
    : ProgressWindow(session, QStringLiteral("Solvane2017 启动"), parent) {
  setStatus(QStringLiteral("正在读取模板库…"));
  stopButton()->hide();  // start-up is short, and without the library there is nothing to do
  auto* box = qobject_cast<QBoxLayout*>(layout());
  for (int i = 0; i < catalogStepCaptions().size(); ++i) {
    auto* step = new QLabel(this);
    steps_ << step;
    // Inserting at 1 + i keeps the layout's first item above the labels and keeps the labels in
    // caption order.
    box->insertWidget(1 + i, step);
  }
  // Step -1 counts no label as done or current, so every label starts with the blank mark.
  showStep(-1);

  QPointer<StartupWindow> self(this);
  setWork(
      [&session, self](const JobControl& control) {
        runStartupSteps(session.project, session.workspace, control, [self](int step) {
          // A queued call defers showStep to the window's event loop rather than calling it from
          // inside the job's callback.
          QMetaObject::invokeMethod(
              self.data(),
              [self, step] {
                if (self) self->showStep(step);
              },
              Qt::QueuedConnection);
        });
        if (session.project.ListView_mobancanshu.empty())
          throw Error(QStringLiteral("No template library is installed under %1.")
                          .arg(QDir::toNativeSeparators(
                              QDir::cleanPath(session.workspace.LibraryPath(work_path::tree)))));
      },
      4);
}

void StartupWindow::showStep(int step) {
  const QStringList& captions = catalogStepCaptions();
  for (int i = 0; i < steps_.size(); ++i) {
    // For step 2, labels 0 and 1 get the check mark, label 2 gets the arrow and every later label
    // gets blanks.
    const QString mark = i < step    ? QStringLiteral("✓ ")
                         : i == step ? QStringLiteral("▶ ")
                                     : QStringLiteral("   ");
    steps_[i]->setText(mark + captions[i]);
  }
}

QStringList StartupWindow::stepTexts() const {
  QStringList texts;
  for (const QLabel* step : steps_) texts << step->text();
  return texts;
}

}  // namespace solvane::ui
