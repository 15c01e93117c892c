#pragma once

#include <QCoro/QCoroTask>
#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

#include "models/order/order.h"
#include "models/party/party.h"
#include "ui/shared_widgets/dialog_card.h"

namespace landscape {

// What the orders overview (and the customer link) closes an order's preview with; the page
// that opened the preview carries it out.
enum class OrderPreviewAction { load, void_order, reopen, print, pay, combine, tip, customer };
// What the floor plan's preview closes with, in the order the column lists them.
enum class OrderPreviewDineinActionButton {
  load, send, discount, split, check, pay, print, shareTable, clearTable, void_order, tip, combine, switchTable,
  changeServer, orderType
};

QString nameOf(OrderPreviewAction action);              // "void_order" …
QString nameOf(OrderPreviewDineinActionButton action);  // "shareTable" …
char32_t glyphOf(OrderPreviewAction action);            // 0 for the customer link
char32_t glyphOf(OrderPreviewDineinActionButton action);

// The orders overview's buttons for an order, in their fixed order.
QList<OrderPreviewAction> orderPreviewActionsFor(const Order& order);
// The floor plan's buttons for an order of a table's party, in declared order.
QList<OrderPreviewDineinActionButton> orderPreviewDineinActionsFor(const Order& order, bool hasMultipleOrders);
// Whether a floor-plan button can be pressed for that party status.
bool orderPreviewDineinActionEnabled(OrderPreviewDineinActionButton action, const QString& partyOrderStatus);

// One order shown read only in a dialog 450 × 650: a header of number, table, time, guests and
// server; the customer block; the lines with the paid, void and combined stamps over them; the
// note, the card pre-authorisation and the totals; and, when asked, a column of actions. The
// order is loaded from the store server by its id each time the preview opens; without one the
// dialog closes with nothing. It closes with the action picked, and never changes the order.
class OrderPreview : public DialogCard {
  Q_OBJECT
 public:
  struct Options {
    QString orderId;
    std::optional<Party> party;
    QString source = QStringLiteral("all_order");  // or "floor_plan"
    bool showActions = false;
    std::optional<QColor> quantityColor;
    std::optional<QString> partyOrderStatus;
  };
  static constexpr int kWidth = 450;
  static constexpr int kHeight = 650;
  static constexpr int kActionWidth = 75;

  explicit OrderPreview(Options options, QWidget* parent = nullptr);

  // Opens the preview on the navigator of `context`; gives an OrderPreviewAction, an
  // OrderPreviewDineinActionButton, or an invalid value when dismissed or when nothing loaded.
  static QCoro::Task<QVariant> show(QWidget* context, Options options);

  // The order's type as the header writes it.
  static QString getOrderType(const Order& order);
  // The combined stamp's text: "#", the orders it went into and the tables in brackets.
  static QString combinedStampText(const Order& order);
  // "Time Due: …", with "(Sending in …)" while the send lies ahead.
  static QString dueTimeText(const DateTime& timeDue, std::optional<qint64> minutesUntilSend);
  // Whole minutes from now until the send, cut toward zero; negative once it has passed.
  static qint64 minutesUntil(const DateTime& sendTime);

  const Order::Ptr& order() const { return _order; }
  std::optional<qint64> minutesUntilSend() const { return _minutesUntilSend; }

 private:
  QCoro::Task<> _loadOrder();
  void _buildBody(const Order& order);
  QWidget* _buildHeader(const Order& order);
  QWidget* _buildCustomer(const Order& order);
  QWidget* _buildActions(const Order& order);

  Options _options;
  Order::Ptr _order;
  std::optional<qint64> _minutesUntilSend;
  QWidget* _spinner = nullptr;
};

}  // namespace landscape

Q_DECLARE_METATYPE(landscape::OrderPreviewAction)
Q_DECLARE_METATYPE(landscape::OrderPreviewDineinActionButton)
