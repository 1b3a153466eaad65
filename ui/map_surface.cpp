#include "ui/map_surface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ui/sunken_frame.h"

namespace {

const QColor FillColour(128, 128, 255);

}  // namespace

// The drawing area inside the frame is a child widget, as a scroll area's viewport is. Qt then
// gives it pointer positions in its own coordinates, and Qt's implicit grab tells the area from
// the frame: a drag begun on the area reports every move wherever the pointer goes, while a
// pointer resting on the frame, a press on it and the drag it starts report nothing.
class MapSurface::DrawingArea final : public QWidget {
 public:
  explicit DrawingArea(MapSurface* surface) : QWidget(surface), Surface(surface) {
    setObjectName(QStringLiteral("DrawingArea"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The image is in logical pixels; with a device pixel ratio above 1 it is scaled without
    // smoothing, so the pixel art stays sharp.
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.drawImage(dirty, Surface->Image(), dirty);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    const QPointF position = event->position();
    emit Surface->MouseMoved(static_cast<float>(position.x()), static_cast<float>(position.y()));
  }

  void mousePressEvent(QMouseEvent* event) override {
    const QPointF position = event->position();
    emit Surface->MousePressed(static_cast<float>(position.x()), static_cast<float>(position.y()));
  }

 private:
  MapSurface* Surface;
};

MapSurface::MapSurface(QWidget* parent)
    : QFrame(parent),
      BackingImage(DrawingSize, DrawingSize, QImage::Format_RGB32),
      Area(new DrawingArea(this)) {
  SetSunkenFrame(*this);
  BackingImage.fill(palette().color(QPalette::Window));
  Area->setGeometry(FrameWidth, FrameWidth, DrawingSize, DrawingSize);
}

void MapSurface::CopyBlock(QPoint target, const QImage& source, const QRect& sourceBlock) {
  QPainter painter(&BackingImage);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(target, source, sourceBlock);
  Area->update(QRect(target, sourceBlock.size()));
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
  Area->update(box.adjusted(-Half, -Half, Half, Half));
}

void MapSurface::DrawMasked(QPoint target, const QImage& image) {
  QPainter painter(&BackingImage);
  painter.drawImage(target, image);
  Area->update(QRect(target, image.size()));
}
