#pragma once

#include <QImage>
#include <QString>
#include <optional>

// The two built-in pictures: the 64 x 64 tile sheet and the 32 x 32 unit marker with its
// transparency.
struct Artwork {
  QImage TileSheet;
  QImage UnitMarker;
};

// Where the pictures are read from: the program's resources.
struct ArtworkFiles {
  QString TileSheet = QStringLiteral(":/art/tile_sheet.bmp");
  QString UnitMarker = QStringLiteral(":/art/unit_marker.ico");
};

// Decodes both pictures. On failure returns nothing and says in error which picture could not
// be decoded, and why.
std::optional<Artwork> LoadArtwork(QString& error, const ArtworkFiles& files = {});
