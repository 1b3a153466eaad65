// Under a scale factor of 2 the window keeps its layout in logical pixels and the map stays
// sharp: every pixel of the map becomes a 2 x 2 block of the same colour, not a blur.

#include <QtTest>

#include "tests/ui/form_fixture.h"
#include "ui/map_surface.h"

class HighDpiTest : public QObject {
  Q_OBJECT

 public:
  // Set by the program itself before Qt starts, not by the test's environment, since Wine passes
  // no QT_* variable on to a Windows program.
  static void initMain() { qputenv("QT_SCALE_FACTOR", "2"); }

 private slots:
  void keepsLayoutAndSharpMap();
};

void HighDpiTest::keepsLayoutAndSharpMap() {
  FormFixture fixture;
  Form1& form = fixture.Window;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QCOMPARE(form.devicePixelRatio(), 2.0);
  QCOMPARE(form.size(), Form1::ClientSize);
  QCOMPARE(Control<MapSurface>(form, "Picture1")->geometry(), QRect(8, 8, 323, 323));

  const QImage shown = DrawingArea(form)->grab().toImage();
  const QImage& map = MapImage(form);
  QCOMPARE(shown.size(), map.size() * 2);
  for (int y = 0; y < map.height(); ++y) {
    for (int x = 0; x < map.width(); ++x) {
      const QRgb pixel = map.pixel(x, y);
      for (const QPoint corner : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
        if (shown.pixel(2 * x + corner.x(), 2 * y + corner.y()) != pixel) {
          QFAIL(qPrintable(QStringLiteral("map pixel (%1, %2) is not shown as a sharp 2 x 2 block")
                               .arg(x)
                               .arg(y)));
        }
      }
    }
  }
}

QTEST_MAIN(HighDpiTest)
#include "high_dpi_test.moc"
