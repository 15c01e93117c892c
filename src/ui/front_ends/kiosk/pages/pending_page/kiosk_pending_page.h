#pragma once

#include <QString>

#include "ui/shared_pages/pending_page/pending_page.h"

namespace kiosk {

// A kiosk page that this version does not have yet: a note naming it and the way back.
class KioskPendingPage : public PendingPage {
  Q_OBJECT
 public:
  explicit KioskPendingPage(QString path, QWidget* parent = nullptr);
  QString path() const { return page(); }
};

}  // namespace kiosk
