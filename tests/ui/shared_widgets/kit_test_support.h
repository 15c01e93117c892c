#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <QCoro/QCoroTask>

#include "support/wait_for.h"
#include "ui/shared_widgets/theme_rows.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"

// A theme whose colours are easy to find in a screenshot.
inline AppTheme kitTheme() {
  AppTheme t;
  t.primaryColor = 0xFF2E9C9E;
  t.primaryColorLight = 0xFFDDF1F1;
  t.primaryColorDark = 0xFF0E4C6B;
  t.selectionColor = 0xFF333333;
  return t;
}

// A window on a design canvas with the theme, and a navigator whose home page
// is a blank page; dialogs are pushed on it.
struct KitFrame {
  QWidget window;
  Navigator* nav = nullptr;
  explicit KitFrame(QSize size = {1024, 768}, QSizeF design = {2048, 1536}) {
    Translations::instance().load();
    window.resize(size);
    ScreenUtil::init(design, QSizeF(size));
    ThemeScope::set(&window, kitTheme());
    RouteTable table;
    table.add(RouteSpec::page("/", "/", [](const RouteSettings&) -> QWidget* {
      auto* page = new QWidget;
      page->setObjectName("home");
      page->setAttribute(Qt::WA_StyledBackground);
      page->setStyleSheet("#home { background: white; }");
      return page;
    }));
    nav = new Navigator(std::move(table), nullptr, &window);
    nav->setGeometry(window.rect());
    nav->start("/");
    window.show();
  }
  // Holds a widget on the home page, laid out at its size hint or the size given.
  template <class W>
  W* place(W* widget, QPoint at = {20, 20}, QSize size = {}) {
    widget->setParent(nav->top()->widget());
    widget->move(at);
    widget->resize(size.isValid() ? size : widget->sizeHint().expandedTo(widget->minimumSize()));
    widget->show();
    QCoreApplication::processEvents();
    return widget;
  }
  QWidget* parent() const { return nav->top()->widget(); }
};

template <class T = QWidget>
T* byName(QWidget* root, const QString& name) {
  T* found = root->findChild<T*>(name);
  EXPECT_NE(found, nullptr) << name.toStdString();
  return found;
}

inline void tap(QWidget* root, const QString& name) {
  QWidget* target = root->findChild<QWidget*>(name);
  ASSERT_NE(target, nullptr) << name.toStdString();
  QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

// Whether the widget named `key` under `root` names every colour in its style sheet.
inline bool sheetNames(const QWidget* root, const char* key, std::initializer_list<QRgb> colours) {
  auto* widget = root ? root->findChild<QWidget*>(key) : nullptr;
  if (!widget) return false;
  for (QRgb colour : colours)
    if (!widget->styleSheet().contains(KitStyle::css(QColor::fromRgba(colour)))) return false;
  return true;
}

// How many pixels are within a small distance of the colour.
inline int pixelsNear(const QImage& image, const QColor& color, int tolerance = 10) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance &&
          std::abs(c.blue() - color.blue()) <= tolerance)
        ++count;
    }
  return count;
}

// Saves the widget's picture for people under <build>/tests/screenshots and
// gives it back for checks.
inline QImage screenshot(QWidget* widget, const QString& name) {
  QCoreApplication::processEvents();
  const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath("screenshots");
  QDir().mkpath(dir);
  const QImage shot = widget->grab().toImage();
  EXPECT_TRUE(shot.save(QDir(dir).filePath(name + ".png"))) << name.toStdString();
  return shot;
}

// The named parts of a page laid out on `window`: each visible one found, standing whole inside
// the window, and (with `stacked`) each under the one before it, as a column of rows lays them.
inline void expectLaidOutInside(QWidget* window, const QStringList& names, bool stacked = true) {
  int below = 0;
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    QWidget* part = nullptr;
    for (QWidget* candidate : window->findChildren<QWidget*>(name))
      if (candidate->isVisible()) part = candidate;
    ASSERT_NE(part, nullptr);
    const QRect box(part->mapTo(window, QPoint(0, 0)), part->size());
    EXPECT_TRUE(window->rect().contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    if (stacked) EXPECT_GE(box.top(), below) << "under the part before it";
    below = box.bottom();
  }
}

// Keeps a dialog's result in `out`. A route that completes because its navigator went away
// writes nothing: `out` may have gone with the fixture that held both.
inline QCoro::Task<> keepResult(Navigator* navigator, QCoro::Task<QVariant> task, std::optional<QVariant>* out) {
  QPointer<Navigator> guard(navigator);
  QVariant value = co_await std::move(task);
  if (!guard) co_return;
  *out = std::move(value);
}
