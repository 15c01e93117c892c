#pragma once

#include "ui/runtime/page_base.h"

namespace kiosk {

// The kiosk's start ("/") and the target of every reset: while the kiosk has no branch it goes to
// the log-in page, otherwise to the attract page, each alone on the stack. A spinner shows until
// it has decided.
class KioskMainPage : public PageBase {
  Q_OBJECT
 public:
  explicit KioskMainPage(QWidget* parent = nullptr);

  // Once per page: reads the stored branch and replaces the stack.
  void init();

 protected:
  void build() override;

 private:
  bool _started = false;
  bool _done = false;
};

}  // namespace kiosk
