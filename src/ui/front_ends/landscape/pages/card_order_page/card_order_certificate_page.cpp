/*
 * Sells certificates on a card order that the store server keeps. A tap becomes a request through
 * CardOrderService, and the answered order replaces the one held here, after which build() makes
 * the whole body anew; quantities and totals are not worked out on this page. The order and the id
 * of the selected line are the state that the sidebar, the action buttons and the requests share.
 * The first certificate also creates the order, and paying hands a copy of it to the card payment
 * route.
 */
#include "ui/front_ends/landscape/pages/card_order_page/card_order_certificate_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "models/store/data/data.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/card_order_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_page_kit.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace CertificateQuantity {

// Zero and negative entries give nothing, so typing 0 leaves the line as it is instead of deleting
// it. An entry above kMax is lowered to kMax, not refused.
std::optional<qint64> typed(qint64 entered) {
  if (entered <= 0) return std::nullopt;
  return std::min(entered, kMax);
}

// Only the top is capped. A line of 1 stepped by -1 becomes 0, which is the same quantity that the
// Delete button sends.
qint64 stepped(qint64 current, qint64 step) { return std::min(current + step, kMax); }

// Keeps the selection while its line still exists, and otherwise falls back to the last line. With
// lines A, B, C and B selected, an answer holding only A and C selects C; an answer without lines
// clears the selection.
std::optional<QString> selectionAfter(const CardOrder& order, const std::optional<QString>& selected) {
  if (order.detailsList.isEmpty()) return std::nullopt;
  if (selected)
    for (const CardOrderDetail::Ptr& l : order.detailsList)
      if (l && l->id == *selected) return selected;
  // An entry of the list can be null, so the last one is tested before its id is read.
  const CardOrderDetail::Ptr& last = order.detailsList.last();
  return last ? std::optional<QString>(last->id) : std::nullopt;
}

}  // namespace CertificateQuantity

namespace {

// One key serves both texts: "CertificateTotal" gives "CertificateTotalLabel" and
// "CertificateTotalAmount". The stretch between them pushes the amount to the right edge.
void _certificateAmountRow(QVBoxLayout* column, QWidget* parent, const QString& key, const QString& label, double amount, int size,
                KitStyle::Ink ink) {
  auto* row = new QHBoxLayout();
  row->addWidget(CardOrderPageKit::text(parent, key + "Label", label, size, QFont::Normal, ink));
  row->addStretch(1);
  row->addWidget(CardOrderPageKit::text(parent, key + "Amount", MathUtils::currencyFormat(amount), size, QFont::DemiBold, ink));
  column->addLayout(row);
}

}  // namespace

