#include "ui/picture_holder.h"

#include <QPainter>

#include "ui/map_surface.h"

PictureHolder::PictureHolder(const QImage& picture, QWidget* parent)
    : QFrame(parent), Held(picture) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(MapSurface::FrameWidth);
  setFixedSize(Held.size().grownBy(QMargins(MapSurface::FrameWidth, MapSurface::FrameWidth,
                                            MapSurface::FrameWidth, MapSurface::FrameWidth)));
}

void PictureHolder::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.drawImage(contentsRect().topLeft(), Held);
}
