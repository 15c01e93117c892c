#pragma once

#include <QString>

#include "ui/shared_pages/pending_page/pending_page.h"

namespace tablet {

// The page of a tablet route whose screen is not in this version yet: it names the route and
// offers the way back (to the page below it, or to the start when it is alone on the stack).
class TabletPendingPage : public PendingPage {
  Q_OBJECT
 public:
  explicit TabletPendingPage(QString routeName, QWidget* parent = nullptr);
  QString routeName() const { return page(); }
};

}  // namespace tablet
