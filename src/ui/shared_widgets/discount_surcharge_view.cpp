/*
 * Lets the user pick or type a discount or surcharge, as an amount or a percentage, and closes
 * with a `DiscountSurcharge` record. `DiscountSurchargeEntry` holds the mode, the typed value in a
 * mask and the one-tap values, and makes the records; `DiscountSurchargeView` draws them and
 * passes key presses on. Percentages are shown as whole numbers such as 15 but leave as fractions
 * such as 0.15. Staff and order come from functions registered through `setSources`, which has to
 * happen before a view is built, since the constructor asks them once.
 */
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/discount_surcharge_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "local_storage/local_storage.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_themed.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "utils/math_utils.h"

namespace {
// One object for the whole program, made on first use. Its functions may be unset, so they are
// tested before being called.
DiscountSurchargeSources& _sources() {
  static DiscountSurchargeSources sources;
  return sources;
}
DiscountSurcharge record(QString type, double rate, QString name) {
  DiscountSurcharge r;
  r.type = std::move(type);
  r.rate = rate;
  r.name = std::move(name);
  return r;
}
}  // namespace

// Cuts toward zero and does not round: 12.9 gives "12". It is meant for labels; the records keep
// the full value.
QString DiscountSurchargeEntry::wholeNumber(double value) { return QString::number(qint64(std::trunc(value))); }

QString DiscountPreset::label() const {
  const double r = rate.value_or(0);
  return name + " (" + (isPercentage() ? DiscountSurchargeEntry::wholeNumber(r) + " %" : MathUtils::currencyFormat(r)) + ")";
}

// A percentage preset of 15 named "Staff" gives the rate 0.15 and the name "Staff (15 %)". An
// amount preset keeps its rate undivided. A missing rate counts as 0 in both the record and its
// label.
DiscountSurcharge DiscountPreset::result() const {
  const double r = rate.value_or(0);
  return isPercentage() ? record("percent", r / 100.0, label()) : record("amount", r, label());
}

// Both lists are stored under the mode names "amount" and "percent", so switching the mode only
// selects another list.
DiscountSurchargeEntry::DiscountSurchargeEntry(Suggestion suggestion, QString kind) : _kind(std::move(kind)) {
  // Absent values are left out of the one-tap column.
  _suggestions["amount"] = suggestion.quickAmounts();
  _suggestions["percent"] = suggestion.quickPercentages();
}

// These names go into the record and are fixed English texts, apart from the translated dialog
// title. An unknown kind is returned unchanged.
QString DiscountSurchargeEntry::kindName(const QString& kind) {
  if (kind == "itemSurcharge") return "Item Surcharge";
  if (kind == "itemDiscount") return "Item Discount";
  if (kind == "orderSurcharge") return "Order Surcharge";
  if (kind == "orderDiscount") return "Order Discount";
  return kind;
}

// Takes whole percent: 15 gives the rate 0.15 and the name "Employee Discount (15 %)".
DiscountSurcharge DiscountSurchargeEntry::employeeDiscount(double percent) {
  return record("percent", percent / 100.0, "Employee Discount (" + wholeNumber(percent) + " %)");
}

QString DiscountSurchargeEntry::suggestionLabel(double value) const {
  return _mode == Mode::amount ? MathUtils::currencyFormat(value) : wholeNumber(value) + " %";
}

void DiscountSurchargeEntry::press(const VirtualNumberKey& key) {
  if (key.isString()) {
    // The key's text is appended to the formatted text and the mask reads the whole again, so the
    // mask alone decides how the digits are laid out.
    _mask.setText(_mask.text() + *key.text);
    // The limit is checked after the key is taken in: a percentage over 100 is replaced by the
    // cap, not refused. Amounts have no upper limit here.
    if (_mode == Mode::percent && _mask.value() > 100) _mask.setCents(10000);
    return;
  }
  // Any other action key falls through and changes nothing.
  if (key.isAction(VirtualNumberKeyAction::backspace)) {
    QString t = _mask.text();
    if (t.isEmpty()) return;
    // Percent texts end in " %": cutting three characters drops the last digit.
    t.chop(_mode == Mode::percent ? 3 : 1);
    _mask.setText(t);
  }
}

void DiscountSurchargeEntry::switchMode() {
  _mode = _mode == Mode::amount ? Mode::percent : Mode::amount;
  // A fresh mask drops what was typed, so digits entered as an amount are never read as a
  // percentage. The view has to redraw its field and one-tap values afterwards.
  _mask = _mode == Mode::amount ? MoneyMask::money() : MoneyMask::percent();
}

