#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "ui/runtime/page_base.h"
#include "ui/shared_widgets/ad_carousel.h"
#include "utils/async/clock.h"

class GuardedAction;

namespace kiosk {

// The attract page's picture area: the store's start-page advertisements (type 1, in list
// order), stretched to fill it, one still or, with two or more, a loop turning every 3 seconds
// with a 300-ms slide; without any, the company logo centred in a 400 × 400 box. A tap anywhere
// starts an order.
class KioskHomePageAdImage : public QWidget {
  Q_OBJECT
 public:
  static constexpr qint64 kTurnMs = 3000;
  static constexpr qint64 kSlideMs = 300;

  explicit KioskHomePageAdImage(std::function<void()> onStart, QWidget* parent = nullptr);

  // The advertisement addresses of the store data in use; the logo's address (backslashes
  // turned into "/") when there are none.
  static QStringList adUrls();
  static QString logoUrl();

  QStringList urls() const { return _urls; }
  bool showsLogo() const { return _logo; }
  bool isTurning() const { return _ads && _ads->isTurning(); }
  int page() const { return _ads ? _ads->page() : 0; }
  // The advertisements' carousel (null when the logo shows).
  AdCarousel* carousel() const { return _ads; }
  void setLogo(const QImage& image);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> _onStart;
  QStringList _urls;
  QImage _logoImage;
  bool _logo = false;
  AdCarousel* _ads = nullptr;
};

// The attract page's footer: the two languages (English and the store's second language) and
// the large start area.
class KioskHomePageFooter : public QWidget {
  Q_OBJECT
 public:
  explicit KioskHomePageFooter(std::function<void()> onStart, QWidget* parent = nullptr);

  // "简体" for "zh-Hans", "Español" for "es-MX", otherwise "繁體".
  static QString secondLanguageLabel();
  int highlighted() const { return _highlighted; }

 private:
  void _choose(int index);
  std::function<void()> _onStart;
  int _highlighted = 0;
};

// "/home": the store's advertisements (or logo) over a footer with the language choice and the
// start area; a hidden gear opens the kiosk's settings after the staff access code. A spinner
// fills the page while the kiosk's initial store load runs (again after a reload request).
class KioskHomePage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kNoNetwork = QStringLiteral("Please check your network.");

  explicit KioskHomePage(QWidget* parent = nullptr);

  // Starts an order: stay or to-go, the membership page, or a "to go" order and the menu.
  void startClick();
  // The hidden settings entry.
  void settingOnClicked();
  GuardedAction* startAction() const { return _start; }

 protected:
  void build() override;

 private:
  QCoro::Task<> _settings();
  GuardedAction* _start = nullptr;
  bool _askingCode = false;
};

}  // namespace kiosk
