/*
 * Builds and paints the foot of the order preview: the totals, twelve buttons in four rows, and
 * the short notice shown after a send. The bar walks previewActions() once, takes a button's
 * label, icon, size and enabled state from its action, and passes taps to the callback it was
 * given. The enum's order ties the parts together, because the key table and the button list are
 * both read by the action's number. Enabled states are worked out in the constructor, so a changed
 * order, lock or party needs a new bar.
 */
#include "ui/front_ends/handheld/pages/order_preview_page/order_preview_page_bottom.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/front_ends/handheld/widgets/payment_info_details/payment_info_details.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace handpos {

namespace {

constexpr int kPreviewBarRowGap = 6;
constexpr int kPreviewButtonRadius = 12;

// The statuses that end work on an order. isDisabled greys out every action for them except
// clearTable, which follows its own rule.
bool _previewClosed(const Order& order) {
  return order.orderStatus == QLatin1String("combined") || order.orderStatus == QLatin1String("paid") ||
         order.orderStatus == QLatin1String("void");
}

// The four actions of the two wide rows have an icon; the 0 of the others makes paintEvent draw
// the label alone.
char32_t _previewIcon(PreviewAction action) {
  switch (action) {
    case PreviewAction::load: return 0xF308;
    case PreviewAction::send: return 0xF35C;
    case PreviewAction::check: return 0xF2D5;
    case PreviewAction::pay: return 0xF2C4;
    default: return 0;
  }
}

}  // namespace

const QList<PreviewAction>& previewActions() {
  // The place in this list decides the size of the button: the first four fill the wide rows, the
  // other eight the narrow ones. It must match the enum's order, since button() finds a button by
  // the action's number.
  static const QList<PreviewAction> all{
      PreviewAction::load,       PreviewAction::send,       PreviewAction::check,       PreviewAction::pay,
      PreviewAction::discount,   PreviewAction::tip,        PreviewAction::split,       PreviewAction::combine,
      PreviewAction::shareTable, PreviewAction::clearTable, PreviewAction::switchTable, PreviewAction::changeServer};
  return all;
}

QString previewActionKey(PreviewAction action) {
  static const char* keys[] = {"load",     "send",       "check",      "pay",         "discount",    "tip",
                               "split",    "combine",    "shareTable", "clearTable",  "switchTable", "changeServer"};
  // The enum value is the index and there is no range check, so a new action needs its key at the
  // same place in the table.
  return QString::fromLatin1(keys[int(action)]);
}

// --- the button ---

OrderPreviewPageBottomButton::OrderPreviewPageBottomButton(QString label, char32_t icon, int fontSize, int iconSize,
                                                           QWidget* parent)
    : QAbstractButton(parent), _label(std::move(label)), _icon(icon), _fontSize(fontSize), _iconSize(iconSize) {
  setCursor(Qt::PointingHandCursor);
  setText(_label);
  // The colours are read from the theme on each paint, so a repaint is enough to follow a new
  // theme.
  ScreenWatch::onTheme(this, [this] { update(); });
}

void OrderPreviewPageBottomButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const AppTheme& theme = ThemeScope::current();
  const bool on = isEnabled();
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), ri(kPreviewButtonRadius), ri(kPreviewButtonRadius));
  p.fillPath(path, KitStyle::ink(theme, on ? KitStyle::Ink::cardFill : KitStyle::Ink::disabledFill));
  QColor ink = KitStyle::ink(theme, KitStyle::Ink::primaryDark);
  // The faded ink serves both the label and the glyph, so they dim together.
  ink.setAlphaF(on ? 1.0 : 0.3);
  const QFont font = KitStyle::font(theme, std::max(8, spi(_fontSize)), QFont::Medium);
  const QFontMetrics metrics(font);
  p.setFont(font);
  p.setPen(ink);
  if (!_icon) {
    p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignCenter, metrics.elidedText(_label, Qt::ElideRight, width() - 4));
    return;
  }
  const int icon = std::max(8, spi(_iconSize));
  const int total = icon + 2 + metrics.height();
  // Centres icon, gap and label as one block: in a height of 46, an icon of 17 and a text height
  // of 17 make 36 with the gap of 2, so the block starts at 5.
  const int top = (height() - total) / 2;
  const QPixmap glyph = IconProvider::instance().glyph(_icon, icon, ink, devicePixelRatioF());
  p.drawPixmap(QRect((width() - icon) / 2, top, icon, icon), glyph);
  p.drawText(QRect(2, top + icon + 2, width() - 4, metrics.height()), Qt::AlignCenter,
             metrics.elidedText(_label, Qt::ElideRight, width() - 4));
}

// --- the bar ---

bool OrderPreviewPageBottom::isPartyPaid(const std::optional<Party>& party) {
  if (!party) return false;
  // A party with an empty order list passes as paid, since all_of is true for an empty range.
  return std::all_of(party->orders.begin(), party->orders.end(),
                     [](const PartyOrder& o) { return o.orderStatus == QStringLiteral("paid"); });
}