// The mask holds percent as shown, so 25 becomes the rate 0.25. Nothing is refused here: an
// untouched entry also produces a record, with the mask's starting value.
DiscountSurcharge DiscountSurchargeEntry::confirm() const {
  if (_mode == Mode::amount) return record("amount", _mask.value(), kindName(_kind));
  return record("percent", _mask.value() / 100.0, kindName(_kind));
}

// Reads `value` by the mode at the time of the tap: 5 is an amount of 5 in one mode and the rate
// 0.05 in the other. What was typed into the mask plays no part.
DiscountSurcharge DiscountSurchargeEntry::suggestion(double value) const {
  if (_mode == Mode::amount) return record("amount", value, kindName(_kind));
  return record("percent", value / 100.0, kindName(_kind));
}

void DiscountSurchargeView::setSources(DiscountSurchargeSources sources) { _sources() = std::move(sources); }
const DiscountSurchargeSources& DiscountSurchargeView::sources() { return _sources(); }

// Only the first entry of the permissions list is looked at. A missing staff type, a missing
// discount and one of 0 or less all give nothing, so the caller needs a single test to decide on
// the button.
std::optional<double> DiscountSurchargeView::employeeDiscountOf(const std::optional<Staff>& staff) {
  if (!staff || staff->permissionsList.isEmpty()) return std::nullopt;
  const auto& type = staff->permissionsList.first().staffType;
  if (!type || !type->employeeDiscount || *type->employeeDiscount <= 0) return std::nullopt;
  return type->employeeDiscount;
}

bool DiscountSurchargeView::isApplied(const DiscountPreset& preset, const QString& kind,
                                      const std::optional<Order>& order) {
  if (!order || !preset.rate) return false;
  // Presets hold whole percent and the order holds fractions. The comparison is exact, which fits
  // records made by `result`: 15 / 100.0 is the same division in both places.
  const double wanted = *preset.rate / 100.0;
  if (kind == "orderDiscount") {
    for (const auto& d : order->discountList)
      if (d.rate && *d.rate == wanted) return true;
    return false;
  }
  for (const auto& s : order->surchargeList)
    if (s.rate && *s.rate == wanted) return true;
  return false;
}

