/*
 * Each question is recorded first and then answered from the front of its own first-in-first-out
 * queue of answers, so answers are used in the order they were queued. When a queue is empty the
 * call adds a non-fatal test failure and returns a cancel result: an empty list, no name, false or
 * Rejected. Messages are only recorded and need no answer. A window is shown, handed to its
 * handler at once, then hidden, and allAnswered reports whether all four queues were used up.
 */
#include "ui/scripted_questions.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace solvane::test {

QStringList ScriptedQuestions::chooseFiles(QWidget*, const ui::FileQuestion& question) {
  // Recorded before the empty check, so an unexpected chooser still shows up in fileQuestions.
  fileQuestions.push_back(question);
  if (files_.empty()) {
    ADD_FAILURE() << "unexpected file chooser: " << question.title.toStdString();
    return {};
  }
  QStringList files = files_.front();
  files_.pop_front();
  return files;
}

std::optional<QString> ScriptedQuestions::chooseSaveName(QWidget*,
                                                         const ui::FileQuestion& question) {
  fileQuestions.push_back(question);
  if (saveNames_.empty()) {
    ADD_FAILURE() << "unexpected save dialog: " << question.filter.toStdString();
    return std::nullopt;
  }
  std::optional<QString> name = saveNames_.front();
  saveNames_.pop_front();
  return name;
}

void ScriptedQuestions::showMessage(QWidget*, const QString& text) { messages << text; }

bool ScriptedQuestions::confirm(QWidget*, const QString& title, const QString& text) {
  confirmations << title + QStringLiteral(": ") + text;
  if (confirms_.empty()) {
    ADD_FAILURE() << "unexpected confirmation: " << text.toStdString();
    return false;
  }
  const bool yes = confirms_.front();
  confirms_.pop_front();
  return yes;
}

// The handler runs inside this call, so a button click that opens a window returns only after the
// handler has finished with it.
int ScriptedQuestions::showWindow(QDialog& window) {
  windowTitles << window.windowTitle();
  if (windows_.empty()) {
    ADD_FAILURE() << "unexpected window: " << window.windowTitle().toStdString();
    return QDialog::Rejected;
  }
  WindowHandler handler = windows_.front();
  windows_.pop_front();
  // Shown before the handler runs, so checks on visibility inside the handler see an open window;
  // it is hidden afterwards whatever code the handler returns.
  window.show();
  const int result = handler(window);
  window.hide();
  return result;
}

bool ScriptedQuestions::allAnswered() const {
  return files_.empty() && saveNames_.empty() && confirms_.empty() && windows_.empty();
}

}  // namespace solvane::test
