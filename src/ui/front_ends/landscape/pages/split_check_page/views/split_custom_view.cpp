/*
 * Lets the cashier build a custom split: total, remainder, entry and keypad on the left, one card
 * per check on the right. Keypad presses change the text held by _entry, whose signal copies it
 * into the read-only field. The two buttons and the cards' delete texts change _amounts; each
 * successful change is then published to the shared _params and the layout is rebuilt from the new
 * state. Since _amounts and _entry live outside the layout, a rebuild started by ScreenWatch keeps
 * both the checks and a half-typed amount.
 */
#include "ui/front_ends/landscape/pages/split_check_page/views/split_custom_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/landscape/pages/split_check_page/views/split_tap_target.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/money_text_controller.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// The card's delete text, which runs its action on a tap.
class CustomCardDelete : public SplitTapTarget<QLabel> {
 public:
  CustomCardDelete(const QString& text, std::function<void()> onTap, QWidget* parent)
      : SplitTapTarget<QLabel>(std::move(onTap), text, parent) {
    setObjectName("SplitCustomOrderCardDelete");
    setCursor(Qt::PointingHandCursor);
  }
};

QLabel* _customLabel(const QString& key, const QString& text, const QFont& font, KitStyle::Ink ink, Qt::Alignment align,
                     QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(font);
  label->setAlignment(align);
  KitStyle::inkText(label, ink);
  return label;
}

}  // namespace

SplitCustomOrderCard::SplitCustomOrderCard(int number, double amount, std::function<void()> onDelete, QWidget* parent)
    : QFrame(parent) {
  // The object name counts from 0, like the positions in _amounts, while the title counts from 1:
  // "Check #1" is SplitCustomOrderCard0.
  const QString key = "SplitCustomOrderCard" + QString::number(number - 1);
  setObjectName(key);
  setAttribute(Qt::WA_StyledBackground);
  const AppTheme theme = ThemeScope::current();
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primary, .radius = 6});
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(14), hi(10), wi(14), hi(14));
  auto* header = new QHBoxLayout();
  header->addWidget(_customLabel("SplitCustomOrderCardTitle", "Check #" + QString::number(number),
                                 KitStyle::boldFont(theme, spi(26)), KitStyle::Ink::primaryDark,
                                 Qt::AlignLeft | Qt::AlignVCenter, this),
                    1);
  auto* remove = new CustomCardDelete(i18n("delete"), std::move(onDelete), this);
  remove->setFont(KitStyle::boldFont(theme, spi(24)));
  KitStyle::inkText(remove, KitStyle::Ink::primary);
  header->addWidget(remove);
  column->addLayout(header);
  column->addWidget(_customLabel("SplitCustomOrderCardAmount", MathUtils::currencyFormat(amount),
                                 KitStyle::boldFont(theme, spi(44)), KitStyle::Ink::text, Qt::AlignCenter, this),
                    1);
  // The lower bound keeps the card at least 90 pixels high when the scaled height would be
  // smaller.
  setFixedHeight(std::max(90, hi(200)));
}

SplitCustomView::SplitCustomView(std::shared_ptr<SplitCheckParams> params, QWidget* parent)
    : QWidget(parent), _params(std::move(params)) {
  setObjectName("SplitCustomView");
  Order::Ptr order;
  try {
    order = TakingOrder::read()->state();
  } catch (const std::exception&) {
  }
  // The total is read once, here. If reading the order throws or gives none, it is 0, and every
  // positive entry is then refused as exceeding the remainder.
  _amounts = SplitCustomAmounts(order ? SplitCheckRules::cents(order->totalAmount) : 0);
  _entry = new MoneyTextController(MoneyMask::money(), this);
  connect(_entry, &MoneyTextController::changed, this, [this] {
    // _field is null before the first build and for part of each rebuild, so the text is copied
    // only when a field exists; a new field takes its text from _entry itself.
    if (_field) _field->setText(_entry->text());
  });
  ScreenWatch::follow(this, {}, [this] { _build(); });
  // The first build comes last because it reads both _amounts and _entry.
  _build();
}

// Replaces the whole list in the shared parameters. It has to follow every change to _amounts, or
// the page would confirm amounts that differ from the cards. A typed amount that was not added is
// not part of it.
void SplitCustomView::_publish() { _params->customAmounts = _amounts.amounts(); }

void SplitCustomView::onNumberClick(const QString& key) {
  // An amount whose whole part would reach 13 digits is refused by the mask; the entry keeps
  // what it had.
  _entry->setText(_entry->text() + key);
}

void SplitCustomView::onDeleteClick() {
  const QString text = _entry->text();
  // The shortened text goes back through the controller, not straight into the field, so the
  // entry's value and the text on screen stay together.
  if (!text.isEmpty()) _entry->setText(text.left(text.size() - 1));
}

void SplitCustomView::addOnClicked() {
  switch (_amounts.add(_entry->cents())) {
    case SplitCustomAmounts::AddResult::exceedsRemaining:
      // The entry is left as typed, so the cashier can correct it after the alert. The two cases
      // below return without a message.
      spawn(InfoAlert::show(this, i18n("pos.split.exceeds")), this);
      return;
    case SplitCustomAmounts::AddResult::nothingRemaining:
    case SplitCustomAmounts::AddResult::zero:
      return;
    case SplitCustomAmounts::AddResult::added:
      break;
  }
  _publish();
  // Cleared before the rebuild, because the new field starts with whatever text _entry holds.
  _entry->clear();
  _build();
}

void SplitCustomView::amountRemainingOnClicked() {
  // With a total of 45.90 and two checks of 15.30, this adds a third of 15.30 and leaves 0;
  // another press then does nothing. On success, an amount still being typed is dropped by the
  // clear below.
  if (!_amounts.takeRemainder()) return;
  _publish();
  _entry->clear();
  _build();
}

