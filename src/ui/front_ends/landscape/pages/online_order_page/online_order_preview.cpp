/*
 * Lays out one online order as a side panel, working from the copy of the order handed to the
 * constructor. The static helpers turn that order into plain data (buttons, total rows, detail
 * lines), and the build methods turn the data into widgets once, so a changed order needs a new
 * preview. Presses leave through two callbacks, one for closing and one carrying an accept flag,
 * while printing stays here. A print run locks the order, starts the print as a separate task and
 * gives the lock back when the run ends, without waiting for the printer.
 */
#include "ui/front_ends/landscape/pages/online_order_page/online_order_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "constants/order_constants.h"
#include "services/print_service/print_service.h"
#include "services/store/lock/lock_service.h"
#include "ui/front_ends/landscape/widgets/print_outcome.h"
#include "ui/runtime/navigator.h"
#include "ui/shared_widgets/order_detail_preview.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

using Ink = KitStyle::Ink;

// Shared label maker for the panel. The size goes through spi() before it reaches the font, so
// callers pass unscaled numbers, and word wrap lets long names and addresses grow downwards inside
// the fixed panel width.
QLabel* _onlinePreviewText(QWidget* parent, const QString& key, const QString& text, int size, int weight,
                           Ink color, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setAlignment(align);
  label->setWordWrap(true);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  KitStyle::inkText(label, color);
  return label;
}

}  // namespace

// The accept flag is what a press hands to the board, so "new" needs true and false to tell its
// two buttons apart. The flag of "print" is not read, because buildActions() wires that button to
// its own action. A missing or unlisted status gives an empty list and so an empty button bar.
QList<OnlineOrderPreview::Action> OnlineOrderPreview::actionsFor(const Order& order) {
  const QString status = order.originStatus.value_or(QString());
  if (status == u"new") return {{"accept", "onlineOrderPage.accept", true}, {"reject", "onlineOrderPage.reject", false}};
  if (status == u"inprogress") return {{"print", "onlineOrderPage.print"}, {"markReady", "onlineOrderPage.markReady", true}};
  if (status == u"ready") {
    // Two different fields decide here: the platform status says the order is ready, the order's
    // own status says whether it is paid. Both outcomes send accept = true, so the receiver has to
    // look at the order itself to tell completing from paying.
    const bool paid = order.orderStatus == u"paid";
    return {{"print", "onlineOrderPage.print"},
            {paid ? "markComplete" : "pay", paid ? "onlineOrderPage.markComplete" : "onlineOrderPage.pay", true}};
  }
  if (status == u"scheduled" || status == u"catering") return {{"updateDueTime", "onlineOrderPage.updateDueTime", true}};
  return {};
}

// The amounts are read from the order and not added up here. Subtotal and total appear even at
// zero. An order with subtotal 20, one discount of 3, tax 1.70 and no fees or tips gives four
// rows: subtotal, the discount with a minus in front, tax and total.
QList<OnlineOrderPreview::TotalRow> OnlineOrderPreview::totalsOf(const Order& order) {
  QList<TotalRow> out;
  const auto money = [](double v) { return MathUtils::currencyFormat(v); };
  out.append({i18n("onlineOrderPage.subtotal"), money(order.subtotalAmount)});
  for (const auto& p : order.promotionList) out.append({p.name, "-" + money(p.amount)});
  for (const auto& d : order.discountList) out.append({d.name, "-" + money(d.amount)});
  for (const auto& s : order.surchargeList) out.append({s.name, money(s.amount)});
  // Leaves out a row whose amount is zero or negative, so an order without delivery or tips shows
  // no empty charges.
  const auto positive = [&](const char* key, double amount) {
    if (amount > 0) out.append({i18n(QString::fromLatin1(key)), money(amount)});
  };
  positive("onlineOrderPage.serviceCharge", order.serviceChargeAmount);
  positive("onlineOrderPage.gratuity", order.gratutityAmount);
  positive("onlineOrderPage.tax", order.totalTaxAmount);
  positive("onlineOrderPage.deliveryFee", order.deliveryFee);
  positive("onlineOrderPage.tips", order.tipsAmount);
  // The third value marks the row as large, which buildTotals() turns into a bigger, bold line.
  out.append({i18n("onlineOrderPage.total"), money(order.totalAmount), true});
  return out;
}

