#pragma once
// Paints frames of one movie with one set of pictures at one host size. Everything that
// does not change from frame to frame (pre-scaled photographs, cards with their borders and
// rounded corners, shadows, sprites, the static background) is made once here, so painting
// a frame mostly places finished pictures.
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include <QImage>
#include <QRegion>
#include <QSize>

#include "templates/movie_model.h"
#include "templates/scaled_draw.h"

namespace solvane {

class MovieRenderer {
 public:
  // pictures[k] is picture k (0 = opening picture); a null image leaves its place empty.
  MovieRenderer(Movie movie, const std::vector<QImage>& pictures, QSize hostSize);
  // The same movie and pictures as `ahead` with `opening` as the opening picture (picture 0):
  // only the layers that show it are prepared, the rest is shared with `ahead`. So a movie can
  // be prepared before the previous one has ended and left its last picture.
  MovieRenderer(const MovieRenderer& ahead, const QImage& opening);
  ~MovieRenderer();
  MovieRenderer(const MovieRenderer&) = delete;
  MovieRenderer& operator=(const MovieRenderer&) = delete;

  const Movie& movie() const { return movie_; }
  QSize hostSize() const { return host_; }

  // Paints `frame` (clamped to the movie) over all of `target`, which must have the host
  // size, then darkens it by `fade` (0 ... 1). A target wrapping memory of its own must not be
  // written around QImage's back between frames: what this renderer left in it is known by
  // its cache key.
  void render(int frame, double fade, QImage& target,
              PictureDrawing drawing = PictureDrawing::Own) const;

 private:
  struct Item;
  void prepare(const std::vector<QImage>& pictures);
  void prepareItem(size_t index, const std::vector<QImage>& pictures);
  void bakeBackground();
  // Adds the target's pixels it may touch to `drawn` when given.
  void drawItem(QPainter& p, const Item& item, int frame, const QTransform& t, double opacity,
                const QPainterPath* clip, PictureDrawing drawing, QRegion* drawn = nullptr) const;
  void drawLivePicture(QPainter& p, const Item& item, int frame, const QTransform& t,
                       const QPainterPath* clip, PictureDrawing drawing) const;
  void drawLivePieces(QPainter& p, const Item& item, const QBrush& brush, const QRectF& source,
                      const QTransform& t) const;
  bool drawLiveOwn(QPainter& p, const Item& item, const QBrush& brush, const QRectF& source,
                   const QTransform& t, QImage* target) const;
  bool coversCanvas(const Item& item, int frame) const;
  void restoreBackground(QImage& target) const;
  void rememberDrawn(const QImage& target, const QRegion& drawn) const;
  QRect pixelsCovered(const QRectF& area, const QTransform& t) const;
  void drawSoftMasked(QPainter& p, const Item& item, int frame, const QTransform& t, double opacity,
                      PictureDrawing drawing) const;

  Movie movie_;
  QSize host_;
  QTransform hostScale_;
  std::vector<Item> items_;
  size_t firstLive_ = 0;  // items below this are baked into background_ ...
  int bakeFrame_ = 0;     // ... which is valid from this frame on
  QImage background_;
  mutable QImage scratch_;  // soft-edged masks are composed here

  // Hosts paint frame after frame into the same few pictures. A picture this renderer left
  // holding the background everywhere but `drawn` needs only that part copied back. It is
  // known by its cache key, which changes whenever anyone writes to the picture, so a picture
  // touched since is copied whole.
  struct Leftover {
    qint64 key = 0;
    QRegion drawn;
  };
  mutable std::mutex leftoversMutex_;
  mutable std::array<Leftover, 16> leftovers_{};
  mutable size_t nextLeftover_ = 0;
};

}  // namespace solvane
