/*
 * Collects a tip in dollars or as a whole percent, for cash or for one card payment, and closes
 * with the amount and the reference that receives it. TipAdjustEntry holds that state without
 * widgets; the tabs, card rows, mode button and keypad change it and then call _refresh, which
 * copies it into the texts, the row faces and the width. A tapped suggestion skips the typed entry
 * and closes at once. _refresh reads widgets that the constructor creates, so it first runs once
 * they exist. Store and language changes go through _build, which renews suggestions and captions
 * around the same entry.
 */
#include "ui/front_ends/landscape/widgets/dialogs/tip_adjust_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "extensions/double_extension.h"
#include "ui/shared_widgets/number_entry/money_entry.h"
#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "utils/math_utils.h"
#include "utils/number_text.h"

namespace landscape {

// Sets the opening state from the options. With isPaid set, no suggestion is filled in and the
// entry opens at 0.
TipAdjustEntry::TipAdjustEntry(const TipAdjustOptions& o, const QList<TipSelection>& suggestions, double threshold)
    : _baseAmount(o.baseAmount), _payments(o.payments) {
  // A mode given by the caller wins. Otherwise small orders open in dollars: with a threshold of
  // 10, a base of 8 gives dollars, while 10 or 25 gives percent. A base of 0 gives dollars
  // whatever the threshold, since a percentage of nothing is no tip.
  if (o.isAmount) _isAmount = *o.isAmount;
  else _isAmount = o.baseAmount == 0 || o.baseAmount < threshold;
  _isCash = _payments.isEmpty();
  // The first payment is chosen beforehand, so confirming without touching a card row still names
  // a card.
  if (!_payments.isEmpty()) _selectedReference = _payments.first().posReferenceNumber;
  if (!o.isPaid) {
    if (const std::optional<TipSelection> d = defaultSuggestion(suggestions)) {
      if (d->percentage && *d->percentage > 0) _cents = qint64(std::round(*d->percentage));
      else _cents = qint64(std::round(d->tip * 100));
    }
  }
}

std::optional<TipSelection> TipAdjustEntry::defaultSuggestion(const QList<TipSelection>& suggestions) {
  std::optional<TipSelection> found;
  int count = 0;
  for (const TipSelection& s : suggestions)
    if (s.isDefault) {
      found = s;
      ++count;
    }
  // Two suggestions marked as default cancel each other out: the caller gets none and the entry
  // stays at 0.
  if (count != 1) return std::nullopt;
  return found;
}

QString TipAdjustEntry::suggestionLabel(const QList<TipSelection>& suggestions, int index) {
  // The first suggestion decides for the whole list, so one column does not mix "18%" with "Tip
  // 2". If its percentage is missing or 0, the labels count from one: index 0 reads "Tip 1".
  const bool percent = !suggestions.isEmpty() && suggestions.first().percentage && *suggestions.first().percentage > 0;
  if (percent) return NumberText::shortest(suggestions[index].percentage.value_or(0)) + "%";
  return QString("Tip %1").arg(index + 1);
}

QString TipAdjustEntry::text() const {
  // _cents changes meaning with the mode: 1250 stands for 12.50 in dollars, while 18 in percent
  // mode stands for 18%, not for 18 hundredths.
  return _isAmount ? MathUtils::currencyFormat(double(_cents) / 100.0) : QString::number(_cents) + "%";
}

void TipAdjustEntry::inputNumber(const QString& key) {
  // A tip in cents, or a whole per cent up to 100: a key past the limit is refused.
  MoneyEntry tip(_isAmount ? MoneyEntry::Field::tip : MoneyEntry::Field::wholePercent, _cents);
  // The MoneyEntry lives for one key press and starts from _cents, which is therefore the one
  // place the typed value is kept. A refused key leaves it unchanged.
  if (tip.key(key)) _cents = tip.cents();
}

// Deleting is a key like the others, so it follows the rules of the current mode's field.
void TipAdjustEntry::deleteNumber() { inputNumber(QStringLiteral("back")); }

void TipAdjustEntry::switchMode() {
  _isAmount = !_isAmount;
  // The number is dropped because it would change meaning: 18 typed as a percent would turn into
  // 18 cents.
  _cents = 0;
}

void TipAdjustEntry::chooseCash() {
  _isCash = true;
  // suggestion() passes _selectedReference on without looking at _isCash, so a reference left here
  // would send a cash tip to a card.
  _selectedReference.reset();
}

void TipAdjustEntry::chooseCard() {
  // Without payments there is no first element to take, and the entry stays on cash.
  if (_payments.isEmpty()) return;
  _isCash = false;
  // Coming back from cash selects the first payment again, not the row chosen before, because
  // chooseCash has cleared that one.
  _selectedReference = _payments.first().posReferenceNumber;
}

// The reference is taken as given and _isCash is not touched; the rows that call this are hidden
// while cash is chosen.
void TipAdjustEntry::selectPayment(const QString& reference) { _selectedReference = reference; }

// Turns the entry into an amount in either mode: 1250 in dollars gives 12.50, and 18 percent of a
// base of 25.50 gives 0.18 * 25.50 = 4.59. An entry of 0 is returned as a tip of 0, not refused.
TipAdjustDialogResult TipAdjustEntry::confirm() const {
  const double tip = _isAmount ? double(_cents) / 100.0 : double(_cents) / 100.0 * _baseAmount;
  return {DoubleExtension::roundToPrecision(tip), _isCash ? std::nullopt : _selectedReference};
}

QList<TipSelection> TipAdjustDialog::suggestionsFor(const std::optional<QString>& orderType, double amount) {
  try {
    return TipSelect::getTipsSuggestion(orderType, amount);
  } catch (const TipSelectError&) {
    // A TipSelectError leaves the dialog without suggestion buttons, but the tip can still be
    // typed. Other exceptions pass through to the caller.
    return {};
  }
}

double TipAdjustDialog::storeTipsThreshold() {
  const auto data = DataService::storeData();
  // Without store data or a tips setting the threshold is 0, so a positive base opens in percent
  // mode unless the options name a mode.
  return data && data->tipsSetting ? data->tipsSetting->tipsThreshold : 0.0;
}

namespace {
// A tab of the cash / card choice: a text that its underline follows (styled by _restyleChoice).
QPushButton* _tipChoiceButton(QWidget* parent, const QString& key, const QString& text, std::function<void()> onPressed) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setFocusPolicy(Qt::NoFocus);
  const auto font = [button] { button->setFont(KitStyle::font(ThemeScope::current(), 16, QFont::DemiBold)); };
  // Sets the font now; the same lambda is handed to onTheme below so that a theme change can set
  // it again.
  font();
  ScreenWatch::onTheme(button, font);
  QObject::connect(button, &QPushButton::clicked, button, [onPressed] { onPressed(); });
  return button;
}

DialogParts::Face _tipAdjustCardFace(bool selected) {
  return {.fill = selected ? std::optional(KitStyle::Ink::primaryLight) : std::nullopt,
          .text = KitStyle::Ink::primaryDark, .border = KitStyle::Ink::primaryDark, .radius = 4};
}

// A line of a card row; its left label goes to `leftLabel` when asked for.
QWidget* _tipAdjustLine(QWidget* parent, const QString& left, const QString& right, KitStyle::Ink ink,
                        QLabel** leftLabel = nullptr) {
  auto* row = new QWidget(parent);
  // The line lies on top of the card row's button, so it has to let the mouse through or a tap on
  // the text would not select the card.
  row->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  QLabel* l = DialogParts::label(row, {}, left, 16, QFont::DemiBold, ink, Qt::AlignLeft | Qt::AlignVCenter);
  layout->addWidget(l);
  layout->addWidget(DialogParts::label(row, {}, right, 16, QFont::DemiBold, ink, Qt::AlignRight | Qt::AlignVCenter));
  if (leftLabel) *leftLabel = l;
  return row;
}
}  // namespace

