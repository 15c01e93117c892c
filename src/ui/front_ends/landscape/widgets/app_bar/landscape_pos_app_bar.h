#pragma once

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "ui/shared_widgets/icon_button.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"

class Navigator;
class Route;

namespace landscape {

// How the app bar's back action leaves the page on screen, decided from the route names of the
// pages on the stack (bottom first) and whether an order is on screen.
struct BackDecision {
  bool goHome = false;      // replace the stack by the home route, force-unlocking the order
  int pops = 0;             // otherwise: pages to pop from the top
  bool unsubscribe = false; // release the order's lock (without forcing) on the way
  bool operator==(const BackDecision&) const = default;
};

// The leaving rules of the app bar, on a navigator.
class AppBarNavigation {
 public:
  // Names and paths of the pages on the stack, bottom first.
  static BackDecision decideBack(const QStringList& pageNames, const QStringList& pagePaths, bool orderOnScreen);
  // The empty dine-in test: on "/taking-order", an order on screen of type "dinein" without
  // lines and nothing paid.
  static bool isEmptyDineInOrder(const Navigator* navigator);

  // The back button: the empty-order question (void after a "voidOrders" passcode, or keep),
  // then the way back; the more-settings panel closes.
  static QCoro::Task<> back(QPointer<Navigator> navigator);
  // The home icon: the empty-order question (void without a passcode, or keep), then the order
  // is force-unlocked and the stack replaced by the home route.
  static QCoro::Task<> home(QPointer<Navigator> navigator);
  // The orders button: after an "accessOrderPage" passcode, unsubscribes the order and goes to
  // "/orders-overview" (back to it when it is on the stack).
  static QCoro::Task<> ordersPage(QPointer<Navigator> navigator);
  // The language button: English and the store's second language in turn.
  static QCoro::Task<> switchLanguage();

  // Delay before the locale and theme follow a language switch.
  static constexpr qint64 kLanguageDelayMs = 250;

 private:
  static QCoro::Task<std::optional<bool>> _askEmptyOrder(QPointer<Navigator> navigator, bool voidOnLeft);
};

// One icon button of the bar's right side, 32 × 32, identity key "HeaderBarButton-" + name.
class AppBarTopRightButton : public IconButton {
  Q_OBJECT
 public:
  AppBarTopRightButton(QString name, std::function<void()> onClick, QString iconPath, QWidget* parent = nullptr);
  QString name() const { return _name; }
  QString iconPath() const { return _iconPath; }

 private:
  QString _name;
  QString _iconPath;
};

// The signed-in staff member's nick name and the running clock on a pill.
class AppBarTitle : public QFrame {
  Q_OBJECT
 public:
  explicit AppBarTitle(QWidget* parent = nullptr);
  static constexpr const char* kClockPattern = "MM/dd/yyyy EEE h:mm aa";
  // 300, widened by 6.7 pixels a character of a signed-in nick name.
  static int widthFor(const std::optional<QString>& signedInNickName);
  QString clockText() const;
  bool isSignedInLook() const { return _signedIn; }

 private:
  void _refresh();
  void _tick();
  QLabel* _icon = nullptr;
  QLabel* _name = nullptr;
  QLabel* _clock = nullptr;
  bool _signedIn = false;
  TimerHandle _timer;
};

// The bar across the top of every landscape page: home and back, the title, and on the right
// the notification badge, the orders button, the customer or more button and the language
// button (only the language button in demo mode).
class LandscapePOSAppBar : public QFrame {
  Q_OBJECT
 public:
  struct Options {
    std::optional<bool> showBackButton;      // none counts as true
    std::optional<bool> showCustomerButton;  // none counts as false
    std::function<void()> onNotificationClick;
  };
  explicit LandscapePOSAppBar(Options options, QWidget* parent = nullptr);
  static constexpr int kHeight = 64;
  bool showsBackButton() const { return _showBack; }

 private:
  QPointer<Navigator> _navigator() const;
  bool _showBack = true;
};

}  // namespace landscape
