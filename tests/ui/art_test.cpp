// The built-in artwork as the program loads it from its resources: the file formats, the colours
// of the four terrain tiles and the features of the unit marker.

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QSet>
#include <QtEndian>
#include <QtTest>

#include <array>

namespace {

const QString TileSheetPath = QStringLiteral(":/art/tile_sheet.bmp");
const QString UnitMarkerPath = QStringLiteral(":/art/unit_marker.ico");

using Rgb = std::array<int, 3>;

// Empty when the file cannot be opened. Callers check the size before they read at an offset,
// which turns a missing resource into a clear failure.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  return file.readAll();
}

// Does no range check: offset + 2 must not exceed the size. Reading through qFromLittleEndian
// gives the same result on any host byte order and needs no alignment; the bytes 18 00 (hex) give
// 24.
quint16 Word(const QByteArray& bytes, qsizetype offset) {
  return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

// As Word, but for four bytes: 36 00 00 00 (hex) gives 54.
quint32 DoubleWord(const QByteArray& bytes, qsizetype offset) {
  return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// Opens a new reader for each call, so the result does not depend on which image was read before.
// A failed jump or read gives a null image, which callers notice by its size or by isNull.
QImage MarkerImage(int index) {
  QImageReader reader(UnitMarkerPath, "ico");
  if (!reader.jumpToImage(index)) {
    return {};
  }
  return reader.read();
}

// The classic 16 colours of the VGA palette.
const QSet<QRgb>& StandardColours() {
  // qRgb sets alpha to 255, so a lookup finds only fully opaque pixels.
  static const QSet<QRgb> colours = {
      qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
      qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
      qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
      qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
  };
  return colours;
}

}  // namespace

// The tests share no state: each one reads the resources again, either as raw bytes to check
// header fields or as a decoded image to check pixels.
class ArtTest : public QObject {
  Q_OBJECT

 private slots:
  void tileSheetIsPlain24BitBitmap();
  void tilesHaveTheirColours_data();
  void tilesHaveTheirColours();
  void markerHoldsTwoSixteenColourImages_data();
  void markerHoldsTwoSixteenColourImages();
  void markerShowsThroughOnlyOutsideTheDisc();
  void faceHasItsFeatures_data();
  void faceHasItsFeatures();
};

void ArtTest::tileSheetIsPlain24BitBitmap() {
  const QByteArray bytes = FileBytes(TileSheetPath);
  // 54 is the 14-byte file header plus the 40-byte info header. The check comes first because the
  // field reads below go up to byte 49.
  QVERIFY2(bytes.size() >= 54, "tile sheet missing from the resources");
  QCOMPARE(bytes.left(2), QByteArray("BM"));
  QCOMPARE(Word(bytes, 28), quint16(24));       // bits per pixel
  QCOMPARE(DoubleWord(bytes, 30), quint32(0));  // uncompressed
  QCOMPARE(DoubleWord(bytes, 46), quint32(0));  // no colours listed
  // Pixels straight after the two headers leave no room for a palette.
  QCOMPARE(DoubleWord(bytes, 10), quint32(54));

  const QImage sheet(TileSheetPath);
  // Two by two tiles of 32 pixels.
  QCOMPARE(sheet.size(), QSize(64, 64));
  // Either format is accepted for 24-bit pixels; neither has an alpha channel.
  QVERIFY2(sheet.format() == QImage::Format_RGB32 || sheet.format() == QImage::Format_RGB888,
           qPrintable(QStringLiteral("format %1").arg(sheet.format())));
  QVERIFY(sheet.colorTable().isEmpty());
}

void ArtTest::tilesHaveTheirColours_data() {
  QTest::addColumn<QRect>("area");
  QTest::addColumn<Rgb>("mean");
  QTest::addColumn<Rgb>("low");
  QTest::addColumn<Rgb>("high");
  // Limits for the number of different colours in the area. An upper limit equal to the pixel
  // count, such as 1024 for 32 x 32, rules nothing out; the 60 for earth does.
  QTest::addColumn<int>("fewestShades");
  QTest::addColumn<int>("mostShades");

  QTest::newRow("grass, top left") << QRect(0, 0, 32, 32) << Rgb{20, 232, 20} << Rgb{0, 154, 0}
                                   << Rgb{105, 255, 83} << 100 << 1024;
  // Sheet rows 32 and 33, the top two rows of the woods tile. They hold 64 pixels, and their
  // limits are those of the grass tile.
  QTest::newRow("woods ground above the crown")
      << QRect(0, 32, 32, 2) << Rgb{38, 219, 16} << Rgb{0, 154, 0} << Rgb{105, 255, 83} << 20 << 64;
  // Darker than the darkest grass all through the middle of the tile.
  QTest::newRow("woods crown, bottom left")
      << QRect(8, 40, 16, 16) << Rgb{28, 69, 2} << Rgb{0, 0, 0} << Rgb{80, 140, 24} << 50 << 256;
  QTest::newRow("earth, top right, a few dozen browns")
      << QRect(32, 0, 32, 32) << Rgb{167, 104, 85} << Rgb{116, 60, 46} << Rgb{184, 121, 98} << 20
      << 60;
  QTest::newRow("water, bottom right") << QRect(32, 32, 32, 32) << Rgb{15, 45, 249}
                                       << Rgb{0, 0, 225} << Rgb{107, 122, 255} << 100 << 1024;
}

// One pass over the area checks each channel against its limits, adds up the channels and collects
// the different colours. The mean and the number of shades can be judged only after the whole area
// has been read.
void ArtTest::tilesHaveTheirColours() {
  QFETCH(QRect, area);
  QFETCH(Rgb, mean);
  QFETCH(Rgb, low);
  QFETCH(Rgb, high);
  QFETCH(int, fewestShades);
  QFETCH(int, mostShades);

  const QImage sheet(TileSheetPath);
  QVERIFY(!sheet.isNull());
  std::array<long, 3> sum{};
  QSet<QRgb> shades;
  // QRect's bottom and right are the last row and column inside it, hence <=. For QRect(0, 32, 32,
  // 2) the rows are 32 and 33.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = sheet.pixel(x, y);
      const Rgb channels{qRed(pixel), qGreen(pixel), qBlue(pixel)};
      for (std::size_t c = 0; c < channels.size(); ++c) {
        QVERIFY2(channels[c] >= low[c] && channels[c] <= high[c],
                 qPrintable(QStringLiteral("channel %1 of (%2, %3) is %4")
                                .arg(c)
                                .arg(x)
                                .arg(y)
                                .arg(channels[c])));
        sum[c] += channels[c];
      }
      shades.insert(pixel);
    }
  }

  const long count = static_cast<long>(area.width()) * area.height();
  for (std::size_t c = 0; c < sum.size(); ++c) {
    // Divided as doubles, so the fraction is not cut off before the comparison.
    const double average = static_cast<double>(sum[c]) / static_cast<double>(count);
    // Each channel's average may be up to 12 away from the expected mean: for the green of grass,
    // 232, that means 220 to 244.
    QVERIFY2(qAbs(average - mean[c]) <= 12.0,
             qPrintable(QStringLiteral("channel %1 averages %2").arg(c).arg(average)));
  }
  // A speckle, not a flat colour.
  QVERIFY2(shades.size() >= fewestShades && shades.size() <= mostShades,
           qPrintable(QStringLiteral("%1 shades").arg(shades.size())));
}

