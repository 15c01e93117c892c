/*
 * Builds the hand-held amount pop-up and its discount, surcharge and tip variants. The base class
 * keeps one number and one mode, amount or percent; pad keys, presets, quick values and the mode
 * button change that pair and then refresh the labels that mirror it. The variants hold no state
 * of their own: they fill an Options value with lists, a starting point and a confirm function,
 * and the base constructor builds the widgets from it. Confirm turns mode and value into the
 * dialog's result, while a tip suggestion closes the dialog directly. Store data and the order on
 * screen may be absent, and the variants then fall back to empty lists or zero.
 */
#include "ui/front_ends/handheld/dialogs/amount_popup/handpos_amount_popup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "extensions/double_extension.h"
#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/handheld/dialogs/number_pad/handpos_number_pad.h"
#include "ui/front_ends/handheld/widgets/handpos_units.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace handpos {

namespace {


// A plain decimal with at least one decimal: 10 gives "10.0", 12.5 gives "12.5".
QString _popupDecimal(double value) {
  // Six fixed decimals guarantee a point in the text of a finite number, so the chopping below
  // stops there and cannot eat zeros of the whole part: 100 goes from "100.000000" to "100." and
  // ends as "100.0".
  QString text = QString::number(value, 'f', 6);
  while (text.endsWith('0')) text.chop(1);
  if (text.endsWith('.')) text += '0';
  return text;
}

// An outlined chip of the pop-up: bold text on the card colour, the primary colour's outline.
QPushButton* _popupChip(const QString& key, const QString& text, int width, int height, QWidget* parent) {
  auto* chip = new QPushButton(text, parent);
  chip->setObjectName(key);
  chip->setFocusPolicy(Qt::NoFocus);
  // A width of 0 leaves the chip as wide as its text needs, which the preset strip uses; the other
  // chips pass a fixed width.
  if (width > 0) chip->setFixedWidth(width);
  chip->setFixedHeight(height);
  chip->setFont(KitStyle::boldFont(ThemeScope::current(), pt(11)));
  KitStyle::applyThemedFace(chip, [](const AppTheme& theme) -> KitStyle::FaceStyle {
    return {.background = KitStyle::ink(theme, KitStyle::Ink::cardFill),
            .text = KitStyle::ink(theme, KitStyle::Ink::primary),
            .border = KitStyle::ink(theme, KitStyle::Ink::primary),
            .radius = 8,
            .padding = 4};
  });
  return chip;
}

// May be null, so callers test the result before reading a setting from it.
std::shared_ptr<const Data> _popupData() { return DataService::storeData(); }

// Carries a setting's rate over unscaled. A percentage is in whole percents here, so 10 means 10
// %, the same scale as the pop-up's value; the division by 100 happens at confirm.
template <class Setting>
QList<HandposAmountPopup::Preset> _popupPresets(const QList<Setting>& settings) {
  QList<HandposAmountPopup::Preset> out;
  for (const Setting& s : settings)
    out.append({.name = s.name.value_or(QString()), .rate = s.rate.value_or(0), .percent = s.isPercentage()});
  return out;
}

}  // namespace

QList<double> suggestionValues(const std::optional<Suggestion>& s, bool amountMode) {
  QList<double> out;
  if (!s) return out;
  // Absent entries are skipped and the rest close up in order: with amt1 = 2 and amt3 = 5 alone,
  // the result is {2, 5}. An entry that is present but 0 is kept.
  const std::optional<double> values[] = {amountMode ? s->amt1 : s->perc1, amountMode ? s->amt2 : s->perc2,
                                          amountMode ? s->amt3 : s->perc3, amountMode ? s->amt4 : s->perc4,
                                          amountMode ? s->amt5 : s->perc5};
  for (const std::optional<double>& v : values)
    if (v) out.append(*v);
  return out;
}

