#pragma once

#include <QStringList>
#include <QWidget>

#include "ui/runtime/screen_watch.h"

// The base of every screen. A screen names the state holders it shows (shows()), builds its
// content from them in build(), and takes its colours and text styles from the theme of the
// moment in restyle(). It is built again whenever one of those holders, the language or the
// design scale changes, and restyled when the theme changes; changes that come together are
// taken as one. A screen whose look is cheap to build leaves restyle() alone and is built again.
class PageBase : public QWidget {
  Q_OBJECT
 public:
  explicit PageBase(QWidget* parent = nullptr);

  ScreenWatch* screenWatch() const { return _watch; }

 protected:
  // Declares what the page follows and builds it the first time; call once, at the end of the
  // subclass's constructor.
  void shows(QStringList holders, ScreenFollows more = {});
  // Builds (or rebuilds) the content and styles it.
  virtual void build() = 0;
  // Restyles the content from the theme; by default the page is built again.
  virtual void restyle() { build(); }

 private:
  ScreenWatch* _watch = nullptr;
};
