#pragma once

#include <QString>

#include "ui/runtime/page_base.h"

namespace handpos {

// A page of the hand-held that this version does not have yet: the top bar with back and home,
// and a note naming the page. Its back item closes it.
class HandposPendingPage : public PageBase {
  Q_OBJECT
 public:
  explicit HandposPendingPage(QString path, QWidget* parent = nullptr);
  QString path() const { return _path; }

 protected:
  void build() override;

 private:
  QString _path;
};

}  // namespace handpos
