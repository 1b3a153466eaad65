#pragma once

#include <QStringView>
#include <array>

// The window's Japanese texts.

// What it shows: the button's caption and the readouts, whose %1 and %2 take the numbers. The
// font check reads them from here too, so it always checks what the window shows.
inline constexpr QStringView RegenerateCaption = u"地形再描画";
inline constexpr QStringView CellReadout = u"横－%1 縦－%2";
inline constexpr QStringView CostReadout = u"必要移動力－%1";
inline constexpr QStringView RemainingReadout = u"残り移動力－%1";

inline constexpr std::array<QStringView, 4> JapaneseTexts{RegenerateCaption, CellReadout,
                                                          CostReadout, RemainingReadout};

// What assistive technology says of the three pictures, which have no text of their own; the
// labels and the button are spoken by their own texts.
inline constexpr QStringView MapSurfaceName = u"マップ";
inline constexpr QStringView MapSurfaceDescription =
    u"移動できるマスを押すと、ユニットがそのマスまで移動します";
inline constexpr QStringView TileSheetName = u"地形の絵";
inline constexpr QStringView TileSheetDescription = u"草地、森、荒れ地、水の四種類の地形です";
inline constexpr QStringView UnitMarkerName = u"ユニットの絵";
inline constexpr QStringView UnitMarkerDescription = u"マップの上でユニットを表す顔です";