// Returns untranslated label keys, because buildCustomerDetails() needs the key both for the
// translation and for the widget name. A missing customer field becomes an empty value, so its
// line still shows.
QList<std::pair<QString, QString>> OnlineOrderPreview::detailsOf(const Order& order) {
  QList<std::pair<QString, QString>> out{
      {"onlineOrderPage.name", order.customerName.value_or(QString())},
      {"onlineOrderPage.phone", order.customerPhone.value_or(QString())},
      {"onlineOrderPage.address", order.customerAddress.value_or(QString())},
      {"onlineOrderPage.orderTime", order.getCreatedString()},
      {"onlineOrderPage.timeDue", order.getDueTimeString()},
      {"onlineOrderPage.paymentType", order.originPayment.value_or(QString())}};
  // The guest count is tied to the platform, compared in exact upper case; the lower-case
  // "catering" in actionsFor() is a value of the separate status field.
  if (order.originPlatform.value_or(QString()) == u"CATERING")
    out.append({"onlineOrderPage.guests", QString::number(order.numOfGuest)});
  return out;
}

OnlineOrderPreview::OnlineOrderPreview(Order order, std::function<void()> onClose, std::function<void(bool)> onAction,
                                       QWidget* parent)
    : QWidget(parent), _order(std::move(order)), _onClose(std::move(onClose)), _onAction(std::move(onAction)) {
  setObjectName("OnlineOrderPreview");
  // Has to exist before buildActions() runs below, since that method attaches the print button to
  // it.
  _print = new GuardedAction(this, {.name = QStringLiteral("OnlineOrderPrint"),
                                    .work = [this](GuardedRun& run) { return _lockAndPrint(run); }});
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // An invisible-looking button takes the width the fixed panel leaves, so a press anywhere beside
  // the panel reaches the close callback.
  auto* beside = new QPushButton(this);
  beside->setObjectName("OnlineOrderPreviewBeside");
  beside->setFlat(true);
  beside->setFocusPolicy(Qt::NoFocus);
  KitStyle::flatButton(beside);
  beside->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  connect(beside, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function throws, so a preview made without a close callback ignores
    // the press instead.
    if (_onClose) _onClose();
  });
  row->addWidget(beside, 1);
  auto* panel = new QWidget(this);
  panel->setObjectName("OnlineOrderPreviewPanel");
  KitStyle::frame(panel, {.fill = Ink::cardFill, .border = Ink::strongText, .borderEdges = Qt::LeftEdge});
  panel->setFixedWidth(wi(kPanelWidth));
  auto* column = new QVBoxLayout(panel);
  // The left margin of 1 keeps the child blocks from covering the panel's left border.
  column->setContentsMargins(1, 0, 0, 0);
  column->setSpacing(0);
  // The builders return widgets without a parent; adding them to this layout makes the panel their
  // owner. The order lines get the stretch, so they take the spare height while the other blocks
  // keep to their own needs.
  column->addWidget(buildHeader());
  column->addWidget(buildCustomerDetails());
  column->addWidget(buildActions());
  column->addWidget(buildOrderDetails(), 1);
  column->addWidget(buildTotals());
  row->addWidget(panel);
}

QWidget* OnlineOrderPreview::buildHeader() {
  auto* header = new QWidget;
  header->setObjectName("OnlineOrderPreviewHeader");
  KitStyle::frame(header, {.fill = Ink::primary});
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(wi(12), hi(12), wi(12), hi(12));
  auto* icon = new QLabel(header);
  const int size = wi(32);
  // Captures by value because the theme watch calls it again long after this method has returned.
  // The pixmap is painted in a fixed colour, so a theme change has to draw it anew.
  const auto paintIcon = [icon, size,
                          glyph = char32_t(OrderConstants::getPlatformIconValue(_order.originPlatform.value_or(QString())))] {
    icon->setPixmap(IconProvider::instance().glyph(glyph, size, KitStyle::ink(Ink::onPrimary), icon->devicePixelRatioF()));
  };
  paintIcon();
  ScreenWatch::onTheme(icon, paintIcon);
  icon->setFixedSize(size, size);
  row->addWidget(icon);
  // With order number 12 and platform number A7 the header reads "#12 (A7)". Without an order
  // number the translated "new order" text takes the place of "#12", and without a platform number
  // the brackets are dropped.
  QString number = _order.orderNumber.isEmpty() ? i18n("onlineOrderPage.newOrder") : "#" + _order.orderNumber;
  const QString own = _order.originOrderNumber.value_or(QString());
  if (!own.isEmpty()) number += " (" + own + ")";
  row->addWidget(_onlinePreviewText(header, "OnlineOrderPreviewNumber", number, 18, QFont::DemiBold, Ink::onPrimary), 1);
  row->addWidget(_onlinePreviewText(header, "OnlineOrderPreviewStatus",
                                    OrderConstants::translateOriginStatus(_order.originStatus.value_or(QString())), 16,
                                    QFont::Normal, Ink::onPrimary, Qt::AlignRight | Qt::AlignVCenter));
  return header;
}

