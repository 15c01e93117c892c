#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"

#include <QLayout>
#include <QWidget>

namespace kiosk {

void clearPage(QWidget* page) {
  delete page->layout();
  for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->isWindow()) continue;
    child->hide();
    child->setObjectName(QString());
    child->deleteLater();
  }
}

}  // namespace kiosk