// The order of initialisation matters: the base class reads o.title before o is moved into _o, and
// _entry is built from _o because o has been moved from by then. _o must therefore stay declared
// before _entry. The close glyph calls closeDialog without a result.
TipAdjustDialog::TipAdjustDialog(TipAdjustOptions o, QWidget* parent)
    : DialogCard(DialogParts::bandCard("TipAdjustDialog", o.title, 0, [this] { closeDialog(this); }, 8,
                                       QMargins(32, 16, 32, 32)),
                 parent),
      _o(std::move(o)),
      _entry(_o, suggestionsFor(_o.orderType, _o.baseAmount), storeTipsThreshold()) {
  // The cash and card tabs exist only when there are payments. Otherwise _cash and _card stay
  // null, which _restyleChoice checks for.
  if (!_o.payments.isEmpty()) {
    auto* choice = new QHBoxLayout;
    choice->addStretch(1);
    _cash = _tipChoiceButton(this, "TipAdjustDialogCash", "CASH", [this] {
      _entry.chooseCash();
      _refresh();
    });
    _card = _tipChoiceButton(this, "TipAdjustDialogCreditCard", "CREDIT CARD", [this] {
      _entry.chooseCard();
      _refresh();
    });
    for (QPushButton* b : {_cash, _card}) {
      b->setFixedWidth(160);
      choice->addWidget(b);
    }
    choice->addStretch(1);
    body()->addLayout(choice);
  }
  auto* sides = new QHBoxLayout;
  sides->setSpacing(12);
  _cards = new QWidget(this);
  auto* cardColumn = new QVBoxLayout(_cards);
  cardColumn->setContentsMargins(0, 0, 0, 0);
  cardColumn->setSpacing(8);
  for (int i = 0; i < _o.payments.size(); ++i) {
    const PaymentDetail& p = _o.payments[i];
    // The press keeps its own copy of the reference, as p ends with this turn of the loop.
    auto* row = DialogParts::button(_cards, QString("TipAdjustCreditCardWidget_%1").arg(i), {}, 16, QFont::DemiBold,
                                    _tipAdjustCardFace(false), [this, ref = p.posReferenceNumber] {
                                      _entry.selectPayment(ref);
                                      _refresh();
                                    });
    row->setFixedWidth(140);
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(4, 4, 4, 4);
    lines->addWidget(_tipAdjustLine(row, {}, "XXXX" + p.cardNumber, KitStyle::Ink::primaryDark));
    QLabel* paid = nullptr;
    QLabel* tipsLabel = nullptr;
    lines->addWidget(
        _tipAdjustLine(row, i18n("paid"), MathUtils::currencyFormat(p.paidAmount), KitStyle::Ink::text, &paid));
    lines->addWidget(
        _tipAdjustLine(row, i18n("tips"), MathUtils::currencyFormat(p.tipsAmount), KitStyle::Ink::text, &tipsLabel));
    paid->setObjectName(row->objectName() + "PaidLabel");
    tipsLabel->setObjectName(row->objectName() + "TipsLabel");
    // The captions go in as pairs, "paid" before "tips"; _build relies on that order when it
    // translates them again.
    _cardCaptions << paid << tipsLabel;
    // A QPushButton takes its size hint from its own text and icon, not from a layout inside it,
    // so the height has to be set from the three lines.
    row->setFixedHeight(lines->sizeHint().height());
    cardColumn->addWidget(row);
    // Row i belongs to _o.payments[i], and _refresh compares them by that index.
    _cardRows << row;
  }
  cardColumn->addStretch(1);
  sides->addWidget(_cards, 0, Qt::AlignTop);

  auto* right = new QWidget(this);
  right->setFixedWidth(340);
  auto* column = new QVBoxLayout(right);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* entryRow = new QHBoxLayout;
  entryRow->setSpacing(0);
  _mode = DialogParts::button(right, "TipAdjustDialogSwitchButton", {}, 20, QFont::Normal, DialogParts::filled(0),
                              [this] {
                                _entry.switchMode();
                                _refresh();
                              },
                              48);
  _value = DialogParts::label(right, "TipAdjustDialogEntry", {}, 20, QFont::DemiBold, KitStyle::Ink::primaryDark);
  QWidget* valueBox = DialogParts::boxed(right, "TipAdjustDialogEntryBox", _value, KitStyle::Ink::primary, 1, 0);
  valueBox->setFixedHeight(48);
  entryRow->addWidget(_mode, 55);
  entryRow->addWidget(valueBox, 45);
  column->addLayout(entryRow);
  auto* middle = new QHBoxLayout;
  middle->setSpacing(20);
  _suggestionColumn = new QWidget(right);
  _suggestionColumn->setObjectName("TipAdjustDialogSuggestions");
  _suggestionColumn->setFixedWidth(100);
  auto* tips = new QVBoxLayout(_suggestionColumn);
  tips->setContentsMargins(0, 0, 0, 0);
  tips->setSpacing(4);
  // The stretch goes in first and stays last, because _buildSuggestions inserts its buttons by
  // index above it.
  tips->addStretch(1);
  _buildSuggestions();
  middle->addWidget(_suggestionColumn);
  auto* keypad = new Keypad([this] { _entry.deleteNumber(); _refresh(); },
                            [this](const QString& key) { _entry.inputNumber(key); _refresh(); },
                            {.childAspectRatio = 1, .spacing = 8}, right);
  keypad->setFixedWidth(220);
  keypad->setFixedHeight(keypad->heightForWidth(220));
  middle->addWidget(keypad, 0, Qt::AlignTop);
  column->addLayout(middle);
  _confirm = DialogParts::button(right, "TipAdjustDialogConfirmButton", i18n("confirm"), 20, QFont::Normal,
                                 DialogParts::filled(), [this] {
                                   closeDialog(this, QVariant::fromValue(_entry.confirm()));
                                 },
                                 60);
  column->addWidget(_confirm);
  sides->addWidget(right, 0, Qt::AlignTop);
  body()->addLayout(sides);
  // The mode button, the value and the card faces were created without their final state; this
  // call fills them in and sets the dialog's width.
  _refresh();
  // The suggestions follow the store's tips setting while the dialog is open, and the texts the
  // language; the entry, the mode and the chosen card stay as they are.
  ScreenWatch::follow(this, {.holders = {DataService::providerName}, .scale = false}, [this] { _build(); },
                      [this] { _restyleChoice(); });
}

