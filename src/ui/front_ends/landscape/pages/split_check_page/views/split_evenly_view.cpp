/*
 * Draws the count and the preview receipts from two inputs, the count in the shared parameters and
 * the order being taken. Picking a number stores it in the parameters and calls _build, which
 * first refills the preview list and then lays out one card per entry. Nothing is divided here:
 * the rules work out each line's share and the subtotal from the number of previews. A rebuild
 * reads the order afresh.
 */
#include "ui/front_ends/landscape/pages/split_check_page/views/split_evenly_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "models/store/data/data.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/split_check_page/views/split_preview_card.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/number_picker.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// Turns a failed read into a null order, which the view shows as a count with no receipts.
Order::Ptr _evenlyOrder() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

qint64 _evenlyLanguage() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

}  // namespace

SplitEvenlyView::SplitEvenlyView(std::shared_ptr<SplitCheckParams> params, QWidget* parent)
    : QWidget(parent), _params(std::move(params)) {
  setObjectName("SplitEvenlyView");
  ScreenWatch::follow(this, {.holders = {LanguageCode::providerName}}, [this] { _build(); });
  _build();
}

// Appends the same order pointer once per check, not copies, so a change made through one entry
// would show in all of them. With no order, or a count of zero or less, the list stays empty.
void SplitEvenlyView::_splitEvenly() {
  _previewOrders.clear();
  const Order::Ptr order = _evenlyOrder();
  if (!order) return;
  for (qint64 i = 0; i < _params->evenlyCount; ++i) _previewOrders.append(order);
}

QCoro::Task<> SplitEvenlyView::countOnClicked() {
  // The view and the navigator can both be destroyed while the dialog is open, so they are held
  // through guarded pointers and not used directly after the wait.
  QPointer<SplitEvenlyView> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  // Kept in a local variable so that the raw pointer passed to evenlyMaxCount stays valid during
  // the call.
  const std::shared_ptr<const Data> data = DataService::storeData();
  auto* picker = new NumberPicker(i18n("splitBy"), 2, SplitCheckRules::evenlyMaxCount(data.get()));
  picker->setObjectName("SplitEvenlyCountPicker");
  picker->setFixedWidth(std::max(400, wi(800)));
  const QVariant number = co_await nav->showDialog(picker, DialogOptions().dismissible(true).named("NumberPicker"));
  // Tests the view before touching any member. An invalid or null result means no number was
  // chosen, and the old count stays.
  if (!self || !number.isValid() || number.isNull()) co_return;
  _params->evenlyCount = number.toLongLong();
  _build();
}

void SplitEvenlyView::_build() {
  if (QLayout* old = layout()) {
    LayoutUtils::emptyLater(old);
    delete old;
  }
  // Must run before the cards are made, because the size of the list it fills becomes the divisor
  // n below.
  _splitEvenly();
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(20), hi(16), wi(20), hi(16));
  column->setSpacing(hi(16));

  auto* top = new QHBoxLayout();
  top->addStretch();
  auto* label = new QLabel(i18n("splitBy"), this);
  label->setObjectName("SplitEvenlyLabel");
  label->setFont(KitStyle::boldFont(theme, spi(32)));
  KitStyle::inkText(label, KitStyle::Ink::text);
  top->addWidget(label);
  top->addSpacing(wi(20));
  auto* count = new QPushButton(QString::number(_params->evenlyCount), this);
  count->setObjectName("SplitEvenlyCount");
  count->setFont(KitStyle::boldFont(theme, spi(48)));
  count->setFixedSize(std::max(60, wi(160)), std::max(40, hi(100)));
  count->setCursor(Qt::PointingHandCursor);
  KitStyle::applyThemedFace(count, [](const AppTheme& t) {
    return KitStyle::FaceStyle{.background = KitStyle::ink(t, KitStyle::Ink::cardFill),
                               .text = KitStyle::ink(t, KitStyle::Ink::primaryDark),
                               .border = KitStyle::ink(t, KitStyle::Ink::primary), .radius = 8, .borderWidth = 2};
  });
  // The click handler can't wait for the dialog itself, so the task is handed to spawn with this
  // view as its context.
  connect(count, &QPushButton::clicked, this, [this] { spawn(countOnClicked(), this); });
  top->addWidget(count);
  top->addStretch();
  column->addLayout(top);

  // One receipt per check, side by side.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("SplitReceiptsView");
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::seeThroughScroll(scroll);
  auto* row = new QWidget(scroll);
  row->setObjectName("SplitReceiptsRow");
  auto* cards = new QHBoxLayout(row);
  cards->setContentsMargins(0, 0, 0, 0);
  cards->setSpacing(wi(16));
  const qint64 n = _previewOrders.size();
  const qint64 language = _evenlyLanguage();
  const int cardWidth = int(ScreenUtil::screenWidth() * 0.3);
  // The body runs only when n is at least 1, so the rules never get a zero divisor from here. The
  // subtotal depends on the order and n, not on i, so all the receipts show the same footer.
  for (qint64 i = 0; i < n; ++i) {
    const Order& order = *_previewOrders[i];
    SplitPreviewCard::Content content{.key = "SplitReceipt" + QString::number(i),
                                      .heading = i18n("pos.split.check", {{"number", QString::number(i + 1)}}),
                                      .blocks = {},
                                      .footer = MathUtils::currencyFormat(
                                          SplitCheckRules::dollars(SplitCheckRules::evenlySubtotalCents(order, n))),
                                      .paid = order.orderStatus == QLatin1String("paid"),
                                      .rowKeyPrefix = {},
                                      .amountPercent = 18};
    // Null seats are skipped. Each remaining seat becomes a block without a title, so its lines
    // follow the previous seat's directly.
    for (const OrderSeat::Ptr& seat : order.seatList)
      if (seat) content.blocks.append({QString(), SplitCheckRules::evenlyRows(*seat, n, language)});
    auto* card = new SplitPreviewCard(content, row);
    card->setMaximumWidth(cardWidth);
    // Taking the smaller value keeps the minimum from exceeding the maximum. On a screen 1920 wide
    // the maximum is 576, and a scaled 460 gives a minimum of 460; on one 600 wide the maximum is
    // 180, so the floor of 200 is cut to 180.
    card->setMinimumWidth(std::min(cardWidth, std::max(200, wi(460))));
    cards->addWidget(card);
  }
  cards->addStretch();
  scroll->setWidget(row);
  // Done after setWidget, since that call turns the fill on.
  row->setAutoFillBackground(false);  // the page shows through
  column->addWidget(scroll, 1);
}

}  // namespace landscape