// The initialisation order matters. The base card reads key and title from options before it is
// moved into _o, and _amountMode and _value then read from _o, so _o must stay declared ahead of
// them in the class.
HandposAmountPopup::HandposAmountPopup(Options options, QWidget* parent)
    : DialogCard({.key = options.key,
                  .titleLook = TitleLook::band,
                  .title = options.title,
                  .titleHeight = ph(44),
                  .titleFontSize = pt(16),
                  .titleWeight = 700,
                  .radius = pr(8),
                  .width = pw(kPhoneWidth - 72),
                  .padding = QMargins(pw(8), ph(8), pw(8), ph(8)),
                  .spacing = ph(8)},
                 parent),
      _o(std::move(options)), _amountMode(_o.amountMode), _value(_o.value) {
  const AppTheme theme = ThemeScope::current();
  QVBoxLayout* column = body();

  if (!_o.presets.isEmpty()) {
    auto* area = new QScrollArea(this);
    area->setObjectName("NumberInputPopupPresets");
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFixedHeight(ph(40));
    auto* strip = new QWidget(area);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(pw(6));
    for (int i = 0; i < _o.presets.size(); ++i) {
      const Preset preset = _o.presets[i];
      QPushButton* chip = _popupChip(QString("NumberInputPopupPreset%1").arg(i), presetLabel(preset), 0, ph(32), strip);
      // Does not go through setAmountMode, because the preset brings its own value with its mode.
      // The quick values are rebuilt just when the mode really changes. In amount mode, tapping a
      // 10 % preset switches to percent, refills the quick column and sets the value to 10.
      connect(chip, &QPushButton::clicked, this, [this, preset] {
        const bool amount = !preset.percent;
        if (amount != _amountMode) {
          _amountMode = amount;
          _fillQuickValues();
        }
        _value = preset.rate;
        _refresh();
      });
      row->addWidget(chip);
    }
    // The trailing stretch keeps a few chips packed at the left instead of spreading them over the
    // strip.
    row->addStretch();
    area->setWidget(strip);
    KitStyle::clearScroll(area);
    column->addWidget(area);
  }

  auto* modeRow = new QHBoxLayout();
  modeRow->setSpacing(pw(8));
  _mode = _popupChip("NumberInputPopupMode", QString(), pw(100), ph(38), this);
  // Unlike a preset, this toggle starts the entry again from zero.
  connect(_mode, &QPushButton::clicked, this, [this] { setAmountMode(!_amountMode); });
  modeRow->addWidget(_mode);
  _valueLabel = new QLabel(this);
  _valueLabel->setObjectName("NumberInputPopupValue");
  _valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  _valueLabel->setFont(KitStyle::boldFont(theme, pt(18)));
  _valueLabel->setFixedHeight(ph(38));
  KitStyle::inkText(_valueLabel, KitStyle::Ink::primaryDark);
  modeRow->addWidget(_valueLabel, 1);
  column->addLayout(modeRow);

  auto* padRow = new QHBoxLayout();
  padRow->setSpacing(pw(8));
  const int padHeight = ph(180);
  if (!_o.tips.isEmpty()) {
    auto* area = new QScrollArea(this);
    area->setObjectName("NumberInputPopupTips");
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFixedSize(pw(70), padHeight);
    auto* list = new QWidget(area);
    auto* tips = new QVBoxLayout(list);
    tips->setContentsMargins(0, 0, 0, 0);
    tips->setSpacing(ph(4));
    for (int i = 0; i < _o.tips.size(); ++i) {
      const TipSelection tip = _o.tips[i];
      QString text = MathUtils::currencyFormat(tip.tip);
      // A suggestion with a percentage gets two lines: 15 with a tip of 3 reads "15.0 %" above the
      // money text.
      if (tip.percentage) text = _popupDecimal(*tip.percentage) + " %\n" + text;
      QPushButton* chip = _popupChip(QString("NumberInputPopupTip%1").arg(i), text, pw(62), ph(42), list);
      // Closes at once with the money amount, bypassing confirm and whatever was typed. The result
      // is a double, the same type the tip variant's confirm gives, so show reads both alike.
      connect(chip, &QPushButton::clicked, this, [this, amount = tip.tip] { closeDialog(this, QVariant(amount)); });
      tips->addWidget(chip);
    }
    tips->addStretch();
    area->setWidget(list);
    KitStyle::clearScroll(area);
    padRow->addWidget(area);
  }
  // Without the callback _quickColumn stays null, which _fillQuickValues takes as having nothing
  // to do.
  if (_o.quickValues) {
    auto* area = new QScrollArea(this);
    area->setObjectName("NumberInputPopupQuickValues");
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFixedSize(pw(70), padHeight);
    auto* list = new QWidget(area);
    _quickColumn = new QVBoxLayout(list);
    _quickColumn->setContentsMargins(0, 0, 0, 0);
    _quickColumn->setSpacing(ph(4));
    // This stretch stays the last item of the column; the chips are inserted in front of it.
    _quickColumn->addStretch();
    area->setWidget(list);
    KitStyle::clearScroll(area);
    padRow->addWidget(area);
  }
  HandposNumberPadButton::Look look{.textSize = pt(18),
                                    .iconSize = pt(18),
                                    .fill = KitStyle::Ink::primary,
                                    .text = KitStyle::Ink::primary,
                                    .fillOpacity = 0.3,
                                    .backspaceFill = KitStyle::Ink::secondaryText,
                                    .backspaceIcon = KitStyle::Ink::secondaryText,
                                    .backspaceFillOpacity = 0.4};
  // The pad's width leaves room for one side column: the card is kPhoneWidth - 72 wide, and taking
  // off 16 of padding, 70 for the column and 8 of spacing gives kPhoneWidth - 166. A variant that
  // gives both tips and quick values, or changes those widths, needs a new sum.
  padRow->addWidget(new HandposNumberPad({.key = "NumberInputPopupPad",
                                          .onKey = [this](const VirtualNumberKey& key) { pressKey(key); },
                                          .height = padHeight,
                                          .width = pw(kPhoneWidth - 166),
                                          .gap = pw(4),
                                          .look = look},
                                         this));
  column->addLayout(padRow);

  column->addWidget(new Button({.key = "NumberInputPopupConfirm",
                                .height = ph(40),
                                .width = pw(kPhoneWidth - 84),
                                .onPressed =
                                    [this] {
                                      // Mode and value are read when the button is pressed, so
                                      // confirm gets the latest entry. A variant without a confirm
                                      // function leaves the button without effect.
                                      if (_o.confirm) closeDialog(this, _o.confirm(_amountMode, _value));
                                    },
                                .radius = pr(8),
                                .noBorder = true,
                                .text = i18n("confirm"),
                                .fontSize = pt(14),
                                .fontWeight = QFont::Bold,
                                .backgroundInk = KitStyle::Ink::primary,
                                .textInk = KitStyle::Ink::onPrimary},
                               this),
                    0, Qt::AlignHCenter);
  // Both calls need the widgets built above: _refresh writes to _valueLabel and _mode without a
  // null check.
  _fillQuickValues();
  _refresh();
}

