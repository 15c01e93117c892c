#pragma once

#include <QString>

#include "ui/runtime/page_base.h"

namespace tablet {

// The page of a tablet route whose screen is not in this version yet: it names the route and
// offers the way back (to the page below it, or to the start when it is alone on the stack).
class TabletPendingPage : public PageBase {
  Q_OBJECT
 public:
  explicit TabletPendingPage(QString routeName, QWidget* parent = nullptr);
  QString routeName() const { return _routeName; }

 protected:
  void build() override;

 private:
  QString _routeName;
};

}  // namespace tablet
