#pragma once

// What the order history page's sources share: its texts, each a label of the page's font.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape::history_parts {

inline QLabel* _historyText(QWidget* parent, const QString& key, const QString& text, int size, int weight = QFont::Normal,
                            KitStyle::Ink color = KitStyle::Ink::strongText,
                            Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setAlignment(align);
  label->setWordWrap(true);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  KitStyle::inkText(label, color);
  return label;
}

}  // namespace landscape::history_parts
