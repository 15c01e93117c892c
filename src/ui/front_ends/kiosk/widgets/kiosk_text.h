#pragma once

#include <QString>
#include <QStringList>

namespace kiosk {

// The short list form of the options and cart lines: the texts joined by ", " and enclosed in
// "(" and ")". All texts are shown unless there are more than five and the joined text passes
// 80 characters; then the first texts are shown while they fit within 80 characters (never fewer
// than three), then "..." and the last two texts. Empty for no texts.
QString shortListText(const QStringList& texts);

}  // namespace kiosk