bool OrderPreviewPageBottom::isDisabled(PreviewAction action, const Order& order, bool isSubscribed,
                                        const std::optional<Party>& party) {
  // The common rule: without the lock, or on a closed order, an action is greyed out. The cases
  // below add to it or replace it.
  const bool standard = !isSubscribed || _previewClosed(order);
  const bool hasParty = party.has_value();
  switch (action) {
    // Splitting also needs an order without payments whose items have all been sent.
    case PreviewAction::split: return standard || !order.paymentList.isEmpty() || !order.areItemsSent();
    case PreviewAction::combine:
    case PreviewAction::switchTable: return standard || !hasParty;
    // Sharing a table does not ask for the lock; an order that is still open is enough.
    case PreviewAction::shareTable: return _previewClosed(order);
    // This case cannot build on `standard`: a paid order counts as closed there, so the button
    // would be grey just when the table may be cleared.
    case PreviewAction::clearTable: return !isSubscribed || !hasParty || !isPartyPaid(party);
    default: return standard;
  }
}

OrderPreviewPageBottom::OrderPreviewPageBottom(Order::Ptr order, bool isSubscribed, std::optional<Party> party,
                                               std::function<void(PreviewAction)> onAction, QWidget* parent)
    : QWidget(parent) {
  setObjectName("OrderPreviewPageBottom");
  KitStyle::fill(this, KitStyle::Ink::primary);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(10), hi(10), wi(10), hi(10));
  column->setSpacing(hi(kPreviewBarRowGap));

  // The totals of the order on screen: discount, service fee, subtotal, surcharge, tax, tip,
  // the balance while one is due, and the total.
  auto* totals = new PaymentInfoDetails(order ? std::optional<Order>(*order) : std::nullopt, 1.0, this);
  totals->setObjectName("OrderPreviewTotals");
  column->addWidget(totals);

  const int screenWidth = int(ScreenUtil::screenWidth());
  // The widths leave the bar's margins and gaps, in the same scaled units.
  const int wideWidth = std::max(40, (screenWidth - wi(30)) / 2);
  // Two margins of 10 and three gaps of 8 make the 44, as two margins and one gap of 10 make the
  // 30 above. At a scale of 1 and a width of 360 the buttons are 165 and 79 wide.
  const int narrowWidth = std::max(30, (screenWidth - wi(44)) / 4);
  int index = 0;
  // `index` runs on across the rows: two rows of two and two rows of four use up the twelve
  // actions.
  for (int row = 0; row < 4; ++row) {
    auto* line = new QHBoxLayout;
    line->setSpacing(wi(row < 2 ? 10 : 8));
    const int perRow = row < 2 ? 2 : 4;
    for (int k = 0; k < perRow; ++k, ++index) {
      const PreviewAction action = previewActions()[index];
      const bool wide = row < 2;
      const int fontSize = wide ? 14 : (action == PreviewAction::changeServer ? 11 : 13);
      auto* button = new OrderPreviewPageBottomButton(i18n(previewActionKey(action)), _previewIcon(action), fontSize, 17, this);
      button->setObjectName(QStringLiteral("OrderPreviewBottom_") + previewActionKey(action));
      button->setFixedSize(wide ? wideWidth : narrowWidth, hi(wide ? 46 : 38));
      // The null test comes first because isDisabled takes the order by reference. Without an
      // order the whole bar is grey.
      button->setEnabled(order && !isDisabled(action, *order, isSubscribed, party));
      if (onAction) connect(button, &QAbstractButton::clicked, this, [onAction, action] { onAction(action); });
      _buttons.append(button);
      line->addWidget(button);
    }
    column->addLayout(line);
  }
}

OrderPreviewPageBottomButton* OrderPreviewPageBottom::button(PreviewAction action) const {
  // Works because the constructor appends the buttons in enum order; a number outside the list
  // gives null.
  const int i = int(action);
  return i >= 0 && i < _buttons.size() ? _buttons[i] : nullptr;
}

// --- the sent dialog ---

OrderSentDialog::OrderSentDialog(QString orderNumber, QWidget* parent)
    : DialogCard({.key = QStringLiteral("OrderSentDialog"),
                  .titleLook = TitleLook::band,
                  .title = i18n("orderSent"),
                  .titleHeight = hi(ThemeScope::metrics().dialogTitleHeight * 0.6),
                  .titleFontSize = spi(ThemeScope::metrics().dialogTitleFontSize * 0.6),
                  .radius = 4,
                  .width = int(ScreenUtil::screenWidth() * 0.8),
                  .padding = QMargins(wi(16), hi(20), wi(16), hi(24)),
                  .spacing = hi(10)},
                 parent) {
  const AppTheme& theme = ThemeScope::current();
  auto* caption = new QLabel(i18n("orderNumSent"), this);
  caption->setAlignment(Qt::AlignCenter);
  caption->setFont(KitStyle::font(theme, spi(16)));
  KitStyle::inkText(caption, KitStyle::Ink::text);
  body()->addWidget(caption);
  auto* number = new QLabel(orderNumber, this);
  number->setObjectName("OrderSentDialogNumber");
  number->setAlignment(Qt::AlignCenter);
  number->setFont(KitStyle::boldFont(theme, spi(40)));
  KitStyle::inkText(number, KitStyle::Ink::primary);
  body()->addWidget(number);
}

void OrderSentDialog::showEvent(QShowEvent* event) {
  DialogCard::showEvent(event);
  // A dialog can be hidden and shown again. The flag keeps a later show from starting a second
  // timer, so the second is counted from the first one.
  if (_timed) return;
  _timed = true;
  _timer = Clock::instance().singleShot(kShownMs, this, [this] { closeDialog(this); });
}

}  // namespace handpos