QString HandposAmountPopup::presetLabel(const Preset& preset) {
  const QString rate = preset.percent ? QString::number(qint64(preset.rate)) + QStringLiteral(" %")
                                      : MathUtils::currencyFormat(preset.rate);
  return preset.name + QStringLiteral(" (") + rate + QStringLiteral(")");
}

QString HandposAmountPopup::quickLabel(double value, bool amountMode) {
  return amountMode ? MathUtils::currencyFormat(value) : _popupDecimal(value) + QStringLiteral(" %");
}

QString HandposAmountPopup::valueText() const {
  if (_amountMode) return MathUtils::currencyFormat(_value);
  // The rounding is for the text alone; _value keeps its precision for confirm.
  return DoubleExtension::toMoneyNoCurrency(DoubleExtension::roundToPrecision(_value)) + QStringLiteral("%");
}

void HandposAmountPopup::pressKey(const VirtualNumberKey& key) {
  // The current value is the entry state handed to the pad, so a key pressed after a preset or
  // quick value works on that number. In percent mode amountField plays no part.
  _value = HandposNumberPad::enterKey(_value, key, _amountMode ? _o.amountField : MoneyEntry::Field::percent);
  _refresh();
}

void HandposAmountPopup::setAmountMode(bool amountMode) {
  _amountMode = amountMode;
  // The number changes its unit with the mode, so keeping it would turn 15 dollars into 15
  // percent. A call with the mode already set clears the value too.
  _value = 0;
  _fillQuickValues();
  _refresh();
}

