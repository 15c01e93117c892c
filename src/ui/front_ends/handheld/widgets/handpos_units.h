#pragma once

#include "ui/runtime/screen_util.h"

namespace handpos {

// The payment screens are laid out on a phone's 360 × 640 points, two design units of the
// hand-held's 720 × 1280 canvas each: widths, heights, radii and text sizes in points.
constexpr double kPhoneWidth = 360;
inline int pw(double points) { return wi(2 * points); }
inline int ph(double points) { return hi(2 * points); }
inline int pr(double points) { return ri(2 * points); }
inline int pt(double points) { return spi(2 * points); }

}  // namespace handpos
