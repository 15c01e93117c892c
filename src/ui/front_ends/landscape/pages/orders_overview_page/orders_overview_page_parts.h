#pragma once

// What the orders overview's sources share: the icon set's glyphs.
#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

#include "ui/runtime/icons.h"
#include "ui/runtime/theme_scope.h"

namespace landscape::overview_parts {

// A label that shows one glyph of the icon set.
inline QLabel* _overviewGlyph(QWidget* parent, char32_t glyph, int size, const QColor& color, const QString& key = {}) {
  auto* label = new QLabel(parent);
  if (!key.isEmpty()) label->setObjectName(key);
  label->setPixmap(IconProvider::instance().glyph(glyph, size, color, parent ? parent->devicePixelRatioF() : 1.0));
  label->setFixedSize(size, size);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setProperty("glyph", uint(glyph));
  return label;
}

}  // namespace landscape::overview_parts