// The value is taken in the unit of the current mode, which stays as it is.
void HandposAmountPopup::setValue(double value) {
  _value = value;
  _refresh();
}

// The labels hold copies of the state, so code that changes _value or _amountMode must call this
// afterwards.
void HandposAmountPopup::_refresh() {
  _valueLabel->setText(valueText());
  _mode->setText(i18n(_amountMode ? "amount" : "percent") + QStringLiteral("  \u25BE"));
}

void HandposAmountPopup::_fillQuickValues() {
  if (!_quickColumn || !_o.quickValues) return;
  // Old chips are detached at once but destroyed later, from the event loop. Detaching also takes
  // them out of the column, so the new chips can reuse their object names and count their
  // positions from 0. A pointer is null here if its chip has already been destroyed.
  for (const QPointer<QWidget>& chip : _quickChips) {
    if (!chip) continue;
    chip->hide();
    chip->setParent(nullptr);
    chip->deleteLater();
  }
  _quickChips.clear();
  QWidget* list = _quickColumn->parentWidget();
  const QList<double> values = _o.quickValues(_amountMode);
  for (int i = 0; i < values.size(); ++i) {
    const double v = values[i];
    QPushButton* chip = _popupChip(QString("NumberInputPopupQuick%1").arg(i), quickLabel(v, _amountMode), pw(62), ph(38), list);
    // The chip can carry a bare number because the column is rebuilt when the mode changes, so v
    // is in the unit of the mode on screen.
    connect(chip, &QPushButton::clicked, this, [this, v] { setValue(v); });
    // Position i keeps the chips in the order of the values and ahead of the stretch: three values
    // take 0 to 2 and the stretch ends at 3.
    _quickColumn->insertWidget(i, chip);
    _quickChips.append(chip);
  }
}

// ---- the variants ----

HandposDiscountPopup::HandposDiscountPopup(bool orderDiscount, QWidget* parent)
    : HandposAmountPopup(
          {.key = "HandposDiscountPopup",
           .title = i18n(orderDiscount ? "orderDiscount" : "itemDiscount"),
           .presets = _popupData() ? _popupPresets(_popupData()->discountSetting) : QList<Preset>{},
           .quickValues =
               [](bool amountMode) {
                 // Store data is read again at each fill, whereas the presets are read once, at
                 // construction. Without data the column is empty.
                 const auto data = _popupData();
                 return suggestionValues(data ? data->surchargeSuggestionSettingDiscount : std::nullopt, amountMode);
               },
           .confirm =
               [orderDiscount](bool amountMode, double value) {
                 DiscountSurcharge result;
                 result.type = amountMode ? QStringLiteral("amount") : QStringLiteral("percent");
                 // A percentage leaves as a fraction and an amount unchanged: 12.5 typed in
                 // percent mode gives 0.125, while 5 in amount mode gives 5.
                 result.rate = amountMode ? value : value / 100.0;
                 // The name in the result is fixed English text, unlike the title, which is
                 // translated.
                 result.name = orderDiscount ? QStringLiteral("Order Discount") : QStringLiteral("Item Discount");
                 // The type wrapped here must match the one show asks askDialog for.
                 return QVariant::fromValue(result);
               }},
          parent) {}

QCoro::Task<std::optional<DiscountSurcharge>> HandposDiscountPopup::show(QWidget* context, bool orderDiscount) {
  co_return co_await askDialog<DiscountSurcharge>(context, new HandposDiscountPopup(orderDiscount),
                                                  DialogOptions().named("HandposDiscountPopup"));
}

HandposSurchargePopup::HandposSurchargePopup(QWidget* parent)
    : HandposAmountPopup(
          {.key = "HandposSurchargePopup",
           .title = i18n("surcharge"),
           .presets = _popupData() ? _popupPresets(_popupData()->surchargeSetting) : QList<Preset>{},
           .quickValues =
               [](bool amountMode) {
                 // The surcharge has its own suggestion setting, apart from the discount's.
                 const auto data = _popupData();
                 return suggestionValues(data ? data->surchargeSuggestionSettingSurcharge : std::nullopt, amountMode);
               },
           .confirm =
               [](bool amountMode, double value) {
                 DiscountSurcharge result;
                 result.type = amountMode ? QStringLiteral("amount") : QStringLiteral("percent");
                 // The same scale as for a discount: 3 percent becomes 0.03.
                 result.rate = amountMode ? value : value / 100.0;
                 result.name = QStringLiteral("Order Surcharge");
                 return QVariant::fromValue(result);
               }},
          parent) {}

