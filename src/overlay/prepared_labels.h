#pragma once
// Label pictures drawn ahead of time. Drawing one line of a large font with its outline takes
// tens of milliseconds; a window that shows a new line every few seconds while music plays
// cannot spend that on its own thread without the picture falling behind the song. A worker
// thread draws the pictures of the lines a window will show, in the order it will show them,
// and the window copies a finished one when its line comes.
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <QColor>
#include <QFont>
#include <QString>

#include "overlay/overlay_label.h"

namespace solvane {

struct LabelLook {
  QString text;
  QFont font;
  QColor color;
};

class PreparedLabels {
 public:
  // Starts drawing `looks` on a worker thread, first to last.
  explicit PreparedLabels(std::vector<LabelLook> looks);
  // Stops the worker after the picture it is drawing and waits for it.
  ~PreparedLabels();
  PreparedLabels(const PreparedLabels&) = delete;
  PreparedLabels& operator=(const PreparedLabels&) = delete;

  // A label with this look whose picture is drawn already; nothing while it is still to
  // come or when no such look was asked for. The copy shares the picture.
  std::optional<OverlayLabel> find(const QString& text, const QFont& font,
                                   const QColor& color) const;
  // Waits until every picture is drawn (tests and tools).
  void waitUntilDrawn() const;

  // Gives `label` the text `text`: when it changes and a picture of it is drawn here in the
  // label's font and colour, the label becomes a copy of that one, so nothing is drawn now.
  // The caller places the label afterwards. `ahead` may be null.
  static void setText(OverlayLabel& label, const QString& text, const PreparedLabels* ahead);

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
  std::jthread worker_;
};

}  // namespace solvane