DiscountSurchargeView::DiscountSurchargeView(Suggestion suggestion, QList<DiscountPreset> presets, QString kind,
                                             QWidget* parent)
    : DialogCard({.key = "DiscountSurchargeDialog",
                  .titleLook = TitleLook::band,
                  .title = i18n(kind),
                  .titleHeight = 50,
                  .titleFontSize = 16,
                  .titleWeight = QFont::Bold,
                  .bandInk = KitStyle::Ink::primaryDark,
                  .radius = 4},
                 parent),
      _entry(std::move(suggestion), kind),
      _presets(std::move(presets)) {
  // `kind` was copied into `_entry`, not moved, because the preset column below still reads it.
  const AppTheme theme = ThemeScope::current();
  using KitStyle::Ink;
  const QString posMode = LocalStorage::posMode();
  const bool handpos = posMode == "handpos";
  // Both are read once while the dialog is built, so the employee button and the marking of
  // presets show the state at opening.
  const std::optional<Staff> staff = _sources().signedInStaff ? _sources().signedInStaff() : std::nullopt;
  const std::optional<Order> order = _sources().currentOrder ? _sources().currentOrder() : std::nullopt;

  // Fetched before the local `body` is declared; from that line on the name means the widget and
  // hides the card's method.
  QVBoxLayout* column = body();
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  titleLabel()->setObjectName("DiscountSurchargeTitle");

  auto* body = new QWidget(this);
  auto* bodyRow = new QHBoxLayout(body);
  bodyRow->setContentsMargins(10, 10, 10, 0);
  bodyRow->setSpacing(10);
  // The mode decides where presets appear: a column at the side for "pos", a strip above the entry
  // for "handpos", and nowhere in other modes.
  if (posMode == "pos") {
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName("DiscountSurchargePresets");
    scroll->setFixedWidth(240);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    KitStyle::frame(list, {.fill = Ink::cardFill});
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(10);
    const auto employee = employeeDiscountOf(staff);
    // The employee button is offered for discounts on the whole order only, and only when the
    // signed-in staff member has one. The lambda takes the number by value, since `employee` is
    // gone once the constructor ends.
    if (kind == "orderDiscount" && employee) {
      listColumn->addWidget(new Button({.key = "DiscountSurchargeEmployeeButton", .height = 60,
                                        .onPressed = [this, e = *employee] { _close(DiscountSurchargeEntry::employeeDiscount(e)); },
                                        .radius = 4, .elevation = 0,
                                        .text = "Employee Discount", .fontSize = 16, .fontWeight = QFont::Bold,
                                        .backgroundInk = Ink::cardFill, .borderInk = Ink::primaryDark,
                                        .textInk = Ink::primaryDark},
                                       list));
    }
    for (const DiscountPreset& preset : _presets) {
      const Ink ink = isApplied(preset, kind, order) ? Ink::primaryDark : Ink::primary;
      listColumn->addWidget(new Button({.key = "DiscountSurchargePresetButton", .height = 60,
                                        .onPressed = [this, preset] { _close(preset.result()); },
                                        .radius = 4, .elevation = 0, .text = preset.label(), .fontSize = 16,
                                        .fontWeight = QFont::Bold, .backgroundInk = Ink::primaryLight,
                                        .borderInk = ink, .textInk = ink},
                                       list));
    }
    listColumn->addStretch();
    // Set after the layout is in place, as Qt requires; the scroll area owns `list` from here.
    scroll->setWidget(list);
    bodyRow->addWidget(scroll);
  }

  auto* entryColumn = new QVBoxLayout();
  entryColumn->setSpacing(0);
  if (handpos) {
    auto* strip = new QScrollArea(body);
    strip->setObjectName("DiscountSurchargePresetStrip");
    strip->setFixedHeight(hi(80));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* row = new QWidget(strip);
    KitStyle::frame(row, {.fill = Ink::cardFill});
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(wi(10));
    for (const DiscountPreset& preset : _presets)
      rowLayout->addWidget(new Button({.key = "DiscountSurchargePresetButton",
                                       .onPressed = [this, preset] { _close(preset.result()); },
                                       .radius = 4, .elevation = 0,
                                       .text = preset.label(), .fontSize = 16, .padding = 6,
                                       .backgroundInk = Ink::cardFill, .borderInk = Ink::primaryDark,
                                       .textInk = Ink::primaryDark},
                                      row));
    // Keeps the presets at their own width on the left when they do not fill the strip.
    rowLayout->addStretch();
    strip->setWidget(row);
    entryColumn->addWidget(strip);
  }

  auto* modeRow = new QWidget(body);
  modeRow->setObjectName("DiscountSurchargeModeRow");
  modeRow->setFixedHeight(50);
  KitStyle::frame(modeRow, {.fill = Ink::cardFill, .border = Ink::primary, .radius = 4});
  auto* modeLayout = new QHBoxLayout(modeRow);
  modeLayout->setContentsMargins(1, 1, 1, 1);
  modeLayout->setSpacing(0);
  auto* modeButton = new QPushButton(modeRow);
  modeButton->setObjectName("DiscountSurchargeModeSwitch");
  // A tap on the switch leaves the keyboard focus where it is.
  modeButton->setFocusPolicy(Qt::NoFocus);
  modeButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  KitStyle::applyThemedFace(modeButton, [](const AppTheme& now) -> KitStyle::FaceStyle {
    return {.background = KitStyle::ink(now, Ink::primary), .text = KitStyle::ink(now, Ink::onPrimary), .radius = 3};
  });
  auto* modeInner = new QHBoxLayout(modeButton);
  modeInner->setContentsMargins(8, 0, 8, 0);
  _modeLabel = new QLabel(modeButton);
  _modeLabel->setObjectName("DiscountSurchargeModeLabel");
  _modeLabel->setFont(KitStyle::font(theme, 20));
  KitStyle::inkText(_modeLabel, Ink::onPrimary);
  // The label lies on top of the button; letting mouse events pass makes a tap on the text count
  // as a tap on the button. The arrow needs the same.
  _modeLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* arrow = new QLabel(modeButton);
  KitStyle::glyphLabel(arrow, AppIcons::arrowDropDown, 24, Ink::onPrimary);
  arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  modeInner->addStretch();
  modeInner->addWidget(_modeLabel);
  modeInner->addWidget(arrow);
  modeInner->addStretch();
  // The entry has to change its mode first, because the redraw reads mode, text and values from
  // it.
  connect(modeButton, &QPushButton::clicked, this, [this] {
    _entry.switchMode();
    _rebuildModeParts();
  });
  _field = new QLineEdit(modeRow);
  _field->setObjectName("DiscountSurchargeEntry");
  _field->setFont(KitStyle::font(theme, 20));
  // The field only displays the mask's text. Input comes from the key pad through `_press`, so no
  // text can get round the mask.
  KitStyle::readOnlyField(_field, {.borderWidth = 0, .radius = 0, .text = KitStyle::Ink::primaryDark});
  _field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  // Both halves ignore their own size hints and have the same stretch, so a long mode name does
  // not push the field aside.
  modeLayout->addWidget(modeButton, 1);
  modeLayout->addWidget(_field, 1);
  entryColumn->addWidget(modeRow);
  entryColumn->addSpacing(5);

  auto* padRow = new QHBoxLayout();
  padRow->setSpacing(8);
  _suggestionColumn = new QWidget(body);
  _suggestionColumn->setObjectName("DiscountSurchargeSuggestions");
  _suggestionColumn->setFixedWidth(90);
  // Room for all five one-tap values, whichever mode is shown.
  _suggestionColumn->setMinimumHeight(4 + 5 * 50 + 4 * 7);
  // The margin of 4 and the spacing of 7 are also part of the minimum height above: 4 + 5 * 50 + 4
  // * 7 = 282. Changing one means changing the other.
  _suggestionLayout = new QVBoxLayout(_suggestionColumn);
  _suggestionLayout->setContentsMargins(0, 4, 0, 0);
  _suggestionLayout->setSpacing(7);
  padRow->addWidget(_suggestionColumn, 0, Qt::AlignTop);
  const int key = handpos ? 58 : 75;
  padRow->addWidget(new NumberKeyboard([this](const VirtualNumberKey& k) { _press(k); },
                                       {.keyHeight = key, .keyWidth = key, .iconSize = 20, .fontSize = 20, .margin = 4,
                                        .textInk = Ink::primary, .backgroundInk = Ink::primaryLight},
                                       body),
                    1, Qt::AlignTop);
  entryColumn->addLayout(padRow, 1);
  // The entry column has to be in the row by now, because the height set next is measured from the
  // body's minimum size.
  bodyRow->addLayout(entryColumn, 1);
  // 400 high (350 on the hand-held), unless the keys and suggestions need more:
  // a shorter body would lay them over each other.
  body->setFixedHeight(std::max(handpos ? 350 : 400, body->minimumSizeHint().height()));
  column->addWidget(body);
  column->addSpacing(20);
  column->addWidget(new Button({.key = "DiscountSurchargeConfirm", .height = 60, .width = 250,
                                .onPressed = [this] { _close(_entry.confirm()); }, .radius = 4, .noBorder = true,
                                .text = i18n("confirm"), .fontSize = 20},
                               this),
                    0, Qt::AlignHCenter);
  column->addSpacing(16);
  // Runs last, as it needs the label, the field and the suggestion layout made above.
  _rebuildModeParts();
}

