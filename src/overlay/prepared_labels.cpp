#include "overlay/prepared_labels.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace solvane {

struct PreparedLabels::Shared {
  std::vector<LabelLook> looks;
  std::mutex mutex;
  std::condition_variable finishedDrawing;
  std::vector<OverlayLabel> drawn;  // the labels of looks[0 .. drawn.size()), in order
  bool finished = false;
  std::atomic<bool> stopping = false;

  void drawAll() {
    try {
      for (const LabelLook& look : looks) {
        if (stopping) break;
        OverlayLabel label;
        label.setFont(look.font);
        label.setColor(look.color);
        label.setText(look.text);
        label.picture();
        std::lock_guard lock(mutex);
        drawn.push_back(std::move(label));
      }
    } catch (...) {
      // Out of memory: the labels not drawn here are drawn when they are shown.
    }
    std::lock_guard lock(mutex);
    finished = true;
    finishedDrawing.notify_all();
  }
};

PreparedLabels::PreparedLabels(std::vector<LabelLook> looks) : shared_(std::make_unique<Shared>()) {
  // The worker gets fonts of its own: copies would share their font data, and with it the
  // font engines Qt keeps per thread, with the labels the window draws at the same time.
  for (LabelLook& look : looks) {
    QFont own;
    own.fromString(look.font.toString());
    look.font = own;
  }
  shared_->looks = std::move(looks);
  worker_ = std::jthread([s = shared_.get()] { s->drawAll(); });
}

PreparedLabels::~PreparedLabels() {
  shared_->stopping = true;
  worker_ = {};  // joins
}

std::optional<OverlayLabel> PreparedLabels::find(const QString& text, const QFont& font,
                                                 const QColor& color) const {
  std::lock_guard lock(shared_->mutex);
  for (const OverlayLabel& label : shared_->drawn)
    if (label.text() == text && label.color() == color && label.font() == font) return label;
  return std::nullopt;
}

void PreparedLabels::waitUntilDrawn() const {
  std::unique_lock lock(shared_->mutex);
  shared_->finishedDrawing.wait(lock, [&] { return shared_->finished; });
}

void PreparedLabels::setText(OverlayLabel& label, const QString& text,
                             const PreparedLabels* ahead) {
  if (ahead && text != label.text()) {
    if (std::optional<OverlayLabel> drawn = ahead->find(text, label.font(), label.color()))
      label = *std::move(drawn);
  }
  label.setText(text);
}

}  // namespace solvane
