#pragma once

#include <QFrame>
#include <QImage>

// A framed surface that holds one picture, shows it at the top-left of its drawing area and is
// sized to it. The drawing code takes its sources from the held picture.
class PictureHolder final : public QFrame {
  Q_OBJECT

 public:
  PictureHolder(const QImage& picture, QWidget* parent);

  const QImage& Picture() const { return Held; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage Held;
};
