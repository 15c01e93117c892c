/*
 * Empties a layout recursively: each item is taken out until takeAt returns null, its widget or
 * nested layout is handled, then the item goes.
 */
#include "ui/runtime/layout_utils.h"

#include <QLayout>
#include <QWidget>

namespace LayoutUtils {

void emptyLater(QLayout* layout) {
  if (!layout) return;
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    } else if (QLayout* inner = item->layout()) {
      emptyLater(inner);
    }
    // takeAt hands over ownership; for a nested layout the item is that layout itself, so it goes
    // only after it has been emptied.
    delete item;
  }
}

}  // namespace LayoutUtils