void ArtTest::markerHoldsTwoSixteenColourImages_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("side");

  // The index is the image's place in the icon file, so the order of the two images is part of
  // what is tested.
  QTest::newRow("the face drawn on the map") << 0 << 32;
  QTest::newRow("the reduced face") << 1 << 16;
}

// Checks the icon twice: first the directory fields in the raw bytes, then the images as Qt
// decodes them. Decoded pixels alone would not show how many bits per pixel the file stores.
void ArtTest::markerHoldsTwoSixteenColourImages() {
  QFETCH(int, index);
  QFETCH(int, side);

  const QByteArray bytes = FileBytes(UnitMarkerPath);
  // A 6-byte header and two 16-byte directory entries, 38 bytes. The last field read from them,
  // the image offset of entry 1, takes up bytes 34 to 37.
  QVERIFY2(bytes.size() >= 6 + 2 * 16, "unit marker missing from the resources");
  QCOMPARE(Word(bytes, 2), quint16(1));  // an icon, not a cursor
  QCOMPARE(Word(bytes, 4), quint16(2));
  // Entry 0 starts at byte 6, entry 1 at byte 22.
  const qsizetype entry = 6 + 16 * index;
  QCOMPARE(int(quint8(bytes[entry])), side);
  QCOMPARE(int(quint8(bytes[entry + 2])), 16);   // colours
  QCOMPARE(Word(bytes, entry + 6), quint16(4));  // bits per pixel
  // The bitmap's height counts the colour bits and the transparency mask beneath them.
  const qsizetype image = DoubleWord(bytes, entry + 12);
  // The offset comes from the file, so the 40-byte bitmap header must be known to lie inside it
  // before its height field is read.
  QVERIFY(image + 40 <= bytes.size());
  // 64 for the 32-pixel face, 32 for the 16-pixel one.
  QCOMPARE(DoubleWord(bytes, image + 8), quint32(2 * side));

  QImageReader reader(UnitMarkerPath, "ico");
  QCOMPARE(reader.imageCount(), 2);
  const QImage face = MarkerImage(index);
  QCOMPARE(face.size(), QSize(side, side));
  QVERIFY(face.hasAlphaChannel());
  QCOMPARE(qAlpha(face.pixel(0, 0)), 0);
  QCOMPARE(qAlpha(face.pixel(side / 2, side / 2)), 255);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const QRgb pixel = face.pixel(x, y);
      // Fully clear pixels may hold any colour. The others must match an entry with alpha 255, so
      // a half-transparent pixel fails too.
      if (qAlpha(pixel) != 0) {
        QVERIFY2(StandardColours().contains(pixel),
                 qPrintable(QStringLiteral("(%1, %2) is #%3").arg(x).arg(y).arg(pixel, 8, 16)));
      }
    }
  }
}

