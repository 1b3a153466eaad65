#include "ui/map_surface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ui/sunken_frame.h"

namespace {

const QColor FillColour(128, 128, 255);
// Qt's hatch patterns repeat every 8 pixels.
constexpr int PatternPeriod = 8;

// The fill pattern, anchored at the origin, over a block a period larger each way than the
// inside of a box, so that it holds that inside at every phase of the pattern.
QImage PatternImage() {
  constexpr int Side = MapSurface::BoxExtent - MapSurface::LineWidth + PatternPeriod;
  QImage pattern(Side, Side, QImage::Format_ARGB32_Premultiplied);
  pattern.fill(Qt::transparent);
  QPainter painter(&pattern);
  painter.fillRect(pattern.rect(), QBrush(FillColour, Qt::DiagCrossPattern));
  return pattern;
}

}  // namespace

// The drawing area inside the frame: a child of its own, so pointer positions come in its own
// coordinates and the frame reports none.
class MapSurface::DrawingArea final : public QWidget {
 public:
  DrawingArea(MapSurface* surface, const QImage& image)
      : QWidget(surface), Surface(surface), Image(image) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The image is in logical pixels; with a device pixel ratio above 1 it is scaled without
    // smoothing, so the pixel art stays sharp.
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.drawImage(dirty, Image, dirty);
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
  const QImage& Image;
};

MapSurface::MapSurface(QWidget* parent)
    : QFrame(parent),
      BackingImage(DrawingSize, DrawingSize, QImage::Format_RGB32),
      BoxFill(PatternImage()),
      Area(new DrawingArea(this, BackingImage)) {
  SetSunkenFrame(*this);
  BackingImage.fill(palette().color(QPalette::Window));
  Area->setGeometry(FrameWidth, FrameWidth, DrawingSize, DrawingSize);
}

MapSurface::Batch::Batch(MapSurface& surface) : Surface(surface), Painter(&surface.BackingImage) {
  Q_ASSERT(!Surface.OpenBatch);
  Surface.OpenBatch = this;
}

MapSurface::Batch::~Batch() {
  Surface.OpenBatch = nullptr;
  Surface.Area->update(Dirty);
}

template <typename Draw>
void MapSurface::Paint(const QRect& dirty, Draw draw) {
  if (OpenBatch) {
    draw(OpenBatch->Painter);
    OpenBatch->Dirty |= dirty;
    return;
  }
  QPainter painter(&BackingImage);
  draw(painter);
  Area->update(dirty);
}

// A painter may be shared by a batch, so every operation sets the composition mode it needs.

void MapSurface::CopyBlock(QPoint target, const QImage& source, const QRect& sourceBlock) {
  Paint(QRect(target, sourceBlock.size()), [&](QPainter& painter) {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target, source, sourceBlock);
  });
}

void MapSurface::DrawBox(QPoint corner, const QColor& outline) {
  constexpr int Half = LineWidth / 2;
  const QRect outer(corner.x() - Half, corner.y() - Half, BoxExtent + LineWidth,
                    BoxExtent + LineWidth);
  const QRect inner = outer.adjusted(LineWidth, LineWidth, -LineWidth, -LineWidth);
  const auto phase = [](int position) {
    return (position % PatternPeriod + PatternPeriod) % PatternPeriod;
  };
  const QRect fill(QPoint(phase(inner.x()), phase(inner.y())), inner.size());

  Paint(outer, [&](QPainter& painter) {
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(inner.topLeft(), BoxFill, fill);
    painter.fillRect(outer.left(), outer.top(), outer.width(), LineWidth, outline);
    painter.fillRect(outer.left(), inner.bottom() + 1, outer.width(), LineWidth, outline);
    painter.fillRect(outer.left(), inner.top(), LineWidth, inner.height(), outline);
    painter.fillRect(inner.right() + 1, inner.top(), LineWidth, inner.height(), outline);
  });
}

void MapSurface::DrawMasked(QPoint target, const QImage& image) {
  Paint(QRect(target, image.size()), [&](QPainter& painter) {
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(target, image);
  });
}
