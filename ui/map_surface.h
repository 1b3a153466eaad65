#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QRect>

#include "map/map_state.h"

// The map surface: a sunken frame round a drawing area, the scroll area's viewport with both
// scroll bars off, that shows a backing image holding everything drawn on it. Covering and
// uncovering the window runs no drawing code. Coordinates, for drawing and pointer events alike,
// are pixels of the drawing area.
class MapSurface final : public QAbstractScrollArea {
  Q_OBJECT

 public:
  static constexpr int DrawingSize = 319;
  static constexpr int LineWidth = 4;
  static constexpr int BoxExtent = TileSize;

  explicit MapSurface(QWidget* parent);

  // Each drawing operation paints into the backing image and has the part it changed shown.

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
  // Pointer moves over the drawing area, also those outside while a button pressed on it is
  // held, and the pointer's arrival on the area from outside the surface.
  void MouseMoved(float x, float y);
  void MousePressed(float x, float y);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage BackingImage;
};
