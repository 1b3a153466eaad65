#pragma once

#include <QFrame>

// The frame that the map surface, the picture holders and the labels share: a sunken 3-D panel
// of FrameWidth pixels on every side, counted in the control's size.
inline constexpr int FrameWidth = 2;

inline void SetSunkenFrame(QFrame& control) {
  control.setFrameStyle(QFrame::Panel | QFrame::Sunken);
  control.setLineWidth(FrameWidth);
}