void ArtTest::markerShowsThroughOnlyOutsideTheDisc() {
  const QImage face = MarkerImage(0);
  QCOMPARE(face.size(), QSize(32, 32));
  // The disc: every pixel whose centre lies within 16 pixels of the square's middle.
  constexpr double Middle = 15.5;
  int clear = 0;
  for (int y = 0; y < face.height(); ++y) {
    for (int x = 0; x < face.width(); ++x) {
      const bool inDisc = (x - Middle) * (x - Middle) + (y - Middle) * (y - Middle) <= 16.0 * 16.0;
      const int alpha = qAlpha(face.pixel(x, y));
      QVERIFY2(alpha == (inDisc ? 255 : 0),
               qPrintable(QStringLiteral("pixel (%1, %2) has alpha %3").arg(x).arg(y).arg(alpha)));
      clear += inDisc ? 0 : 1;
    }
  }
  QCOMPARE(clear, 212);
}

void ArtTest::faceHasItsFeatures_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QPoint>("pixel");
  QTest::addColumn<QRgb>("colour");  // fully transparent for a pixel that shows through

  // Only the zero alpha counts here; faceHasItsFeatures does not compare the colour of a clear
  // pixel.
  const QRgb clear = qRgba(0, 0, 0, 0);
  const QRgb black = qRgb(0, 0, 0);
  const QRgb yellow = qRgb(255, 255, 0);
  const QRgb red = qRgb(255, 0, 0);
  const QRgb grey = qRgb(128, 128, 128);

  QTest::newRow("top left corner shows through") << 0 << QPoint(0, 0) << clear;
  QTest::newRow("bottom right corner shows through") << 0 << QPoint(31, 31) << clear;
  QTest::newRow("outline at the left edge") << 0 << QPoint(0, 15) << black;
  QTest::newRow("outline at the top edge") << 0 << QPoint(16, 0) << black;
  QTest::newRow("outline at the bottom edge") << 0 << QPoint(15, 31) << black;
  QTest::newRow("forehead is yellow") << 0 << QPoint(15, 4) << yellow;
  QTest::newRow("left cheek is yellow") << 0 << QPoint(5, 15) << yellow;
  QTest::newRow("right cheek is yellow") << 0 << QPoint(26, 15) << yellow;
  QTest::newRow("between the eyes is yellow") << 0 << QPoint(15, 11) << yellow;
  QTest::newRow("left eye, top") << 0 << QPoint(11, 8) << black;
  QTest::newRow("left eye, middle") << 0 << QPoint(10, 11) << black;
  QTest::newRow("left eye, bottom") << 0 << QPoint(12, 14) << black;
  QTest::newRow("right eye, middle") << 0 << QPoint(21, 11) << black;
  QTest::newRow("eye rounded at its top corner") << 0 << QPoint(10, 8) << yellow;
  QTest::newRow("below the eyes is yellow") << 0 << QPoint(11, 16) << yellow;
  QTest::newRow("smile starts at the left cheek") << 0 << QPoint(4, 18) << black;
  QTest::newRow("smile starts at the right cheek") << 0 << QPoint(27, 18) << black;
  QTest::newRow("above the smile is yellow") << 0 << QPoint(5, 17) << yellow;
  QTest::newRow("mouth, upper lip") << 0 << QPoint(15, 22) << black;
  QTest::newRow("mouth, left corner") << 0 << QPoint(10, 23) << black;
  QTest::newRow("mouth, inside left") << 0 << QPoint(12, 24) << red;
  QTest::newRow("mouth, inside right") << 0 << QPoint(19, 24) << red;
  QTest::newRow("mouth, lower lip") << 0 << QPoint(16, 26) << black;
  QTest::newRow("chin is yellow") << 0 << QPoint(15, 28) << yellow;

  // Index 1 is the 16 x 16 image, so coordinates run from 0 to 15 from here on.
  QTest::newRow("small face: corner shows through") << 1 << QPoint(0, 0) << clear;
  QTest::newRow("small face: outline") << 1 << QPoint(0, 8) << black;
  QTest::newRow("small face: yellow cheek") << 1 << QPoint(3, 7) << yellow;
  QTest::newRow("small face: black eye") << 1 << QPoint(5, 5) << black;
  QTest::newRow("small face: grey smile") << 1 << QPoint(2, 9) << grey;
  QTest::newRow("small face: grey lip") << 1 << QPoint(8, 11) << grey;
  QTest::newRow("small face: red mouth") << 1 << QPoint(7, 12) << red;
}

void ArtTest::faceHasItsFeatures() {
  QFETCH(int, index);
  QFETCH(QPoint, pixel);
  QFETCH(QRgb, colour);

  const QImage face = MarkerImage(index);
  QVERIFY(!face.isNull());
  const QRgb found = face.pixel(pixel);
  if (qAlpha(colour) == 0) {
    QCOMPARE(qAlpha(found), 0);
  } else {
    // The expected colours carry alpha 255 from qRgb, so this demands an opaque pixel as well as
    // the right colour.
    QCOMPARE(QColor::fromRgba(found), QColor::fromRgba(colour));
  }
}

QTEST_MAIN(ArtTest)
#include "art_test.moc"
