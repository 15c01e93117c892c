#pragma once

#include <QList>
#include <optional>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/app_theme.h"
#include "platform/front_end_metrics.h"

// The one theme of the screens. A front end's root publishes its theme here; every widget reads
// the colours and text styles of the moment with current(), while it paints or when changed()
// tells it the theme has moved on (ScreenWatch::onTheme), and never keeps a copy made when it
// was built. When a root goes away, the theme of the root published before it (or the built-in
// default) is the current one again. Beside the theme each root names its front end, whose table
// of lengths (FrontEndMetrics) is then the current one; changed() tells of either.
class ThemeScope : public QObject {
  Q_OBJECT
 public:
  static ThemeScope& instance();

  // The root's theme becomes the current one; palette and font are set on the root.
  static void set(QWidget* root, const AppTheme& theme);
  // The same, naming the root's front end (a root that names none keeps the one it named, or
  // is a landscape one).
  static void set(QWidget* root, const AppTheme& theme, FrontEnd frontEnd);
  static AppTheme current();
  // The table of lengths of the current root's front end.
  static const FrontEndMetrics& metrics();
  static FrontEnd frontEnd();

 signals:
  void changed();

 private:
  ThemeScope() = default;
  void _publish(QWidget* root, const AppTheme& theme, std::optional<FrontEnd> frontEnd);
  void _forget(QObject* root);

  struct Entry {
    QPointer<QWidget> root;
    AppTheme theme;
    FrontEnd frontEnd = FrontEnd::landscape;
  };
  QList<Entry> _roots;  // in the order they published, the newest last
};
