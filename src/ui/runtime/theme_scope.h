#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/app_theme.h"

// The one theme of the screens. A front end's root publishes its theme here; every widget reads
// the colours and text styles of the moment with current(), while it paints or when changed()
// tells it the theme has moved on (ScreenWatch::onTheme), and never keeps a copy made when it
// was built. When a root goes away, the theme of the root published before it (or the built-in
// default) is the current one again.
class ThemeScope : public QObject {
  Q_OBJECT
 public:
  static ThemeScope& instance();

  // The root's theme becomes the current one; palette and font are set on the root.
  static void set(QWidget* root, const AppTheme& theme);
  static AppTheme current();

 signals:
  void changed();

 private:
  ThemeScope() = default;
  void _publish(QWidget* root, const AppTheme& theme);
  void _forget(QObject* root);

  struct Entry {
    QPointer<QWidget> root;
    AppTheme theme;
  };
  QList<Entry> _roots;  // in the order they published, the newest last
};
