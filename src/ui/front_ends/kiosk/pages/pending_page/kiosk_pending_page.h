#pragma once

#include <QString>

#include "ui/runtime/page_base.h"

namespace kiosk {

// A kiosk page that this version does not have yet: a note naming it and the way back.
class KioskPendingPage : public PageBase {
  Q_OBJECT
 public:
  explicit KioskPendingPage(QString path, QWidget* parent = nullptr);
  QString path() const { return _path; }

 protected:
  void build() override;

 private:
  QString _path;
};

}  // namespace kiosk