// Brings label, field and one-tap buttons in line with the entry's mode. It is called by the
// constructor and the mode switch, never by a suggestion button, so the old buttons can be deleted
// at once without removing one in the middle of its own click.
void DiscountSurchargeView::_rebuildModeParts() {
  _modeLabel->setText(i18n(_entry.modeKey()));
  _field->setText(_entry.text());
  while (QLayoutItem* item = _suggestionLayout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  int index = 0;
  for (double value : _entry.suggestions()) {
    // The running number gives each button its own key, starting at 0 on every redraw. `value` is
    // captured by copy because the loop variable does not outlive its turn.
    _suggestionLayout->addWidget(new Button({.key = "DiscountSurchargeSuggestion_" + QString::number(index++),
                                             .height = 50, .onPressed = [this, value] { _close(_entry.suggestion(value)); },
                                             .radius = 4, .noBorder = true, .elevation = 0,
                                             .text = _entry.suggestionLabel(value), .fontSize = 16},
                                            _suggestionColumn));
  }
  _suggestionLayout->addStretch();
}

// The field is refilled from the mask after every key, including one that was capped or ignored.
void DiscountSurchargeView::_press(const VirtualNumberKey& key) {
  _entry.press(key);
  _field->setText(_entry.text());
}

// Presets, the employee button, one-tap values and confirm all finish here, so every answer has
// the same type. It travels inside a QVariant, and the receiver has to take it out as a
// `DiscountSurcharge`.
void DiscountSurchargeView::_close(const DiscountSurcharge& result) { closeDialog(this, QVariant::fromValue(result)); }
