/*
 * Builds one label by handing its key, text, size, weight and ink on to the kit's label function.
 */
#include "ui/front_ends/tablet/widgets/page_text/page_text.h"

#include <QLabel>

#include "ui/shared_widgets/kit_page.h"

namespace tablet {

QLabel* pageLine(const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink, QWidget* parent) {
  return kit::label({.key = key, .text = text, .size = size, .weight = weight, .ink = ink}, parent);
}

}  // namespace tablet
