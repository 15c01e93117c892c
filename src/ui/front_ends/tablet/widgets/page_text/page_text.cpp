#include "ui/front_ends/tablet/widgets/page_text/page_text.h"

#include <QLabel>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"

namespace tablet {

QLabel* pageLine(const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  KitStyle::inkText(label, ink);
  return label;
}

}  // namespace tablet