CardOrderCertificatePage::CardOrderCertificatePage(QWidget* parent) : PageBase(parent) {
  setObjectName("CardOrderCertificatePage");
  // The body and its row layout live as long as the page. build() replaces only what is inside the
  // row, so the frame is set up once.
  _body = new QWidget;
  _body->setObjectName("CardOrderCertificateBody");
  _row = new QHBoxLayout(_body);
  _row->setContentsMargins(0, 0, 0, 0);
  _frame = new PosMainContent({.body = _body}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  _steps = new GuardedSteps(this, {.name = "CertificateSale", .mask = false});
  // The store data is what _certificates() reads its buttons from.
  shows({DataService::providerName});
}

// A null answer leaves the order, the selection and the screen as they were.
void CardOrderCertificatePage::_take(const CardOrder::Ptr& answer) {
  if (!answer) return;
  _order = answer;
  // Runs after _order is replaced, because the selection is judged against the new lines.
  _selected = CertificateQuantity::selectionAfter(*_order, _selected);
  build();
}

// The first certificate takes two requests, one for the order and one for the line; later ones
// take the second alone. The line request carries just the certificate's id and no order id, so
// the order has to be made before it.
QCoro::Task<> CardOrderCertificatePage::addCertificate(qint64 certificateId) {
  QPointer<CardOrderCertificatePage> self(this);
  if (!_order) {
    // The order is created under the signed-in staff member's id. With nobody signed in, an alert
    // is shown and nothing is sent.
    const std::optional<Staff> staff = StaffService::read()->state();
    if (!staff) {
      co_await FailedAlert::show(this, i18n(StaffService::noPermissionKey));
      co_return;
    }
    // A line goes only onto a card order that the store server made for this sale.
    const CardOrder::Ptr created = co_await CardOrderPageKit::answered("certificate sale", CardOrderService::createCertificateOrder(staff->id.value_or(0)));
    // The page can be destroyed during any wait, so self is tested after it, before a member is
    // used. A null answer ends the step here, and no line is asked for.
    if (!self || !created) co_return;
  }
  const CardOrder::Ptr answer = co_await CardOrderPageKit::answered("certificate sale", CardOrderService::createCertificateDetail(certificateId));
  if (!self || !answer) co_return;
  _order = answer;
  // The last line is taken as the one just added and becomes selected, so that Add, Minus and
  // Delete act on it next. _take() would have kept the earlier selection. The emptiness test comes
  // first because last() needs a non-empty list.
  _selected = answer->detailsList.isEmpty() || !answer->detailsList.last() ? std::nullopt
                                                                           : std::optional<QString>(answer->detailsList.last()->id);
  build();
}

// Sets the selected line to an absolute quantity, with 0 as the delete request. Without a
// selection nothing is sent.
QCoro::Task<> CardOrderCertificatePage::setQuantity(qint64 quantity) {
  if (!_selected) co_return;
  QPointer<CardOrderCertificatePage> self(this);
  const CardOrder::Ptr answer = co_await CardOrderPageKit::answered("certificate sale", CardOrderService::setCardDetailQuantity(*_selected, quantity));
  if (self) _take(answer);
}

// The id is taken by value because this coroutine outlives the button that passed it: build()
// below already replaces the line buttons.
QCoro::Task<> CardOrderCertificatePage::setQuantityRequest(QString detailId) {
  QPointer<CardOrderCertificatePage> self(this);
  // Selected before the dialog opens, since setQuantity() acts on the selected line and not on an
  // id of its own. The rebuild also shows which line is being changed.
  _selected = detailId;
  build();
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  NumberInputPopup::Options asked;
  asked.title = QStringLiteral("Enter Quantity");
  asked.inputType = QStringLiteral("int");
  const QVariant answer =
      co_await nav->showDialog(new NumberInputPopup(std::move(asked)), DialogOptions().dismissible(false).named("certificateQuantity"));
  // An invalid or null answer means that no number was given, and the line stays as it is.
  if (!self || !answer.isValid() || answer.isNull()) co_return;
  bool ok = false;
  const qint64 entered = answer.toLongLong(&ok);
  // Text that does not convert counts as 0, which typed() turns into nothing, so no request is
  // made for it.
  const std::optional<qint64> quantity = CertificateQuantity::typed(ok ? entered : 0);
  if (quantity) co_await setQuantity(*quantity);
}

// Reads the quantity from the order held here and sends the result, not the difference: a line of
// 3 with step 1 asks for 4.
QCoro::Task<> CardOrderCertificatePage::setQuantityChangeRequest(qint64 step) {
  if (!_order || !_selected) co_return;
  for (const CardOrderDetail::Ptr& l : _order->detailsList)
    if (l && l->id == *_selected) {
      co_await setQuantity(CertificateQuantity::stepped(l->quantity, step));
      // The loop must end here. The answer has replaced _order by now, and the page itself may be
      // gone, so the list being walked may no longer exist.
      co_return;
    }
}

// An order without lines gets an alert in place of the payment page. That covers both a sale not
// yet begun and one whose lines were all deleted.
QCoro::Task<> CardOrderCertificatePage::payClick() {
  if (!_order || _order->detailsList.isEmpty()) {
    co_await InfoAlert::show(this, i18n("alert.orderEmpty"));
    co_return;
  }
  if (Navigator* nav = Navigator::of(this)) nav->pushRoute(LandscapePosRouter::cardPaymentRoute(*_order));
}

void CardOrderCertificatePage::build() {
  // build() can be reached from the click of a line button that sits in this very row, so the old
  // widgets have to outlive the current call.
  LayoutUtils::emptyLater(_row);
  _row->addWidget(_sidebar());
  _row->addWidget(_actions());
  // The stretch gives the certificates whatever width the sidebar and the action column leave.
  _row->addWidget(_certificates(), 1);
}

QWidget* CardOrderCertificatePage::_sidebar() {
  QPointer<CardOrderCertificatePage> self(this);
  auto* side = new QWidget(_body);
  side->setObjectName("CardOrderCertificateSidebar");
  KitStyle::frame(side, {.fill = KitStyle::Ink::cardFill});
  // The scaled width has a floor: where wi(340) comes to 255, the sidebar is still 300 wide. The
  // other std::max calls on this page work alike.
  side->setFixedWidth(std::max(300, wi(340)));
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, hi(10));
  column->setSpacing(0);
  auto* header = new QWidget(side);
  header->setObjectName("CardOrderCertificateHeader");
  KitStyle::frame(header, {.fill = KitStyle::Ink::bandFill});
  auto* headRow = new QHBoxLayout(header);
  headRow->setContentsMargins(wi(12), hi(8), wi(12), hi(8));
  headRow->addWidget(CardOrderPageKit::text(header, "CertificateHeadQty", i18n("cardOrderPage.qty"), 16, QFont::DemiBold, KitStyle::Ink::text));
  headRow->addWidget(CardOrderPageKit::text(header, "CertificateHeadNumber", i18n("cardOrderPage.number"), 16, QFont::DemiBold, KitStyle::Ink::text), 1);
  headRow->addWidget(CardOrderPageKit::text(header, "CertificateHeadPrice", i18n("cardOrderPage.price"), 16, QFont::DemiBold, KitStyle::Ink::text));
  column->addWidget(header);

  auto* scroll = new QScrollArea(side);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* list = new QWidget;
  auto* lines = new QVBoxLayout(list);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(0);
  if (_order)
    for (const CardOrderDetail::Ptr& l : _order->detailsList) {
      if (!l) continue;
      const bool selected = _selected && *_selected == l->id;
      // The click handlers below need their own copy, because the line it came from may go with
      // the order when the next answer arrives.
      const QString id = l->id;
      auto* line = new QPushButton(list);
      line->setObjectName("CertificateLine-" + id);
      line->setFlat(true);
      line->setFocusPolicy(Qt::NoFocus);
      KitStyle::frame(line, {.fill = selected ? KitStyle::Ink::primary : KitStyle::Ink::cardFill,
                             .border = KitStyle::Ink::listRule,
                             .borderEdges = Qt::BottomEdge});
      line->setMinimumHeight(std::max(36, hi(56)));
      auto* lineRow = new QHBoxLayout(line);
      lineRow->setContentsMargins(wi(8), hi(4), wi(12), hi(4));
      // This button sits inside the line's button and takes its own taps: a tap on the quantity
      // opens the number popup, while one elsewhere on the line only selects it.
      lineRow->addWidget(new Button({.key = "CertificateLineQuantity",
                                     .height = std::max(28, hi(40)),
                                     .width = std::max(36, wi(52)),
                                     .onPressed = [self, id] {
                                       // self is tested again when the step runs, and done()
                                       // supplies a task of the same type for a page that has
                                       // gone.
                                       if (self) self->_steps->runShown([self, id] { return self ? self->setQuantityRequest(id) : CardOrderPageKit::done(); });
                                     },
                                     .radius = ri(4),
                                     .text = QString::number(l->quantity),
                                     .fontSize = spi(18),
                                     .textColor = QColor(),
                                     .backgroundInk = KitStyle::Ink::cardFill,
                                     .textInk = KitStyle::Ink::primaryDark},
                                    line));
      const KitStyle::Ink ink = selected ? KitStyle::Ink::onPrimary : KitStyle::Ink::text;
      auto* number = CardOrderPageKit::text(line, "CertificateLineNumber", l->cardNumber, 18, QFont::Normal, ink);
      // Lets a tap on the text land on the line button beneath it; the price below needs the same.
      number->setAttribute(Qt::WA_TransparentForMouseEvents);
      lineRow->addWidget(number, 1);
      auto* price = CardOrderPageKit::text(line, "CertificateLinePrice", MathUtils::currencyFormat(l->subtotalAmount), 18, QFont::Normal, ink);
      price->setAttribute(Qt::WA_TransparentForMouseEvents);
      lineRow->addWidget(price);
      // Selecting is local: it sends nothing and does not go through _steps.
      QObject::connect(line, &QPushButton::clicked, this, [self, id] {
        if (!self) return;
        self->_selected = id;
        // Comes last, as it discards the line that was clicked.
        self->build();
      });
      lines->addWidget(line);
    }
  lines->addStretch(1);
  scroll->setWidget(list);
  column->addWidget(scroll, 1);

  auto* totals = new QVBoxLayout();
  totals->setContentsMargins(wi(12), hi(8), wi(12), hi(8));
  totals->setSpacing(hi(4));
  // Before the first certificate there is no order, so the total rows are drawn from a default one
  // instead of being left out.
  const CardOrder empty;
  const CardOrder& o = _order ? *_order : empty;
  _certificateAmountRow(totals, side, "CertificateSubtotal", i18n("cardOrderPage.subtotal"), o.subtotalAmount, 18, KitStyle::Ink::text);
  // The tips row appears only for an amount above zero, unlike the subtotal and the total.
  if (o.tipsAmount > 0) _certificateAmountRow(totals, side, "CertificateTips", i18n("cardOrderPage.tips"), o.tipsAmount, 18, KitStyle::Ink::text);
  _certificateAmountRow(totals, side, "CertificateTotal", i18n("cardOrderPage.total"), o.totalAmount, 26, KitStyle::Ink::primaryDark);
  // One row per payment already made. The index keeps the keys apart when two payments have the
  // same name: "CertificatePaid0", "CertificatePaid1".
  for (qsizetype i = 0; i < o.paymentList.size(); ++i)
    _certificateAmountRow(totals, side, "CertificatePaid" + QString::number(i), o.paymentList[i].getPaymentName(),
               o.paymentList[i].paidAmount, 16, KitStyle::Ink::secondaryText);
  column->addLayout(totals);
  // Stays usable on an empty order, since payClick() answers that case itself.
  auto* pay = new Button({.key = "CertificatePay",
                          .height = std::max(40, hi(70)),
                          .onPressed = [self] {
                            if (self) self->_steps->runShown([self] { return self ? self->payClick() : CardOrderPageKit::done(); });
                          },
                          .radius = ri(6),
                          .noBorder = true,
                          .text = i18n("cardOrderPage.pay"),
                          .fontSize = spi(26),
                          .fontWeight = QFont::DemiBold,
                          .margin = QMargins(wi(12), 0, wi(12), 0),
                          .backgroundInk = KitStyle::Ink::primary},
                         side);
  column->addWidget(pay);
  return side;
}

