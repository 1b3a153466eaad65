/*
 * Sizes the widget once, then paints the frame and, inside it, the picture.
 */
#include "ui/picture_holder.h"

#include <QPainter>

#include "ui/sunken_frame.h"

PictureHolder::PictureHolder(const QImage& picture, QWidget* parent)
    : QFrame(parent), Held(picture) {
  SetSunkenFrame(*this);
  // A 64 x 64 picture gives a 68 x 68 widget.
  setFixedSize(Held.size().grownBy(QMargins(FrameWidth, FrameWidth, FrameWidth, FrameWidth)));
}

void PictureHolder::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.drawImage(contentsRect().topLeft(), Held);
}
