/*
 * Draws a fixed-size caption canvas for the text-effect preview. `load` builds one hidden, styled
 * label per effect row, `place` then applies the positions and visibility from the motion step,
 * and `setBackground` fixes the photograph under them. `paint` draws the background and then the
 * labels, scaled into any target rectangle, and `frame` renders the canvas at full size. Call
 * `load` before `place`, because labels stay hidden until `place` shows them.
 */
#include "render/text_effect_stage.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRect>

#include "model/table.h"
#include "overlay/overlay_panel.h"
#include "overlay/text_effect_overlay.h"

namespace solvane {
namespace {

// This fallback is what `setBackground` stores when it is given a null photograph.
QImage duskGradient() {
  QImage canvas(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
  QPainter painter(&canvas);
  QLinearGradient sky(0, 0, 0, kCanvasHeight);
  sky.setColorAt(0.0, QColor(38, 52, 96));
  sky.setColorAt(0.65, QColor(176, 104, 88));
  sky.setColorAt(1.0, QColor(58, 44, 40));
  painter.fillRect(canvas.rect(), sky);
  return canvas;
}

}  // namespace

// Clearing before resizing makes every label freshly constructed, so no style or position carries
// over from an earlier load.
void TextEffectStage::load(const Table& effects) {
  labels_.clear();
  labels_.resize(static_cast<size_t>(effects.count()));
  for (int i = 0; i < effects.count(); ++i) {
    OverlayLabel& label = labels_[static_cast<size_t>(i)];
    StyleTextEffectLabel(label, effects, i);
    label.setVisible(false);
  }
}

std::vector<QSize> TextEffectStage::labelSizes() const {
  std::vector<QSize> sizes;
  sizes.reserve(labels_.size());
  for (const OverlayLabel& label : labels_) sizes.push_back(label.size());
  return sizes;
}

// A label is visible only when `moving` has an entry for it and that entry says so. Labels past
// the end of `moving` are hidden and keep their old position, and extra entries are ignored.
void TextEffectStage::place(const std::vector<MovingLabel>& moving) {
  for (size_t i = 0; i < labels_.size(); ++i) {
    const bool known = i < moving.size();
    labels_[i].setVisible(known && moving[i].visible);
    if (known) labels_[i].move(QPoint(moving[i].left, moving[i].top));
  }
}

void TextEffectStage::setBackground(const QImage& photo) {
  if (photo.isNull()) {
    background_ = duskGradient();
    return;
  }
  // Expanding scales the photo until both sides reach the canvas. On a 1920 × 1080 canvas, a
  // square photo becomes 1920 × 1920, and the copy below starts (1920 − 1080) / 2 = 420 rows down.
  const QImage filled = photo.scaled(kCanvasWidth, kCanvasHeight, Qt::KeepAspectRatioByExpanding,
                                     Qt::SmoothTransformation);
  // The conversion keeps the stored background in the same format as the canvases built by `frame`
  // and `duskGradient`.
  background_ = filled
                    .copy((filled.width() - kCanvasWidth) / 2,
                          (filled.height() - kCanvasHeight) / 2, kCanvasWidth, kCanvasHeight)
                    .convertToFormat(QImage::Format_RGB32);
}

void TextEffectStage::paint(QPainter& painter, const QRect& target) const {
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.translate(target.topLeft());
  // After this scale, labels and background are drawn in canvas coordinates, whatever the target
  // size is.
  painter.scale(double(target.width()) / kCanvasWidth, double(target.height()) / kCanvasHeight);
  // This branch runs only while no background has been set, because `setBackground` always stores
  // a picture.
  if (background_.isNull())
    painter.fillRect(QRect(0, 0, kCanvasWidth, kCanvasHeight), Qt::black);
  else
    painter.drawImage(0, 0, background_);
  // The clip is set after the transform, so it is in canvas units and stops labels moved partly
  // off the canvas from spilling outside the target.
  painter.setClipRect(QRect(0, 0, kCanvasWidth, kCanvasHeight));
  for (const OverlayLabel& label : labels_) label.paint(painter);
  painter.restore();
}

// This paints into its own full-size image, so the scale factors in `paint` are both 1.
QImage TextEffectStage::frame() const {
  QImage canvas(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  QPainter painter(&canvas);
  paint(painter, canvas.rect());
  return canvas;
}

}  // namespace solvane
