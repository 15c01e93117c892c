#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include "platform/app_theme.h"
#include "utils/async/clock.h"

// The page headers of the customer screens (the customer-facing window and the second screen).
// Each is given the theme of its screen and paints with it; setTheme() moves it to another.
// Lengths are design units of the screen's canvas.

// The clock in the middle of the order header: the local time as "MM/dd EEE h:mm aa", drawn
// again once a second on the program's clock while the widget lives.
class SecondaryScreenHeaderTitle : public QLabel {
  Q_OBJECT
 public:
  static constexpr const char* kPattern = "MM/dd EEE h:mm aa";
  static constexpr qint64 kTickMs = 1000;
  static constexpr int kFontSize = 16;

  explicit SecondaryScreenHeaderTitle(const AppTheme& theme, QWidget* parent = nullptr);
  void setTheme(const AppTheme& theme);
  // The text of the time now.
  static QString textAt(const DateTime& time);

 private:
  void _tick();
  AppTheme _theme;
  TimerHandle _timer;
};

// The header of the order views: a bar 64 high in the primary colour, the brand glyph (white,
// 50) in a 200-wide area at its left and, in its centre, a white rounded pill 360 wide with
// the clock.
class SecondaryScreenHeader : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 64;
  static constexpr int kLeadingWidth = 200;
  static constexpr int kGlyphSize = 50;
  static constexpr int kPillWidth = 360;

  explicit SecondaryScreenHeader(const AppTheme& theme, QWidget* parent = nullptr);
  void setTheme(const AppTheme& theme);
  SecondaryScreenHeaderTitle* clock() const { return _clock; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _restyle();
  AppTheme _theme;
  QLabel* _mark = nullptr;
  QWidget* _pill = nullptr;
  SecondaryScreenHeaderTitle* _clock = nullptr;
};

// The header of the card, payment and swipe pages: a white bar 64 high with its title centred,
// bold, in the primary colour, and a grey line 2 high under it. No back button.
class SecondaryScreenSecondaryHeader : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 64;
  static constexpr int kLineHeight = 2;
  static constexpr int kFontSize = 24;

  SecondaryScreenSecondaryHeader(const AppTheme& theme, const QString& title, QWidget* parent = nullptr);
  void setTheme(const AppTheme& theme);
  void setTitle(const QString& title);
  QString title() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _restyle();
  AppTheme _theme;
  QLabel* _title = nullptr;
};
