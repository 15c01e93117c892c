#pragma once

#include "ui/runtime/page_base.h"

namespace tablet {

// The page of the start route "/": it decides where the tablet starts and sends it there at once.
// Without a stored branch (or one without an id) the whole stack becomes the login; otherwise the
// terminal registers with the store server (not waited for) and the stack becomes the branded
// home "/vq-home" when the stored company is the branded client's, else the home "/home". Made
// anew for each build of its route, so every reset of the tablet runs this check again.
class TabletOrderMainPage : public PageBase {
  Q_OBJECT
 public:
  explicit TabletOrderMainPage(QWidget* parent = nullptr);

  // Where the tablet starts with what is stored now: "/login", "/vq-home" or "/home".
  static QString startPath();

 protected:
  void build() override;

 private:
  void _init();
  bool _started = false;
};

}  // namespace tablet