QWidget* OnlineOrderPreview::buildCustomerDetails() {
  auto* block = new QWidget;
  block->setObjectName("OnlineOrderPreviewDetails");
  KitStyle::frame(block, {.fill = Ink::bandFill});
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(wi(12), hi(8), wi(12), hi(8));
  column->setSpacing(hi(2));
  // Label and value are escaped because the line is rendered as rich text: a name such as "A & B"
  // must show as typed. The two-argument arg() fills both places in one pass, so a "%2" inside a
  // label is not replaced. The widget name uses the part of the key after the dot, such as
  // "phone".
  for (const auto& [key, value] : detailsOf(_order)) {
    // getDetailText: the label in bold, " : ", the value in medium weight.
    auto* line = _onlinePreviewText(block, "OnlineOrderPreviewDetail_" + key.section('.', 1),
                                    QString("<b>%1</b> : <span style=\"font-weight:500\">%2</span>")
                                        .arg(i18n(key).toHtmlEscaped(), value.toHtmlEscaped()),
                                    14, QFont::Normal, Ink::strongText);
    line->setTextFormat(Qt::RichText);
    // Keeps the bare value beside the marked-up text, so it can be read back without the tags.
    line->setProperty("value", value);
    column->addWidget(line);
  }
  return block;
}

QWidget* OnlineOrderPreview::buildActions() {
  auto* bar = new QWidget;
  bar->setObjectName("OnlineOrderPreviewActions");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(wi(12), hi(10), wi(12), hi(10));
  row->setSpacing(wi(12));
  const int radius = ThemeScope::metrics().fieldRadius;
  for (const Action& action : actionsFor(_order)) {
    auto* button = new QPushButton(i18n(action.labelKey), bar);
    button->setObjectName("OnlineOrderPreviewAction-" + action.key);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(hi(50));
    button->setFont(KitStyle::font(ThemeScope::current(), spi(16), QFont::DemiBold));
    // Three looks: reject is outlined in the danger colour, print is outlined in the primary
    // colour, and the remaining actions are filled.
    if (action.key == u"reject")
      KitStyle::frame(button, {.fill = Ink::cardFill,
                               .border = Ink::fadedDanger,
                               .borderWidth = 2,
                               .radius = radius,
                               .text = Ink::fadedDanger});
    else if (action.key == u"print")
      KitStyle::frame(button, {.fill = Ink::cardFill, .border = Ink::primary, .radius = radius, .text = Ink::primary});
    else
      KitStyle::frame(button, {.fill = Ink::primary, .radius = radius, .text = Ink::onPrimary});
    // Print goes through the guarded action, the same one doPrint() runs; the other buttons only
    // report their flag to the callback.
    if (action.key == u"print") {
      _print->attach(button);
    } else {
      // The flag is copied into the handler, since the loop's action is gone by the time the
      // button is pressed.
      connect(button, &QPushButton::clicked, this, [this, accept = action.accept] {
        if (_onAction) _onAction(accept);
      });
    }
    row->addWidget(button, 1);
  }
  return bar;
}

QWidget* OnlineOrderPreview::buildOrderDetails() {
  auto* area = new QWidget;
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(wi(12), hi(4), wi(12), hi(4));
  column->addWidget(_onlinePreviewText(area, "OnlineOrderPreviewItemsTitle", i18n("onlineOrderPage.orderItems"), 16,
                                       QFont::DemiBold, Ink::strongText));
  // The lines widget gets its own copy of the order through the shared pointer, separate from
  // _order.
  auto* lines = new OrderDetailPreview(std::make_shared<Order>(_order),
                                       {.showOrderNote = true, .highlightSentLines = false, .showSendTime = false}, area);
  lines->setObjectName("OnlineOrderPreviewLines");
  column->addWidget(lines, 1);
  return area;
}

