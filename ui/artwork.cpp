/*
 * Decodes the tile sheet, then the unit marker, into one Artwork; the first picture that fails
 * ends the load with nullopt and its reason in error.
 */
#include "ui/artwork.h"

#include <QImageReader>

#include "map/map_state.h"

namespace {

constexpr int SheetSize = 2 * TileSize;

QString DecodeFailure(const QString& path, const QString& reason) {
  return QStringLiteral("the built-in picture %1 could not be decoded (%2)").arg(path, reason);
}

// The icon holds a large and a small face; the map uses the one of tile size.
QImage ReadMarker(const QString& path, QString& error) {
  QImageReader reader(path);
  do {
    const QImage image = reader.read();
    if (image.isNull()) break;
    if (image.size() == QSize(TileSize, TileSize))
      return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  } while (reader.jumpToNextImage());
  // Reached after a failed read as well as after the last image of another size.
  error = DecodeFailure(path, reader.error() == QImageReader::UnsupportedFormatError
                                  ? QStringLiteral("is Qt's ico image plugin installed?")
                                  : QStringLiteral("no 32 x 32 image in it"));
  return {};
}

}  // namespace

std::optional<Artwork> LoadArtwork(QString& error, const ArtworkFiles& files) {
  QImageReader sheetReader(files.TileSheet);
  const QImage sheet = sheetReader.read();
  // A failed read gives a null image of size 0 x 0, so this check catches it along with a wrong
  // size.
  if (sheet.size() != QSize(SheetSize, SheetSize)) {
    error = DecodeFailure(files.TileSheet, sheet.isNull() ? sheetReader.errorString()
                                                          : QStringLiteral("not 64 x 64"));
    return std::nullopt;
  }
  QImage marker = ReadMarker(files.UnitMarker, error);
  // ReadMarker has already set error.
  if (marker.isNull()) return std::nullopt;
  // The sheet becomes opaque, while the marker keeps its alpha for blending over tiles.
  return Artwork{sheet.convertToFormat(QImage::Format_RGB32), std::move(marker)};
}