void SplitCustomView::deleteOnClicked(qsizetype position) {
  // Later checks move down one position, so their cards need new numbers and new delete positions,
  // which the rebuild gives them. The typed entry is kept.
  _amounts.remove(position);
  _publish();
  _build();
}

void SplitCustomView::_build() {
  // A widget takes no second layout while it has one, so the old one must be gone before the new
  // row is created. The press that led here may come from a button or card in that old layout, so
  // its widgets must not be destroyed in the middle of their own handler.
  if (QLayout* old = layout()) {
    LayoutUtils::emptyLater(old);
    delete old;
  }
  // The old field is on its way out; clearing the pointer keeps the entry's signal from writing to
  // it.
  _field = nullptr;
  const AppTheme theme = ThemeScope::current();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(wi(20), hi(16), wi(20), hi(16));
  row->setSpacing(wi(24));

  auto* left = new QWidget(this);
  left->setObjectName("SplitCustomLeft");
  left->setFixedWidth(std::max(280, wi(620)));
  auto* column = new QVBoxLayout(left);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(12));
  column->addWidget(_customLabel("SplitCustomTotal",
                                 i18n("total") + ": " + MathUtils::currencyFormat(SplitCheckRules::dollars(_amounts.totalCents())),
                                 KitStyle::boldFont(theme, spi(30)), KitStyle::Ink::text, Qt::AlignLeft | Qt::AlignVCenter,
                                 left));
  column->addWidget(_customLabel("SplitCustomRemainingLabel", i18n("amountRemaining"), KitStyle::font(theme, spi(26)),
                                 KitStyle::Ink::secondaryText, Qt::AlignLeft | Qt::AlignVCenter, left));
  column->addWidget(_customLabel("SplitCustomRemaining",
                                 MathUtils::currencyFormat(SplitCheckRules::dollars(_amounts.remainingCents())),
                                 KitStyle::boldFont(theme, spi(56)), KitStyle::Ink::primaryDark,
                                 Qt::AlignLeft | Qt::AlignVCenter, left));
  _field = new QLineEdit(left);
  _field->setObjectName("SplitCustomEntry");
  _field->setFont(KitStyle::boldFont(theme, spi(40)));
  KitStyle::readOnlyField(_field, {.borderWidth = 1, .radius = 4, .text = KitStyle::Ink::primaryDark});
  _field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  _field->setFixedHeight(std::max(36, hi(90)));
  // The signal reports changes only, so a rebuild in the middle of an entry has to copy the
  // current text by hand.
  _field->setText(_entry->text());
  column->addWidget(_field);
  column->addWidget(new Keypad([this] { onDeleteClick(); }, [this](const QString& key) { onNumberClick(key); },
                               {.childAspectRatio = 2, .spacing = std::max(4, wi(10))}, left));
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(wi(12));
  const int buttonHeight = std::max(40, hi(100));
  buttons->addWidget(new Button({.key = "remainderButton", .height = buttonHeight,
                                 .onPressed = [this] { amountRemainingOnClicked(); }, .radius = 6, .noBorder = true,
                                 .text = QStringLiteral("Remainder"), .fontSize = spi(32), .fontWeight = QFont::Bold,
                                 .backgroundInk = KitStyle::Ink::primary},
                                left),
                     2);
  auto* mark = new IconLabel(AppIcons::check, std::max(20, spi(48)), KitStyle::ink(KitStyle::Ink::onPrimary));
  // The icon lies on top of the button and would otherwise take the press meant for it.
  mark->setAttribute(Qt::WA_TransparentForMouseEvents);
  mark->setAlignment(Qt::AlignCenter);
  buttons->addWidget(new Button({.key = "checkButton", .height = buttonHeight, .child = mark,
                                 .onPressed = [this] { addOnClicked(); }, .radius = 6, .noBorder = true,
                                 .backgroundInk = KitStyle::Ink::primaryDark},
                                left),
                     1);
  column->addLayout(buttons);
  column->addStretch();
  row->addWidget(left);
  // The left column has a fixed width, so the cards take all the width that remains.
  row->addWidget(_splitOrders(), 1);
}

QWidget* SplitCustomView::_splitOrders() {
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("SplitCustomOrders");
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::seeThroughScroll(scroll);
  auto* grid = new QWidget(scroll);
  grid->setObjectName("SplitCustomOrdersGrid");
  auto* cells = new QGridLayout(grid);
  cells->setContentsMargins(0, 0, 0, 0);
  cells->setSpacing(wi(16));
  const QList<qint64>& checks = _amounts.checks();
  // Cards fill rows of three: index 4 is "Check #5" in row 1, column 1. Each delete action holds
  // its index by value, which stays right because every change to the checks rebuilds all cards.
  for (qsizetype i = 0; i < checks.size(); ++i)
    cells->addWidget(new SplitCustomOrderCard(int(i + 1), SplitCheckRules::dollars(checks[i]), [this, i] { deleteOnClicked(i); },
                                              grid),
                     int(i / 3), int(i % 3), Qt::AlignTop);
  // All three columns stretch equally, so one or two cards keep a third of the width instead of
  // spreading out.
  for (int c = 0; c < 3; ++c) cells->setColumnStretch(c, 1);
  // The first row after the cards takes the spare height and keeps them at the top. The division
  // rounds up: 4 checks fill rows 0 and 1, and (4 + 2) / 3 = 2 is the empty row; with no checks it
  // is row 0.
  cells->setRowStretch(int((checks.size() + 2) / 3), 1);
  scroll->setWidget(grid);
  grid->setAutoFillBackground(false);  // the page shows through
  return scroll;
}

}  // namespace landscape
