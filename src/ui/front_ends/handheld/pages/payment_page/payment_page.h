#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "models/order/simple_order.h"
#include "providers/order_provider/order_session.h"
#include "ui/front_ends/handheld/widgets/invoice_carousel/invoice_carousel.h"
#include "ui/runtime/page_base.h"
#include "utils/async/state_holder.h"

class QLabel;
class QVBoxLayout;

namespace handpos {

class CarouselController;
class PaymentPageBottom;
class PaymentPagePaymentInfo;

// The invoices of the check on the payment page: the split orders of the order's group, or the
// order alone. The panels read it; the completion flow writes it after every payment.
using SubOrders = ValueHolder<QList<SimpleOrder>>;

// The hand-held payment screen ("/payment"): it settles the order on screen, invoice by invoice
// for a split check. The header bar, the totals with the invoice carousel and the action panel,
// and the bottom panel with the tenders, built afresh whenever another order comes on screen.
class PaymentPage : public PageBase {
  Q_OBJECT
 public:
  explicit PaymentPage(QWidget* parent = nullptr);
  ~PaymentPage() override;

  const std::shared_ptr<SubOrders>& subOrders() const { return _subOrders; }
  CarouselController* carouselController() const { return _carousel; }
  PaymentPagePaymentInfo* paymentInfo() const;
  PaymentPageBottom* bottom() const;
  bool showsPaidStamp() const;

  // Loads the invoices of the order on screen (and opens a split check on its first invoice,
  // once per visit).
  QCoro::Task<> init();
  // The back action: to "/dine-in", releasing the order, when the page came from the main menu
  // or from another payment page; otherwise back to the page below, the order kept.
  void onBack();
  // Makes the first open invoice the order on screen and moves the carousel to it. False when
  // no invoice is open (nothing changes). Given the invoices as just loaded (after a payment),
  // they become the page's first: the page's own refresh may not have come back yet.
  QCoro::Task<bool> onNextPayment(std::optional<QList<SimpleOrder>> fresh = std::nullopt);

 protected:
  void build() override;

 private:
  std::shared_ptr<SubOrders> _subOrders;
  QPointer<CarouselController> _carousel;
  bool _switched = false;
  std::optional<QString> _initFor;  // the status _init last ran for
  bool _initRan = false;
  quint64 _initCalls = 0;
  QString _bottomOrderId;
  // The invoice on screen, held while the page shows it: every road out (home, back, the page
  // closed) lets it go once.
  OrderLease _lease;
  QVBoxLayout* _body = nullptr;
  QWidget* _spinner = nullptr;
  QPointer<PaymentPagePaymentInfo> _info;
  QPointer<PaymentPageBottom> _bottom;
  QLabel* _stamp = nullptr;
  QWidget* _infoBox = nullptr;
};

}  // namespace handpos
