#pragma once

#include <QString>

#include "ui/shared_widgets/kit_style.h"

class QLabel;
class QWidget;

namespace tablet {

// A line of a tablet page: centred and wrapping, in the theme's font at `size` (sp) and
// `weight`, in a theme ink; `key` is its object name.
QLabel* pageLine(const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink, QWidget* parent);

}  // namespace tablet