void TipAdjustDialog::_build() {
  _buildSuggestions();
  _confirm->setText(i18n("confirm"));
  // Walks the captions pair by pair: two card rows give four labels, visited at i = 0 and i = 2.
  for (int i = 0; i + 1 < _cardCaptions.size(); i += 2) {
    _cardCaptions[i]->setText(i18n("paid"));
    _cardCaptions[i + 1]->setText(i18n("tips"));
  }
  _refresh();
}

void TipAdjustDialog::_buildSuggestions() {
  auto* tips = static_cast<QVBoxLayout*>(_suggestionColumn->layout());
  // Built on a turn of the event loop of its own, never inside a press of one of these buttons.
  qDeleteAll(_suggestionButtons);
  // The pointers are dangling after the deletion, so the list is emptied before new buttons are
  // added.
  _suggestionButtons.clear();
  const QList<TipSelection> suggestions = suggestionsFor(_o.orderType, _o.baseAmount);
  for (int i = 0; i < suggestions.size(); ++i) {
    const double tip = suggestions[i].tip;
    // The tip is captured by value since the list of suggestions is local. Pressing the button
    // closes with this amount and the currently selected reference, and the typed number is
    // ignored.
    auto* b = DialogParts::button(_suggestionColumn, QString("TipAdjustDialogSuggestionButton_%1").arg(i), {}, 16,
                                  QFont::Normal, DialogParts::outlined(4), [this, tip] {
                                    closeDialog(this, QVariant::fromValue(_entry.suggestion(tip)));
                                  },
                                  58);
    b->setFixedWidth(100);
    auto* lines = new QVBoxLayout(b);
    lines->setContentsMargins(2, 2, 2, 2);
    lines->setSpacing(0);
    auto* top = DialogParts::label(b, {}, TipAdjustEntry::suggestionLabel(suggestions, i), 16, QFont::Normal,
                                   KitStyle::Ink::primary);
    auto* amount = DialogParts::label(b, {}, MathUtils::currencyFormat(tip), 20, QFont::Normal, KitStyle::Ink::primary);
    top->setObjectName(b->objectName() + "Label");
    amount->setObjectName(b->objectName() + "Amount");
    for (QLabel* l : {top, amount}) {
      l->setAttribute(Qt::WA_TransparentForMouseEvents);
      lines->addWidget(l);
    }
    // Index i keeps the order of the suggestions and places each button before the trailing
    // stretch.
    tips->insertWidget(i, b);
    _suggestionButtons << b;
  }
}

