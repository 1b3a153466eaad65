// Loading the built-in pictures, and the one-line reasons the program gives when it cannot.

#include <QTemporaryDir>
#include <QtTest>

#include "ui/artwork.h"

// Covers both outcomes of LoadArtwork: a result with the expected sizes and alpha channels, or no
// result and an error text that names the file and the reason.
class ArtworkLoaderTest : public QObject {
  Q_OBJECT

 private slots:
  void loadsTheBuiltInPictures();
  void namesWhatItCannotDecode_data();
  void namesWhatItCannotDecode();
};

void ArtworkLoaderTest::loadsTheBuiltInPictures() {
  QString error;
  const auto artwork = LoadArtwork(error);
  // QFAIL leaves the function, so the lines below dereference only a loaded artwork.
  if (!artwork) QFAIL(qPrintable(error));
  QCOMPARE(artwork->TileSheet.size(), QSize(64, 64));
  QVERIFY(!artwork->TileSheet.hasAlphaChannel());
  QCOMPARE(artwork->UnitMarker.size(), QSize(32, 32));
  QVERIFY(artwork->UnitMarker.hasAlphaChannel());
}

void ArtworkLoaderTest::namesWhatItCannotDecode_data() {
  QTest::addColumn<QString>("tileSheet");
  QTest::addColumn<QString>("unitMarker");
  QTest::addColumn<QString>("named");
  QTest::addColumn<QString>("reason");

  // Default-constructed, it holds the built-in paths. The rows swap these around, so a file that
  // decodes well can still be the wrong picture for its place.
  const ArtworkFiles builtIn;
  const QString missing = QStringLiteral("/nonexistent/tile_sheet.bmp");
  QTest::newRow("tile sheet missing")
      << missing << builtIn.UnitMarker << missing << QStringLiteral("not found");
  QTest::newRow("tile sheet of another size") << builtIn.UnitMarker << builtIn.UnitMarker
                                              << builtIn.UnitMarker << QStringLiteral("64 x 64");
  QTest::newRow("marker without a face of tile size")
      << builtIn.TileSheet << builtIn.TileSheet << builtIn.TileSheet
      << QStringLiteral("no 32 x 32 image");
  // What the reader reports when no image plugin takes the file, as with the ico plugin missing.
  QTest::newRow("marker no image plugin reads")
      << builtIn.TileSheet << QStringLiteral("text.ico") << QStringLiteral("text.ico")
      << QStringLiteral("ico image plugin");
}

void ArtworkLoaderTest::namesWhatItCannotDecode() {
  QFETCH(QString, tileSheet);
  QFETCH(QString, unitMarker);
  QFETCH(QString, named);
  QFETCH(QString, reason);

  const QTemporaryDir folder;
  QVERIFY(folder.isValid());
  // Puts a bare file name into the temporary folder and leaves resource paths and absolute paths
  // alone. The path and the name expected in the message both go through it, so they still match.
  const auto inFolder = [&](QString& path) {
    if (!path.startsWith(u':') && !path.startsWith(u'/')) path = folder.filePath(path);
  };
  inFolder(unitMarker);
  inFolder(named);
  QFile text(folder.filePath(QStringLiteral("text.ico")));
  QVERIFY(text.open(QIODevice::WriteOnly));
  text.write("not a picture\n");
  // Closed before loading, so the text has reached the file. It is written for each row, though
  // only the last one uses it.
  text.close();

  QString error;
  QVERIFY(!LoadArtwork(error, {tileSheet, unitMarker}).has_value());
  QVERIFY2(error.contains(named), qPrintable(error));
  // Case is ignored, so a reason may begin the message with a capital letter.
  QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
  QVERIFY2(!error.contains(u'\n'), "the reason fits one line");
}

QTEST_MAIN(ArtworkLoaderTest)
#include "artwork_loader_test.moc"