QWidget* CardOrderCertificatePage::_actions() {
  QPointer<CardOrderCertificatePage> self(this);
  auto* box = new QWidget(_body);
  box->setObjectName("CardOrderPageCertificateSidebarActions");
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(wi(8), hi(8), wi(8), hi(8));
  column->setSpacing(hi(10));
  const int size = std::max(44, wi(70));
  // The step matters to Add and Minus alone; the Delete row is told apart by its flag, and its 0
  // is not read.
  const struct {
    const char* key;
    const char* label;
    qint64 step;
    bool remove;
  } actions[] = {{"CertificateAdd", "cardOrderPage.add", 1, false},
                 {"CertificateMinus", "cardOrderPage.minus", -1, false},
                 {"CertificateDelete", "cardOrderPage.delete", 0, true}};
  for (const auto& a : actions) {
    // Copied out of the table, which ends with this function, while the handler runs on later
    // taps.
    const qint64 step = a.step;
    const bool remove = a.remove;
    column->addWidget(new Button({.key = a.key,
                                  .height = size,
                                  .width = size,
                                  .onPressed = [self, step, remove] {
                                    if (!self) return;
                                    self->_steps->runShown([self, step, remove] {
                                      if (!self) return CardOrderPageKit::done();
                                      // Both calls act on the selected line and end without a
                                      // request when there is none. The returns in this lambda
                                      // must share one type, because its return type is deduced
                                      // from them.
                                      return remove ? self->setQuantity(0) : self->setQuantityChangeRequest(step);
                                    });
                                  },
                                  .radius = ri(6),
                                  .noBorder = true,
                                  .text = i18n(a.label),
                                  .fontSize = spi(16),
                                  .backgroundInk = remove ? std::optional(KitStyle::Ink::danger) : std::nullopt},
                                 box));
  }
  column->addStretch(1);
  return box;
}

