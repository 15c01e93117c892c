#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/card_order/card_order.h"
#include "ui/runtime/page_base.h"
#include "ui/front_ends/landscape/widgets/guarded_steps.h"

class QVBoxLayout;

namespace landscape {

class PosMainContent;

// How a typed or scanned card number becomes a card line, without widgets.
namespace GiftCardEntry {
// The text the card-number pop-up closes with to open the order-history tab.
inline const QString kOrderHistory = QStringLiteral("||ORDERHISTORY||");
// The card number kept from what was typed: ASCII letters and digits only.
QString cleanCardNumber(const QString& typed);
// Whether the amount is asked: for the first card, and for a card the cloud does not know.
bool asksAmount(bool hasCardOrder, bool cardKnown);
// The amount the card is added with, or none when nothing is added (a further card the cloud
// does not know whose amount dialog was closed without one). `amount` is what the dialog gave.
std::optional<double> amountToAdd(bool hasCardOrder, bool cardKnown, std::optional<double> amount);
// The title of the amount dialog: the translated "Load Balance", " ****" and the number's last four.
QString amountTitle(const QString& cardNumber);
}  // namespace GiftCardEntry

// One card line: the card cell (number, balance, "NEW" tag), the edit button with the amount to
// load, the history button (dark for a known card, light grey and idle for a new one) and delete.
class CardOrderPageGiftCardItem : public QWidget {
  Q_OBJECT
 public:
  CardOrderPageGiftCardItem(CardOrderDetail detail, std::function<void(QString, QString)> onEdit,
                            std::function<void(QString)> onDelete, QWidget* parent = nullptr);
  // The cloud history of the line's card in its dialog; nothing for a new card or a card not found.
  QCoro::Task<> showHistory();

 private:
  CardOrderDetail _detail;
  bool _historyBusy = false;
};

// The sale view: the card lines of the card order this terminal builds, the add button, the total
// and Pay. Every change is one call of the store server, whose answer replaces the shown card order.
class CardOrderPageGiftCardOrder : public QWidget {
  Q_OBJECT
 public:
  CardOrderPageGiftCardOrder(bool orderHistoryButton, std::function<void()> showHistory, QWidget* parent = nullptr);

  const CardOrder::Ptr& cardOrder() const { return _order; }

  QCoro::Task<> showAddGiftCardModal();
  QCoro::Task<std::optional<double>> showAmountModal(QString cardNumber);
  QCoro::Task<> addGiftCard(QString cardNumber, double amount);
  QCoro::Task<> updateGiftCardReloadAmount(QString detailId, QString cardNumber);
  QCoro::Task<> deleteGiftCard(QString detailId);
  QCoro::Task<> pay_click();

 private:
  void _build();
  void _take(const CardOrder::Ptr& answer);
  QWidget* _buildHistoryPopupFooterButton(QPointer<QWidget>* popup);

  bool _orderHistoryButton;
  std::function<void()> _showHistory;
  CardOrder::Ptr _order;
  QVBoxLayout* _column = nullptr;
  // Add, change, delete and pay: one at a time (the amount pop-ups stay usable).
  GuardedSteps* _steps = nullptr;
};

// The gift-card page (route "/card-order-gift-card"): the tabs "Gift Card" and "Order History"
// over the sale view or the day's gift-card sales. The first tab switch takes the way to the
// history out of the card-number pop-up for the rest of the page's life.
class CardOrderGiftCardPage : public PageBase {
  Q_OBJECT
 public:
  explicit CardOrderGiftCardPage(QWidget* parent = nullptr);

  void setShowHistory(bool show);
  bool historyShown() const { return _history; }
  bool orderHistoryButtonAllowed() const { return _orderHistoryButton; }
  CardOrderPageGiftCardOrder* saleView() const { return _sale; }
  PosMainContent* frame() const { return _frame; }

 protected:
  void build() override;

 private:
  void _showContent();

  bool _history = false;
  bool _orderHistoryButton = true;
  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  QWidget* _header = nullptr;
  QVBoxLayout* _content = nullptr;
  QPointer<CardOrderPageGiftCardOrder> _sale;
  QPointer<QWidget> _shown;
};

}  // namespace landscape
