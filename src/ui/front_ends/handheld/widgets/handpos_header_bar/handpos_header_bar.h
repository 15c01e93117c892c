#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "utils/async/clock.h"

class QHBoxLayout;
class QLabel;

namespace handpos {

// One item of the hand-held's top bars. With an action: a 34 × 34 square in the colour scheme's
// tertiary colour (its secondary when the scheme has none) that runs the action when tapped;
// without one: its content alone, unfilled. Icons and texts on the bar are white.
class HandposHeaderBarItem : public QAbstractButton {
  Q_OBJECT
 public:
  // An item drawing one glyph of the icon font.
  HandposHeaderBarItem(char32_t glyph, std::function<void()> onTap, QWidget* parent = nullptr);
  // An item holding another widget (a row of icon and text) with no action.
  explicit HandposHeaderBarItem(QWidget* content, QWidget* parent = nullptr);

  bool isTappable() const { return bool(_onTap); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  char32_t _glyph = 0;
  std::function<void()> _onTap;
  QWidget* _content = nullptr;
};

// A row without an action: an icon (12 units unless given), a small gap, then a bold text.
QWidget* headerBarUnclickable(char32_t glyph, const QString& text, int iconSize = 12, QWidget* parent = nullptr);

// The time of day as "hh:mm" (12-hour clock, two digits, no AM/PM marker), read again every
// second through the program's clock while it is shown.
class HandposHeaderBarClock : public QWidget {
  Q_OBJECT
 public:
  explicit HandposHeaderBarClock(QWidget* parent = nullptr);
  QString text() const;
  static QString clockText(const QDateTime& localTime);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void _tick();
  QLabel* _time = nullptr;
  TimerHandle _timer;
};

// The signed-in staff member's nick name with its glyph; nothing (and no room) when nobody is
// signed in. Follows the staff holder.
class HandposHeaderBarStaff : public QWidget {
  Q_OBJECT
 public:
  explicit HandposHeaderBarStaff(QWidget* parent = nullptr);

 private:
  void _build();
};

// The general top bar of the hand-held pages: back, home, clock and staff at the left; the
// page's own items, language, settings and reload at the right; in the theme's primary colour.
class HandposHeaderBar : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    std::function<void()> onBack;  // a back item first, when given
    bool showHome = false;
    bool showClock = false;
    bool showStaff = false;
    bool showLanguage = false;
    bool showSetting = false;
    bool showReload = false;
    // Extra items at the right, before language, settings and reload (the bar takes them).
    std::function<QList<QWidget*>()> actions;
  };

  explicit HandposHeaderBar(Options options, QWidget* parent = nullptr);

  // The items' own steps, for the pages and tests.
  static void goHome(QWidget* context);
  static QCoro::Task<> toggleLanguage();
  static QCoro::Task<> openSettings(QWidget* context);
  static QCoro::Task<> reload(QWidget* context);
  // "To close the page": pop it when the navigator can, otherwise nothing.
  static void closePage(QWidget* context);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _build();
  Options _options;
};

// The bar of the pages that work on the current order: back, home, then the order's number, its
// table, its guests and the staff member. Follows the order on screen.
class HandposOrderHeaderBar : public QWidget {
  Q_OBJECT
 public:
  explicit HandposOrderHeaderBar(std::function<void()> onBack, QWidget* parent = nullptr);

  // The table text of an order: its table name, then the tables it was combined from with every
  // space written as "+" ("A1" and " A2 A3" give "A1+A2+A3").
  static QString tableText(const QString& tableName, const std::optional<QString>& combinedFromTables);

 private:
  void _build();
  std::function<void()> _onBack;
  QPointer<HandposHeaderBar> _bar;
};

}  // namespace handpos