QWidget* CardOrderCertificatePage::_certificates() {
  QPointer<CardOrderCertificatePage> self(this);
  auto* scroll = new QScrollArea(_body);
  scroll->setObjectName("CardOrderPageCertificateCertificates");
  scroll->setWidgetResizable(true);
  KitStyle::seeThroughScroll(scroll);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* area = new QWidget;
  area->setObjectName("CertificateButtons");
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(wi(12), hi(12), wi(12), hi(12));
  grid->setSpacing(wi(12));
  // The pointer is held for the whole loop, so the certificates stay alive while their buttons are
  // made. Without store data the grid is simply empty.
  const std::shared_ptr<const Data> data = DataService::storeData();
  const int size = std::max(80, wi(120));
  const int perRow = 6;
  int i = 0;
  if (data)
    for (const Certificate& c : data->certificates) {
      auto* cell = new QWidget(area);
      auto* cellColumn = new QVBoxLayout(cell);
      cellColumn->setContentsMargins(0, 0, 0, 0);
      cellColumn->setSpacing(hi(4));
      const qint64 id = c.id;
      auto* button = new BrelmIconTextButton({.key = "CertificateButton-" + QString::number(id),
                                              .icon = char32_t(62148),
                                              .onPressed = [self, id] {
                                                if (self) self->_steps->runShown([self, id] { return self ? self->addCertificate(id) : CardOrderPageKit::done(); });
                                              },
                                              .iconFontSize = spi(40),
                                              .text = c.name,
                                              .textFontSize = spi(14),
                                              .width = size,
                                              .height = size,
                                              .borderRadius = ri(8),
                                              .borderWidth = 0,
                                              .iconInk = KitStyle::Ink::onPrimary,
                                              .textInk = KitStyle::Ink::onPrimary,
                                              .foregroundInk = KitStyle::Ink::onPrimary,
                                              .backgroundInk = KitStyle::Ink::primary},
                                             cell);
      cellColumn->addWidget(button);
      auto* price = CardOrderPageKit::text(cell, "CertificatePrice-" + QString::number(id), MathUtils::currencyFormat(c.price), 16,
                          QFont::Normal, KitStyle::Ink::text);
      price->setAlignment(Qt::AlignCenter);
      cellColumn->addWidget(price);
      // Fills the grid row by row, six to a row: the seventh certificate has i = 6 and lands in
      // row 1, column 0.
      grid->addWidget(cell, i / perRow, i % perRow, Qt::AlignTop | Qt::AlignLeft);
      ++i;
    }
  // An empty row after the last used one takes the spare height and keeps the cells at the top.
  // With 7 certificates, rows 0 and 1 are used and 7 / 6 + 1 = 2 stretches.
  grid->setRowStretch(i / perRow + 1, 1);
  // Column 6 lies just past the six used ones and takes the spare width, so the cells stay
  // together on the left.
  grid->setColumnStretch(perRow, 1);
  scroll->setWidget(area);
  // Has to follow setWidget(), which turns the background fill on by itself.
  area->setAutoFillBackground(false);  // the page shows through
  return scroll;
}

}  // namespace landscape
