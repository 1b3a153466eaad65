#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "map/map_state.h"

// The map surface: a framed picture surface whose drawing area keeps everything drawn on it in
// a backing image. The widget only ever shows that image, so covering and uncovering the window
// runs no drawing code. Coordinates, for drawing and pointer events alike, are pixels of the
// drawing area inside the frame.
class MapSurface final : public QFrame {
  Q_OBJECT

 public:
  static constexpr int DrawingSize = 319;
  static constexpr int LineWidth = 4;
  static constexpr int BoxExtent = TileSize;

  explicit MapSurface(QWidget* parent);

  // Keeps one painter open on the backing image while it lives, so that a run of drawing
  // operations does not set up a painter for each, and asks for one repaint of everything they
  // touched when it ends. Operations outside a batch open a painter of their own and ask for
  // their own repaint. At most one batch is open on a surface at a time.
  class Batch {
   public:
    explicit Batch(MapSurface& surface);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    friend class MapSurface;
    MapSurface& Surface;
    QPainter Painter;
    QRect Dirty;
  };

  // Copies a block of a picture to the same size at target: its pixels replace what was there.
  void CopyBlock(QPoint target, const QImage& source, const QRect& sourceBlock);
  // A box from corner to corner + (BoxExtent, BoxExtent) with a LineWidth outline centred on its
  // edges, so the outline reaches LineWidth / 2 pixels into the squares around it. Its inside
  // shows the fill pattern over what lies beneath.
  void DrawBox(QPoint corner, const QColor& outline);
  // Paints an image with transparency: its transparent pixels leave what lies beneath.
  void DrawMasked(QPoint target, const QImage& image);

  const QImage& Image() const { return BackingImage; }

 signals:
  // Pointer moves, also those outside while a button pressed on the surface is held.
  void MouseMoved(float x, float y);
  void MousePressed(float x, float y);

 private:
  class DrawingArea;

  // Runs draw with the open batch's painter, or with a painter of its own, and has dirty shown.
  template <typename Draw>
  void Paint(const QRect& dirty, Draw draw);

  QImage BackingImage;
  // The fill pattern, transparent between its lines: a box's inside is copied from it at the
  // pattern's phase there, which is several times faster than filling with the pattern brush and
  // sets the same pixels, since the brush is anchored to the surface's origin too.
  QImage BoxFill;
  DrawingArea* Area;
  Batch* OpenBatch = nullptr;
};