void TipAdjustDialog::_restyleChoice() {
  if (!_cash || !_card) return;
  using Colour = std::function<QColor(const AppTheme&)>;
  // The colours are functions of the theme instead of fixed values, as FrameStyle takes them in
  // that form.
  const Colour primary = [](const AppTheme& theme) { return KitStyle::ink(theme, KitStyle::Ink::primary); };
  const Colour faded = [](const AppTheme& theme) {
    QColor colour = KitStyle::ink(theme, KitStyle::Ink::primary);
    colour.setAlpha(115);
    return colour;
  };
  const Colour light = [](const AppTheme& theme) { return KitStyle::ink(theme, KitStyle::Ink::primaryLight); };
  // The chosen tab's text and underline in the primary colour, the other one's paler.
  const auto tab = [](const Colour& colour) {
    return KitStyle::FrameStyle{.fill = std::nullopt,
                                .borderWidth = 2,
                                .rules = QStringLiteral("padding: 16px;"),
                                .borderEdges = Qt::BottomEdge,
                                .borderColour = colour,
                                .textColour = colour};
  };
  KitStyle::frame(_cash, tab(_entry.isCash() ? primary : faded));
  // The two tabs fade differently when not chosen: _cash uses the primary colour at alpha 115 of
  // 255, about 45%, and _card uses primaryLight.
  KitStyle::frame(_card, tab(_entry.isCash() ? light : primary));
}

// Shows the whole state of _entry again, so a handler has to change the entry first and call this
// afterwards.
void TipAdjustDialog::_refresh() {
  _value->setText(_entry.text());
  _mode->setText((_entry.isAmount() ? i18n("amount") : i18n("percent")) + " \u25BC");
  _cards->setVisible(!_entry.isCash());
  // With cash chosen the selected reference is empty and equals no payment's, so no row is filled.
  for (int i = 0; i < _cardRows.size(); ++i)
    DialogParts::setFace(_cardRows[i], _tipAdjustCardFace(_entry.selectedReference() == _o.payments[i].posReferenceNumber));
  // Both widths follow from the layout: 340 for the right column plus side margins of 2 * 32 makes
  // 404; a card row of 140 and the spacing of 12 bring it to 556.
  setFixedWidth(_entry.isCash() ? 404 : 556);
  _restyleChoice();
}

}  // namespace landscape