QWidget* OnlineOrderPreview::buildTotals() {
  auto* block = new QWidget;
  block->setObjectName("OnlineOrderPreviewTotals");
  KitStyle::frame(block, {.fill = Ink::primary});
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(wi(12), hi(8), wi(12), hi(8));
  column->setSpacing(hi(2));
  // Numbers the rows that are shown, so a skipped charge leaves no gap in the widget names.
  int index = 0;
  for (const TotalRow& total : totalsOf(_order)) {
    auto* line = new QHBoxLayout;
    const int size = total.large ? 20 : 15;
    const int weight = total.large ? QFont::Bold : QFont::Normal;
    line->addWidget(_onlinePreviewText(block, QString("OnlineOrderPreviewTotalLabel%1").arg(index), total.label, size, weight,
                                       Ink::onPrimary));
    line->addWidget(_onlinePreviewText(block, QString("OnlineOrderPreviewTotalAmount%1").arg(index), total.amount, size,
                                       weight, Ink::onPrimary, Qt::AlignRight | Qt::AlignVCenter));
    column->addLayout(line);
    ++index;
  }
  return block;
}

QCoro::Task<> OnlineOrderPreview::doPrint() { co_await _print->run(); }

// An accepted answer means the print was started, not that paper came out; printer trouble is
// reported later by the spawned task.
QCoro::Task<ActionAnswer> OnlineOrderPreview::_lockAndPrint(GuardedRun& run) {
  const QString orderId = _order.id;
  // Stays null when the lock call throws, so a thrown error and an empty answer both end in the
  // refusal below, before an unlock is registered.
  Order::Ptr locked;
  try {
    locked = co_await LockService().lockOrder(orderId);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "online order preview: the order was not locked for printing:" << e.what();
  }
  if (!locked) co_return ActionAnswer::refused(i18n("onlineOrder.printNotStarted"));
  // Only a lock that was taken is given back, however the run ends.
  run.holdUntilDone([] {
    // The task captures nothing from the preview, so the unlock does not depend on the panel still
    // being open. An error is caught and logged inside it, as nothing awaits the result.
    spawn(
        []() -> QCoro::Task<> {
          try {
            co_await LockService().unlockOrder();
          } catch (const std::exception& e) {
            qCWarning(lcUi) << "online order preview: the print lock was not released:" << e.what();
          }
        }(),
        nullptr);
  });
  // The print belongs to the print queue from here on; the lock does not wait for it. A printer
  // that does not take it is named on screen.
  QPointer<QWidget> context(Navigator::rootOf(this));
  // Order and context are passed as parameters, not captured: a coroutine lambda's captures die
  // with the temporary lambda at its first suspension, while parameters are kept in the coroutine
  // frame. It prints the order the lock returned, not the copy on screen, and points at the root
  // widget so closing the preview does not silence the outcome.
  spawn(
      [](Order o, QPointer<QWidget> context) -> QCoro::Task<> {
        PrintReport report;
        try {
          report = co_await PrintService::printOrder(o);
        } catch (const std::exception& e) {
          qCWarning(lcUi) << "online order preview: the order did not print:" << e.what();
          // A thrown error becomes an entry in the report, so the check below handles it like a
          // printer failure. The waiting has to happen after the handler, since co_await is not
          // allowed inside a catch block.
          report.failures.append(PrinterFailure{.message = QString::fromUtf8(e.what())});
        }
        // The root may have gone away during the print; then there is nowhere left to show the
        // outcome.
        if (!context) co_return;
        // Prints the same order again from its own copy. A retry goes straight to the print
        // service and takes no new lock.
        const std::function<QCoro::Task<PrintReport>()> again = [o]() { return PrintService::printOrder(o); };
        QWidget* over = context.data();
        const QString document = i18n("pos.print.document.order");
        co_await print_outcome::check(over, report, document, again);
      }(*locked, context),
      nullptr);
  co_return ActionAnswer::accepted();
}

}  // namespace landscape
