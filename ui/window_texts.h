#pragma once

#include <QStringView>
#include <array>

// The window's Japanese texts: the button's caption and the readouts, whose %1 and %2 take the
// numbers. The font check reads them from here too, so it always checks what the window shows.
inline constexpr QStringView RegenerateCaption = u"地形再描画";
inline constexpr QStringView CellReadout = u"横－%1 縦－%2";
inline constexpr QStringView CostReadout = u"必要移動力－%1";
inline constexpr QStringView RemainingReadout = u"残り移動力－%1";

inline constexpr std::array<QStringView, 4> JapaneseTexts{RegenerateCaption, CellReadout,
                                                          CostReadout, RemainingReadout};
