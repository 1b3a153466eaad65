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

// Decodes both pictures from the program's resources. On failure returns nothing and says in
// error which picture could not be decoded.
std::optional<Artwork> LoadArtwork(QString& error);