QCoro::Task<std::optional<DiscountSurcharge>> HandposSurchargePopup::show(QWidget* context) {
  co_return co_await askDialog<DiscountSurcharge>(context, new HandposSurchargePopup,
                                                  DialogOptions().named("HandposSurchargePopup"));
}

namespace {

// The suggestions for the order on screen as it is now (the holder keeps the list of the order
// it was made for, which may be another one by now).
QList<TipSelection> _popupTips() {
  // A failure here costs the suggestions, not the pop-up: an empty list means no tip column, a
  // start in amount mode and a value of 0.
  try {
    return TipSelect::forCurrentOrder();
  } catch (const std::exception&) {
    return {};
  }
}

// Null when there is no holder or it has no order; getDefaultTip and getBaseAmount both accept
// that.
Order::Ptr _popupOnScreen() {
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  return holder ? holder->state() : nullptr;
}

}  // namespace

bool HandposTipsPopup::startsInAmountMode(const QList<TipSelection>& tips) {
  // Must come first, since first() may not be called on an empty list.
  if (tips.isEmpty()) return true;
  return !tips.first().percentage || *tips.first().percentage == 0;
}

double HandposTipsPopup::getDefaultTip(const Order* order, const QList<TipSelection>& tips, bool amountMode) {
  // A missing order counts as unpaid, so the default suggestion still applies.
  if (order && order->orderStatus == QLatin1String("paid")) return 0;
  for (const TipSelection& tip : tips) {
    if (!tip.isDefault) continue;
    // The first suggestion marked default decides. One with a tip of 3 and a percentage of 15
    // gives 3 in amount mode and 15 in percent mode; without a percentage, percent mode starts at
    // 0.
    return amountMode ? tip.tip : tip.percentage.value_or(0);
  }
  return 0;
}

double HandposTipsPopup::getBaseAmount(const Order* order, const std::optional<TipsSetting>& tips) {
  if (!order) return 0;
  // Without tip settings the tax is part of the base. A subtotal of 40 with 3.20 tax gives 43.20,
  // or 40 when the tip is taken before tax.
  const bool beforeTax = tips && tips->isTipBeforeTax;
  return order->subtotalAmount + (beforeTax ? 0 : order->totalTaxAmount);
}

HandposTipsPopup::HandposTipsPopup(QWidget* parent)
    : HandposAmountPopup(
          [] {
            // The list is fetched once and shared, so the chips, the starting mode and the
            // starting value agree with each other.
            const QList<TipSelection> tips = _popupTips();
            const Order::Ptr order = _popupOnScreen();
            const bool amount = startsInAmountMode(tips);
            return Options{.key = "HandposTipsPopup",
                           .title = i18n("tip"),
                           .tips = tips,
                           .amountMode = amount,
                           .value = getDefaultTip(order.get(), tips, amount),
                           .confirm = [](bool amountMode, double value) {
                             if (amountMode) return QVariant(value);
                             // Order and settings are read afresh at confirm, so the percentage
                             // applies to the order as it stands then, not as it was when the
                             // pop-up opened. Without an order the base is 0 and the dialog closes
                             // with 0.
                             const Order::Ptr now = _popupOnScreen();
                             const auto data = _popupData();
                             const double base = getBaseAmount(now.get(), data ? data->tipsSetting : std::nullopt);
                             // 15 percent of a base of 43.20 gives 6.48.
                             return QVariant(DoubleExtension::roundToPrecision(base * value / 100.0));
                           },
                           .amountField = MoneyEntry::Field::tip};
          }(),
          parent) {}

QCoro::Task<std::optional<double>> HandposTipsPopup::show(QWidget* context) {
  co_return co_await askDialog<double>(context, new HandposTipsPopup, DialogOptions().named("HandposTipsPopup"));
}

}  // namespace handpos
