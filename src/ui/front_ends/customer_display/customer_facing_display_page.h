#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "models/order/order.h"
#include "platform/app_theme.h"
#include "utils/json.h"

class CustomerFacingDisplaySecondaryPage;
class Navigator;

// The last window message the customer-facing window was sent.
struct MessageItem {
  QString method;
  Json arguments;
};

// The customer-facing display: the page of the second window that the main window drives with
// window messages. "order" mirrors the order (with the paid banner over a paid one),
// "credit_card_payment" hands the card payment to the customer, "swipe_card" prompts for a
// card, "update_settings" stores the terminal settings without a redraw, and any other name
// ("reset", "" at start) shows only the advertisement pictures. Each message is answered with
// a greeting that names this window.
class CustomerFacingDisplayPage : public QWidget {
  Q_OBJECT
 public:
  CustomerFacingDisplayPage(QStringList adImages, AppTheme theme, int windowId, QWidget* parent = nullptr);

  // The window manager's call for one message from another window; the answer goes back to
  // the sender.
  QString onEventFromWindow(const QString& method, const Json& arguments);
  static QString greeting(int windowId);

  const MessageItem& message() const { return _message; }
  const QStringList& adImages() const { return _adImages; }
  QWidget* currentView() const { return _view; }
  CustomerFacingDisplaySecondaryPage* paymentPage() const { return _payment; }

  // The order a message carries: its JSON text (or object) read as an Order; null when it is
  // not one.
  static Order::Ptr decodeOrder(const Json& arguments);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _compose();
  void _redraw();
  QWidget* _getPage(const QString& name, const Order::Ptr& order);
  QWidget* _getHeader();
  QWidget* _getBody(const Order::Ptr& order);
  QWidget* _adView(QWidget* parent);

  QStringList _adImages;
  AppTheme _theme;
  int _windowId;
  MessageItem _message;
  QPointer<QWidget> _view;
  QPointer<CustomerFacingDisplaySecondaryPage> _payment;
  bool _dataAsked = false;
};

// The root of the second window: the theme of its arguments, the 1920 × 1080 design canvas,
// the overlay layer and a navigator (for the dialogs) whose home is the display page.
class CustomerFacingDisplayRoot : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDesignWidth = 1920;
  static constexpr int kDesignHeight = 1080;
  CustomerFacingDisplayRoot(QStringList adImages, const QString& themeColor, int windowId, QWidget* parent = nullptr);
  CustomerFacingDisplayPage* page() const { return _page; }
  Navigator* navigator() const { return _navigator; }
  // A message for the page; one that comes before the page is made waits for it.
  QString onEventFromWindow(const QString& method, const Json& arguments);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QStringList _adImages;
  AppTheme _theme;
  int _windowId;
  Navigator* _navigator = nullptr;
  QPointer<CustomerFacingDisplayPage> _page;
  QList<MessageItem> _waiting;
};
