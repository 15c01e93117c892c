#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>

#include <optional>

#include "models/pos_setting/tablet_order_setting.h"
#include "utils/async/providers.h"

#include <QCoro/QCoroTask>
#include <QImage>

class GuardedAction;
class QLabel;
struct Order;

namespace tablet {

// The frame the tablet's header buttons share: an icon of 70 over a label of 26, in the colour on
// the primary fill, in a box 300 wide (460 under "es-MX"), padded 50 left and right and 10 above
// and below; the whole area takes the tap.
class HeaderButton : public QPushButton {
  Q_OBJECT
 public:
  HeaderButton(QString key, QString svgPath, QString labelKey, QWidget* parent = nullptr);
  QLabel* label() const { return _label; }

 protected:
  // Places `badge` at the top end of the icon-and-label column.
  QWidget* column() const { return _column; }

 private:
  QWidget* _column = nullptr;
  QLabel* _label = nullptr;
};

// Home: abandons or leaves the order and sends the tablet to its start, by mode. In "selfOrder"
// the guest's order is voided as "Customer left" unless the store no longer has it open; a reload
// that fails ends the tap with a clear alert and nothing else (the guest can tap again). In
// "staffOrder" and "useTableSide" the order stays on the table and only the lock is released; on
// the stay-or-to-go page (no order yet) too. Runs through the guarded action, once at a time.
class HeaderHomeButton : public HeaderButton {
  Q_OBJECT
 public:
  explicit HeaderHomeButton(bool isStayTogoPage = false, QWidget* parent = nullptr);
  GuardedAction* action() const { return _action; }

 private:
  bool _isStayTogoPage;
  GuardedAction* _action = nullptr;
};

// Language: English to the store's second language ("zh-Hant" without one) as number 2; any other
// language back to "en_US" as number 1. Nothing is stored.
class HeaderLanguageButton : public HeaderButton {
  Q_OBJECT
 public:
  explicit HeaderLanguageButton(QWidget* parent = nullptr);
  // The locale a tap switches to from `locale`, with the store's second language.
  static QString nextLocale(const QString& locale, const std::optional<QString>& secondLanguage);
};

// Order: the sent lines ("/view-order" with "order").
class HeaderOrderButton : public HeaderButton {
  Q_OBJECT
 public:
  explicit HeaderOrderButton(QWidget* parent = nullptr);
};

// Cart: the unsent lines ("/view-order" with "cart") under a badge of their quantities.
class HeaderShoppingCartButton : public HeaderButton {
  Q_OBJECT
 public:
  explicit HeaderShoppingCartButton(QWidget* parent = nullptr);
  // The quantities of the first seat's lines whose send status is "new".
  static qint64 unsentCount(const Order& order);
  QLabel* badge() const { return _badge; }

 private:
  void _follow();
  QLabel* _badge = nullptr;
  ProviderWatch _orderWatch;
};

// The leading information of the tablet's title bars, left to right: the store's order-page logo
// in a box of 150 × 160 (empty until the logo has been fetched, and when it cannot be), the table
// label in bold and, in "staffOrder" and "useTableSide", the guest glyph with the order's party
// size. It follows the tablet's mode and the current order. The logo is fetched once for each
// title bar, through the picture cache, so a page that builds its bar again asks once more.
class HeaderLeadingInfo : public QWidget {
  Q_OBJECT
 public:
  explicit HeaderLeadingInfo(QWidget* parent = nullptr);
  // The logo's address: the image store's base, the company id of the store data, the stored
  // branch id and "order-page-logo.png"; empty when the store data has no company id.
  static QString orderPageLogoUrl();
  // Whether the logo could be fetched (any failure, or no address, is a no).
  QCoro::Task<bool> isOrderPageLogoAvailable();
  // The fetched logo (null while it is fetched or when it could not be).
  QImage logo() const { return _logo; }
  bool isProbeDone() const { return _probeDone; }
  QLabel* tableLabel() const { return _table; }
  QWidget* guestGroup() const { return _guests; }
  QLabel* guestCount() const { return _count; }

 private:
  void _follow();
  QCoro::Task<> _probe();
  QLabel* _logoBox = nullptr;
  QLabel* _table = nullptr;
  QWidget* _guests = nullptr;
  QLabel* _count = nullptr;
  QImage _logo;
  bool _probeDone = false;
  ProviderWatch _modeWatch;
  ProviderWatch _orderWatch;
};

// The table label of the header: "Table #: " and the bound table's name in "staffOrder" (the
// locked table when the table is locked, else the one chosen last) and "useTableSide" (the
// tablet's own table); empty in the other modes.
QString headerTableName(const TabletOrderSetting& setting);

}  // namespace tablet
