#include "ui/map_surface.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ui/sunken_frame.h"

namespace {

const QColor FillColour(128, 128, 255);

}  // namespace

// The drawing area is the scroll area's viewport, a child widget inside the frame. Qt gives its
// pointer and paint events to the handlers below in its own coordinates, and Qt's implicit grab
// tells it from the frame: a drag begun on the area reports every move wherever the pointer
// goes, while a pointer resting on the frame, a press on it and the drag it starts report
// nothing.
MapSurface::MapSurface(QWidget* parent)
    : QAbstractScrollArea(parent), BackingImage(DrawingSize, DrawingSize, QImage::Format_RGB32) {
  SetSunkenFrame(*this);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  BackingImage.fill(palette().color(QPalette::Window));
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setMouseTracking(true);
}

void MapSurface::CopyBlock(QPoint target, const QImage& source, const QRect& sourceBlock) {
  QPainter painter(&BackingImage);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(target, source, sourceBlock);
  viewport()->update(QRect(target, sourceBlock.size()));
}

void MapSurface::DrawBox(QPoint corner, const QColor& outline) {
  const QRect box(corner, QSize(BoxExtent, BoxExtent));
  QPainter painter(&BackingImage);
  // Square caps and mitred joins give the outline square corners, so it covers exactly the band
  // LineWidth / 2 pixels either side of the box's edges. Qt anchors the pattern at the image's
  // origin, so the hatch runs on unbroken from one box to the next.
  painter.setPen(QPen(outline, LineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(QBrush(FillColour, Qt::DiagCrossPattern));
  painter.drawRect(box);
  constexpr int Half = LineWidth / 2;
  viewport()->update(box.adjusted(-Half, -Half, Half, Half));
}

void MapSurface::DrawMasked(QPoint target, const QImage& image) {
  QPainter painter(&BackingImage);
  painter.drawImage(target, image);
  viewport()->update(QRect(target, image.size()));
}

void MapSurface::enterEvent(QEnterEvent* event) {
  // A pointer can arrive in one jump, with no move after it: some hosts report that as an entry
  // alone. The entry carries the position, so the readout answers one onto the drawing area as
  // a move; the area is told from the frame as Qt tells them apart for the pointer's other
  // events. The surface is entered only from outside it: crossing from the frame onto the area,
  // or resting there when a drag begun on the frame ends, enters the area alone.
  if (childAt(event->position().toPoint()) != viewport()) return;
  const QPointF position = event->position() - viewport()->pos();
  emit MouseMoved(static_cast<float>(position.x()), static_cast<float>(position.y()));
}

void MapSurface::paintEvent(QPaintEvent* event) {
  // The image is in logical pixels; with a device pixel ratio above 1 it is scaled without
  // smoothing, so the pixel art stays sharp.
  QPainter painter(viewport());
  const QRect dirty = event->rect();
  painter.drawImage(dirty, BackingImage, dirty);
}

void MapSurface::mouseMoveEvent(QMouseEvent* event) {
  const QPointF position = event->position();
  emit MouseMoved(static_cast<float>(position.x()), static_cast<float>(position.y()));
}

void MapSurface::mousePressEvent(QMouseEvent* event) {
  const QPointF position = event->position();
  emit MousePressed(static_cast<float>(position.x()), static_cast<float>(position.y()));
}
