#pragma once

#include <functional>

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "models/dto/order/selected_order_item.h"
#include "models/menu/combo_section.h"
#include "models/order/order.h"
#include "models/payment/credit_card_transaction.h"
#include "models/menu/menu_menu_item.h"
#include "models/store/delay_send/delay_send_req.h"
#include "models/store/order/order_requests.h"
#include "models/store/order/update_detail_request.h"
#include "models/store/payment/payment_response.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "utils/async/state_holder.h"

class ApiService;
class KitchenTicketPrinter;
class OrderApi;
class SeatNumber;
class SelectedOrderItems;
struct Staff;

// An order operation that cannot go on: no order on screen, nobody signed in, a line or a
// selection it needs is missing. Nothing was sent.
struct TakingOrderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The store server answered an order operation with a refusal: nothing changed there.
struct TakingOrderRefused : TakingOrderError {
  using TakingOrderError::TakingOrderError;
};

// The one order this terminal is taking (provider "takingOrderProvider"), from creation to the
// kitchen send. The store server owns the order: every change is one call, and the whole order
// it answers replaces the state (updateState). Outside demo mode the terminal computes nothing
// about the order. Each time the state is offered a value, the order is mirrored to the
// customer's screens (second-screen hook first, then the customer window).
//
// Answers may arrive out of order when several calls are in flight: each call takes a number
// when it starts, and an answer to a call older than the one whose answer is on screen does
// not replace it. A failed call (transport, an answer that is not an order) fails the
// operation and leaves the order, the selection and the printers as they were.
// UI thread only.
class TakingOrder : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("takingOrderProvider");
  static void defineProvider();
  // This provider and its companions: the selection, seat and picked-item holders, the line
  // body of the item dialogs and the second-screen service.
  static void defineProviders();
  static std::shared_ptr<TakingOrder> read();

  // The tickets go to `printer` (the installed kitchen ticket printer when none is given); the
  // selection and seat are the providers' unless given.
  explicit TakingOrder(std::shared_ptr<KitchenTicketPrinter> printer = {},
                       std::shared_ptr<SelectedOrderItems> selection = {}, std::shared_ptr<SeatNumber> seat = {});
  ~TakingOrder() override;

  const Order::Ptr& state() const { return _state; }

  // --- the update rule ---------------------------------------------------------------------
  // Numbers a call that will hand its answer to updateState; take it before the request goes.
  quint64 startCall() { return ++_issued; }
  // The one place an answer replaces the order. An order (or none with `allowNullState`)
  // replaces the state unless it answers a call older than the answer on screen (`call` from
  // startCall; 0: a value made now). The state as it then stands is mirrored in every case.
  // True when the state was replaced.
  bool updateState(Order::Ptr order, bool allowNullState = false, quint64 call = 0);
  // The state after an update; TakingOrderError when there is none.
  Order::Ptr requireOrder() const;

  // --- lifecycle -----------------------------------------------------------------------------
  struct CreateOptions {
    std::optional<QString> customerAddress;
    std::optional<QString> customerId;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    double deliveryFee = 0;
    qint64 guests = 1;
    std::optional<QString> tableName;
  };
  QCoro::Task<Order::Ptr> createOrder(QString orderType, CreateOptions options);
  QCoro::Task<Order::Ptr> createOrder(QString orderType);
  QCoro::Task<Order::Ptr> subscribeToOrder(QString orderId);
  QCoro::Task<bool> unsubscribeFromOrder(bool forceUnlock = false);
  // Leaving the order's page by any road: releases the order as unsubscribeFromOrder does and,
  // when the release fails or raises, still takes the order, the seat and the selection off
  // the screen (logged), so that no page shows an order this terminal may no longer hold. A
  // second call while a release is on its way waits for nothing and answers false.
  QCoro::Task<bool> leaveOrder(bool forceUnlock = true);
  bool isLeavingOrder() const { return _leaving; }
  QCoro::Task<Order::Ptr> getOrderFromVesk();
  // The held order read again after the store said it was saved (this terminal's own change
  // comes back so too): the seat and the selected lines stay, so that the options panel of the
  // line being edited stays open.
  QCoro::Task<Order::Ptr> refreshHeldOrder();
  QCoro::Task<Order::Ptr> setOrder(Order::Ptr order);
  QCoro::Task<std::optional<OrderInvalidResponse>> validateOrder();
  QCoro::Task<Order::Ptr> reopenOrder();
  QCoro::Task<Order::Ptr> voidOrder(QString reason, std::optional<QString> approvedBy = std::nullopt,
                                    bool doPrint = false);
  QCoro::Task<Order::Ptr> combineOrder(QList<QString> orderIds);
  QCoro::Task<Order::Ptr> reorder(QString orderId, bool remark);
  QCoro::Task<Order::Ptr> setTable(QString tableName);
  QCoro::Task<Order::Ptr> setStaff(QString nickName);
  QCoro::Task<Order::Ptr> setGuests(qint64 guests);
  QCoro::Task<Order::Ptr> setOrderType(QString orderType, std::optional<QString> tableName = std::nullopt);
  QCoro::Task<Order::Ptr> setCustomerDetails(std::optional<QString> id, std::optional<QString> name,
                                             std::optional<QString> phone, std::optional<QString> address);

  // --- line edits ---------------------------------------------------------------------------
  struct AddItemOptions {
    std::optional<bool> ignoreGrouping;
    std::optional<QString> name;
    std::optional<double> openFoodPrice;
    std::optional<QString> selectedDetailId;
    std::optional<double> weight;
  };
  QCoro::Task<Order::Ptr> addItem(MenuMenuItem::Ptr item, qint64 quantity, AddItemOptions options);
  QCoro::Task<Order::Ptr> addItem(MenuMenuItem::Ptr item, qint64 quantity);
  QCoro::Task<Order::Ptr> addComboItem(ComboItem item, std::optional<double> itemValue = std::nullopt);
  QCoro::Task<Order::Ptr> addModifier(SelectedOrderItem::Ptr line, qint64 modifierId);
  QCoro::Task<Order::Ptr> setVariant(SelectedOrderItem::Ptr line, qint64 variantId);
  QCoro::Task<Order::Ptr> addSpecialRequest(QList<SelectedOrderItem::Ptr> lines, QString prefix, qint64 requestId,
                                            std::optional<double> price = std::nullopt);
  QCoro::Task<Order::Ptr> breakLine(QList<SelectedOrderItem::Ptr> lines);
  QCoro::Task<Order::Ptr> compItems(QList<SelectedOrderItem::Ptr> lines);
  QCoro::Task<Order::Ptr> compOrder();
  QCoro::Task<Order::Ptr> reseatItems(QList<SelectedOrderItem::Ptr> lines, qint64 seat);
  QCoro::Task<Order::Ptr> orderBySeat();
  QCoro::Task<Order::Ptr> deleteItems(QList<SelectedOrderItem::Ptr> lines, std::optional<QString> reason = std::nullopt);
  // Takes the break line `breakLineId` out of the order: one delete entry of kind "detail" with
  // the reason "Remove Break Line", stamped with the signed-in staff member's nick name (none
  // when nobody is signed in). A failed call leaves the order as it was.
  QCoro::Task<Order::Ptr> removeBreakLine(QString breakLineId);
  // The entries in the order given, each with its new quantity.
  using Quantities = QList<std::pair<SelectedOrderItem::Ptr, qint64>>;
  QCoro::Task<Order::Ptr> setItemQuantity(Quantities quantities);
  QCoro::Task<Order::Ptr> weightOverrideItems(QList<SelectedOrderItem::Ptr> lines, double weight);
  QCoro::Task<Order::Ptr> surchargeItems(QList<SelectedOrderItem::Ptr> lines, QString surchargeName,
                                         QString surchargeType, double value);
  QCoro::Task<Order::Ptr> discountItems(QList<SelectedOrderItem::Ptr> lines, QString discountName,
                                        QString discountType, double value);
  QCoro::Task<Order::Ptr> priceOverrideItems(QList<SelectedOrderItem::Ptr> lines, double price);
  QCoro::Task<Order::Ptr> addItemNote(QList<SelectedOrderItem::Ptr> lines, QString note,
                                      std::optional<double> price = std::nullopt);
  QCoro::Task<Order::Ptr> itemOrderType(QList<SelectedOrderItem::Ptr> lines);
  // Moves lines between the order on screen and another; after a move the order on screen is
  // read again from the store server. False when the store server refused the move.
  QCoro::Task<bool> transferItems(QString targetOrderId, QList<QString> transferedItems, QList<QString> receivedItems);
  QCoro::Task<bool> transferBarItems(QString targetOrderId, QList<QString> transferedItems,
                                     QList<QString> receivedItems);
  // Another order as the store server holds it now, only read: the order on screen stays as it
  // is. Null when the store server has no such order.
  QCoro::Task<Order::Ptr> fetchOrder(QString orderId) const;
  // When the store server will send a scheduled order to the kitchen; none when it has no such
  // schedule or did not answer.
  QCoro::Task<std::optional<DateTime>> fetchScheduledSendTime(QString orderId) const;
  QCoro::Task<Order::Ptr> priceOverrideItemsByUpdateDetailRequest(QList<UpdateDetailRequest> requests);
  QCoro::Task<Order::Ptr> setItemQuantityByUpdateDetailRequests(QList<UpdateDetailRequest> requests);
  QCoro::Task<Order::Ptr> deleteItemByUpdateDetailRequest(UpdateDetailRequest request);
  QCoro::Task<Order::Ptr> addItemNoteByUpdateDetailRequest(UpdateDetailRequest request);

  // --- whole-line bodies of the item and combo dialogs ------------------------------------
  QCoro::Task<Order::Ptr> createOrderDetail(OrderDetailReqBody body);
  QCoro::Task<Order::Ptr> replaceOrderDetail(QString detailId, OrderDetailReqBody body);

  // --- kitchen sends (KitchenSend sends; these are the order's side of it) ----------------
  QCoro::Task<Order::Ptr> delaySend(QList<DelaySendReq> requests);
  QCoro::Task<Order::Ptr> getSeqNumber();
  // Without ids: every line of the order that is neither "new" nor "no print". With ids: the
  // entries of those lines only.
  void takeSnapshotOfOrderDetails(std::optional<QList<QString>> ids = std::nullopt);
  OrderDetail::Ptr getOrderDetailFromSnapshot(const QString& id) const;
  // The lines each send takes.
  static QList<OrderDetail::Ptr> newLines(const Order& order);
  static QList<OrderDetail::Ptr> unsentLines(const Order& order);

  // --- payments and order-level charges ---------------------------------------------------
  // Each records one tender or change at the store server and stores the whole order it
  // answers; an empty answer leaves the order as it was. Each completes with the order on
  // screen (TakingOrderError when there is none). The stamped ones (house account,
  // membership, certificates, order discount and surcharge) fail before any call when nobody
  // is signed in. Amounts are dollars, sent as given.
  QCoro::Task<Order::Ptr> payCash(double amount);
  QCoro::Task<Order::Ptr> payCreditCard(CreditCardTransaction transaction);
  QCoro::Task<Order::Ptr> payCitcon(double amount);
  QCoro::Task<Order::Ptr> payHouseAccount(QString customerId, double amount);
  QCoro::Task<Order::Ptr> payMembership(QString customerId, double amount);
  QCoro::Task<Order::Ptr> payCustom(QString paymentTypeName, double amount);
  QCoro::Task<Order::Ptr> payComp(QString reason, double amount);
  // A card that paid on the order before: its payment grows by the amount with addToPrevious,
  // and is replaced by this one otherwise.
  QCoro::Task<Order::Ptr> payGiftCard(QString giftCardNumber, double amount, bool addToPrevious = false);
  // One id per unit tendered.
  QCoro::Task<Order::Ptr> payCertificate(QList<qint64> certificateIds);
  QCoro::Task<Order::Ptr> payCoupon(QString couponType, double value);
  QCoro::Task<Order::Ptr> payVoucher(QString voucher);
  QCoro::Task<Order::Ptr> removeVoucher(QString voucher);
  // An open order's tips; a paid order's cash tip; no call for any other status.
  QCoro::Task<Order::Ptr> setTips(double tips);
  // The bar-tab pre-authorisation: a repeated one keeps the card and transaction numbers of
  // the first and replaces the amount and the terminal reference.
  QCoro::Task<Order::Ptr> setAuth(PaymentResponse response);
  QCoro::Task<Order::Ptr> clearAuth();
  // A refused code leaves the order as it was; with `handleExceptionManually` the request goes
  // without the failure alert and the operation fails with the store server's reason.
  QCoro::Task<Order::Ptr> setPromotionCode(QString code, bool handleExceptionManually = false);
  QCoro::Task<Order::Ptr> removePromotionCode();
  QCoro::Task<Order::Ptr> discountOrder(QString discountName, QString discountType, double value);
  QCoro::Task<Order::Ptr> surcharge(QString surchargeName, QString surchargeType, double value);
  QCoro::Task<Order::Ptr> setDeliveryFee(double fee);
  QCoro::Task<Order::Ptr> setDueTime(DateTime dueTime, qint64 prepMinutes);
  // The empty id removes the exemption.
  QCoro::Task<Order::Ptr> setTaxExemptID(QString taxId);
  QCoro::Task<Order::Ptr> setOrderNote(QString note);

  // --- demo mode (no store server) ----------------------------------------------------------
  static constexpr double demoTaxRate = 8.875;
  // A local order of that type ("to go", "stay", "sale" …).
  QCoro::Task<> createDemoOrder(QString orderType = QStringLiteral("to go"));
  // The same seated at a table: its table name, guest count and guest's name from `options`.
  QCoro::Task<> createDemoOrder(QString orderType, CreateOptions options);
  QCoro::Task<> addDemoItem(MenuMenuItem::Ptr item);
  // The same with the quantity typed on the keypad first (1 or more).
  QCoro::Task<> addDemoItem(MenuMenuItem::Ptr item, qint64 quantity);
  // Deletes the chosen lines whose rows are still shown. A line the kitchen has (sent) goes
  // only with a reason, as the store server voids it: without one nothing is deleted
  // (TakingOrderError); with one the packer ticket prints again without it.
  QCoro::Task<> deleteDemoItem();
  QCoro::Task<> deleteDemoItems(QList<SelectedOrderItem::Ptr> chosen, std::optional<QString> reason);
  QCoro::Task<> setDemoItemQuantity(Quantities quantities);
  void demoSendAll();
  // Line edits of a demo order, as the store server makes them: the variant of one line, the
  // seat of the chosen lines, the guests (one seat each after the shared one), a price set by
  // hand and a note with its price. Totals at the demo tax.
  QCoro::Task<Order::Ptr> setDemoVariant(QString detailId, qint64 variantId);
  // The variant of a combo choice of a demo line; its price stays.
  QCoro::Task<Order::Ptr> setDemoComboVariant(QString detailId, QString comboId, qint64 variantId);
  QCoro::Task<Order::Ptr> reseatDemoItems(QList<SelectedOrderItem::Ptr> lines, qint64 seat);
  QCoro::Task<Order::Ptr> setDemoGuests(qint64 guests);
  QCoro::Task<Order::Ptr> priceOverrideDemoItems(QList<SelectedOrderItem::Ptr> lines, double price);
  QCoro::Task<Order::Ptr> addDemoItemNote(QList<SelectedOrderItem::Ptr> lines, QString note, double price);
  // The options of a demo line, priced from the store data as the store server prices them
  // (the line's unit is its price with its note and the totals of its modifiers, special
  // requests and combo choices): a modifier of an item line or combo choice switched on or off;
  // a combo choice on the selected line (then selected); a special request, at its price, on
  // each chosen item line or combo choice; the line discount or surcharge of the chosen lines,
  // "percent" (a fraction of the line) or "amount" (dollars, at most the line), replacing the
  // one they had.
  QCoro::Task<Order::Ptr> addDemoModifier(SelectedOrderItem::Ptr line, qint64 modifierId);
  QCoro::Task<Order::Ptr> addDemoComboItem(ComboItem item, std::optional<double> itemValue = std::nullopt);
  QCoro::Task<Order::Ptr> addDemoSpecialRequest(QList<SelectedOrderItem::Ptr> lines, QString prefix, qint64 requestId,
                                                std::optional<double> price = std::nullopt);
  QCoro::Task<Order::Ptr> discountDemoItems(QList<SelectedOrderItem::Ptr> lines, QString discountName,
                                            QString discountType, double value);
  QCoro::Task<Order::Ptr> surchargeDemoItems(QList<SelectedOrderItem::Ptr> lines, QString surchargeName,
                                             QString surchargeType, double value);
  // The whole demo order's one discount or surcharge, as the store server sets it: "percent" (a
  // fraction of what the lines come to) or "amount" (dollars); a new one replaces the last and 0
  // takes it off. The order's tip, on an open order. Totals at the demo tax, taken on what the
  // lines come to after the order's discount and surcharge.
  QCoro::Task<Order::Ptr> adjustDemoOrder(bool discount, QString name, QString type, double value);
  QCoro::Task<Order::Ptr> setDemoTips(double tips);
  // The kitchen send of a demo order: the runner and packer tickets of its new lines go to the
  // ticket printer first (a ticket that does not print is reported and the send goes on), then
  // the lines are marked sent and the sent lines are remembered as after a real send.
  QCoro::Task<> demoSend();
  // The demo orders still open (neither paid nor voided), oldest first, each as last shown. A
  // demo order stays among them when another takes the screen, so its table stays taken.
  QList<Order::Ptr> openDemoOrders() const { return _demoOrders; }
  // The open demo order seated at `tableName`; none when the table is free.
  Order::Ptr openDemoOrderAtTable(const QString& tableName) const;
  // A payment of a demo order. The payment that pays it in full completes it: its unsent lines
  // are sent (their tickets printed) and its sales receipt prints, without waiting here.
  bool demoPay(const QString& paymentType, double amount);
  // The runner and packer tickets of lines of a demo order.
  QCoro::Task<> printDemoTickets(Order::Ptr order, QList<OrderDetail::Ptr> lines);
  // The number the next demo order takes.
  // The number is kept in `demoOrderNumbersFile` beside the preferences, so a restart goes on
  // from it.
  static qint64 demoOrderCounter();
  static void setDemoOrderCounter(qint64 next);
  static inline const QString demoOrderNumbersFile = QStringLiteral("demo_order_numbers.json");

 private:
  QCoro::Task<> _readAgainAfterTransfer();
  enum class Stamp { required, optional };
  std::optional<Staff> _staff() const;
  QString _requireStaff() const;  // the nick name; TakingOrderError without staff
  QList<UpdateDetailRequest> _detailRequests(const QList<SelectedOrderItem::Ptr>& lines,
                              const std::function<void(UpdateDetailRequest&)>& fill) const;
  qint64 _seat() const;
  SelectedOrderItems& _selection() const;
  SeatNumber& _seatHolder() const;
  void _mirror();
  void _selectNewestLine(qint64 seat);
  // Sends one edit that answers with an order, and stores the answer.
  QCoro::Task<Order::Ptr> _store(QCoro::Task<Order::Ptr> call, quint64 ticket, bool allowNull = false);
  qint64 _requireStaffId() const;  // the numeric id; TakingOrderError without staff or id
  // `call` is one of OrderApi's batch edits (its Batch is a list of these requests).
  QCoro::Task<Order::Ptr> _batch(QCoro::Task<Order::Ptr> (OrderApi::*call)(const QList<UpdateDetailRequest>&) const,
                                 QList<UpdateDetailRequest> requests);
  QCoro::Task<> _printTickets(Order::Ptr base, QList<OrderDetail::Ptr> lines, bool withHistory = true);
  QCoro::Task<> _printPackerAgain();
  // Files the demo order as shown now among the open ones, or takes it out once paid or voided.
  void _keepDemoOrder(const Order::Ptr& order);
  QList<Order::Ptr> _demoOrders;
  Order::Ptr _demoRecalculated(const Order& order, QList<OrderDetail::Ptr> lines) const;
  // As above, the lines named in `reseated` moved to the seat it gives; seats up to `lastSeat`
  // are kept even when empty.
  Order::Ptr _demoRecalculated(const Order& order, QList<OrderDetail::Ptr> lines, const QHash<QString, qint64>& reseated,
                               qint64 lastSeat) const;

  // Held by pointer, so that this header, which most screens read, does not bring in every
  // resource client's.
  std::unique_ptr<ApiService> _api;
  std::shared_ptr<KitchenTicketPrinter> _printer;
  std::shared_ptr<SelectedOrderItems> _selectionHolder;
  std::shared_ptr<SeatNumber> _seatNumber;
  Order::Ptr _state;
  quint64 _issued = 0;
  quint64 _applied = 0;
  bool _leaving = false;
  // The order this terminal made at the store for no table and no guest named ("New Order"
  // after a send, the to-go button): left with no line and no payment, it is voided on leaving,
  // so no empty order stays open at the store.
  QString _madeBare;
  // Voids the order on screen when it is that order and still holds nothing; true when voided.
  QCoro::Task<bool> _voidIfBare();
};

// The lines as they stood after the last kitchen send that covered them, by line id; shared
// by the whole program and never cleared.
QHash<QString, OrderDetail::Ptr>& orderDetailsSnapshot();
