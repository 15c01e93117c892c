/*
 * Builds a horizontally scrolling row of tender buttons from the stored payment types and passes
 * the pressed button's tender name to the callback given at construction. A static step turns the
 * store data into plain entries, so filtering and ordering need no widget, and _build turns those
 * entries into buttons. _build runs once in the constructor and is also handed to ScreenWatch as
 * its callback; each run drops the old layout and reads DataService::storeData() afresh.
 */
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/widgets/payment_buttons_widget.h"

#include <QHBoxLayout>
#include <QScrollArea>

#include <algorithm>

#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/shared_widgets/stacked_button.h"

namespace landscape {

// These fixed strings go to the callback and are not what the guest or cashier reads; the button's
// label is the type's own name.
QString PaymentButtonsWidget::tenderName(qint64 typeId) {
  switch (typeId) {
    case 1: return QStringLiteral("cash");
    case 2: return QStringLiteral("voucher");
    case 3: return QStringLiteral("credit");
    case 4: return QStringLiteral("certificate");
    case 5: return QStringLiteral("gift card");
    case 6: return QStringLiteral("coupon");
    case 7: return QStringLiteral("house comp");
    case 8: return QStringLiteral("third party account");
    case 9: return QStringLiteral("membership");
    case 10: return QStringLiteral("house account");
    case 11: return QStringLiteral("citcon");
    case 12: return QStringLiteral("ebt");
    default: return QStringLiteral("cash");
  }
}

// Null data gives an empty list, so the widget can be built before there is store data and then
// shows an empty row.
QList<PaymentButtonsWidget::Entry> PaymentButtonsWidget::getPaymentButtons(const Data* data) {
  if (!data) return {};
  QList<std::shared_ptr<PaymentTypeSort>> types;
  // Null entries are dropped here because the sort below dereferences both of its arguments.
  for (const auto& type : data->paymentTypesBranch)
    if (type) types.append(type);
  // Stable, so types with the same index keep their order from paymentTypesBranch. The sort works
  // on a separate list, which leaves the store data untouched.
  std::stable_sort(types.begin(), types.end(), [](const auto& a, const auto& b) { return a->index < b->index; });
  QList<Entry> out;
  for (const auto& type : types) {
    // Just these four ids are left out. An id without a case in tenderName, such as 13, still gets
    // a button, and that button reports "cash".
    if (type->typeID == 2 || type->typeID == 4 || type->typeID == 10 || type->typeID == 12) continue;
    bool ok = false;
    // The icon's code point is read as hexadecimal text: "41" gives 0x41. Text that does not
    // parse, an empty one included, falls back to 0x30, the character "0".
    const uint point = type->unicode.trimmed().toUInt(&ok, 16);
    out.append({type->typeID, type->name, ok ? char32_t(point) : char32_t(0x30), tenderName(type->typeID)});
  }
  return out;
}

PaymentButtonsWidget::PaymentButtonsWidget(std::function<void(const QString&)> onTender, QWidget* parent)
    : QWidget(parent), _onTender(std::move(onTender)) {
  setObjectName("PaymentButtonsWidget");
  ScreenWatch::follow(this, {.holders = {DataService::providerName}}, [this] { _build(); });
  _build();
}

void PaymentButtonsWidget::_build() {
  // A QWidget holds one layout at a time, so the old one has to go before the new one is made on
  // this widget.
  if (QLayout* old = layout()) {
    LayoutUtils::emptyLater(old);
    delete old;
  }
  auto* fill = new QHBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("PaymentButtonsScroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // What is behind the row shows through; the sheet also gives the scroll bar its thin grey look.
  scroll->setStyleSheet("#PaymentButtonsScroll, #PaymentButtonsRow { background: transparent; }");
  auto* row = new QWidget(scroll);
  row->setObjectName("PaymentButtonsRow");
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(wi(12), 8, wi(12), 8);
  line->setSpacing(8);
  // Scaled with the screen but never under 60: if hi(130) came to 48, the buttons would still be
  // 60 high.
  const int height = std::max(60, hi(130));
  const std::shared_ptr<const Data> data = DataService::storeData();
  for (const Entry& entry : getPaymentButtons(data.get())) {
    // Copied because the list being looped over is a temporary, gone long before the button is
    // pressed.
    const QString tender = entry.tender;
    line->addWidget(new BrelmIconTextButton({.key = "CardPaymentButton" + QString::number(entry.typeID),
                                             .icon = entry.glyph,
                                             .onPressed = [this, tender] {
                                               if (_onTender) _onTender(tender);
                                             },
                                             .iconFontSize = 28,
                                             .text = entry.name,
                                             .textFontSize = 14,
                                             .isEnabled = true,
                                             .width = std::max(90, wi(220)),
                                             .height = height,
                                             .borderRadius = 4,
                                             .borderWidth = 0,
                                             .iconInk = KitStyle::Ink::strongText,
                                             .textInk = KitStyle::Ink::strongText,
                                             .foregroundInk = KitStyle::Ink::strongText,
                                             .backgroundInk = KitStyle::Ink::lightBand},
                                            row));
  }
  // Takes up the spare width, so a few buttons stay together at the left instead of spreading out.
  line->addStretch();
  scroll->setWidget(row);
  // Has to come after setWidget, which switches autoFillBackground on for the widget it is given.
  row->setAutoFillBackground(false);  // what is behind the row shows through
  // The row needs the button height plus its margins of 8 above and below; the other 8 are spare
  // height for the horizontal scroll bar. Buttons 60 high give a strip of 84.
  scroll->setFixedHeight(height + 24);
  fill->addWidget(scroll);
}

}  // namespace landscape
