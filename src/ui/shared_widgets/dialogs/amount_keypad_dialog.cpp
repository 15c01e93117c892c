/*
 * Lets the user enter an amount by keypad or suggestion button and returns it to whoever awaits
 * ask(). The entry holds whole cents and passes key presses through a temporary MoneyEntry, which
 * decides what a key does. Each handler in the dialog changes the entry first and then refreshes
 * the label from it. Confirm closes the dialog with the entry's value.
 */
#include "ui/shared_widgets/dialogs/amount_keypad_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/number_entry/money_entry.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "utils/math_utils.h"

QString AmountKeypadEntry::text() const { return MathUtils::currencyFormat(value()); }

void AmountKeypadEntry::inputNumber(const QString& key) {
  MoneyEntry amount(MoneyEntry::Field::amount, _replaceNext ? 0 : _cents);
  // A rejected key changes nothing, and a pending replacement stays pending.
  if (!amount.key(key)) return;
  _cents = amount.cents();
  _replaceNext = false;
}

void AmountKeypadEntry::deleteNumber() {
  // After a suggestion, the back key works on 0 instead of the suggested cents, so it drops the
  // whole suggestion rather than its last digit.
  MoneyEntry amount(MoneyEntry::Field::amount, _replaceNext ? 0 : _cents);
  amount.key(u"back");
  _cents = amount.cents();
  _replaceNext = false;
}

void AmountKeypadEntry::setInput(double dollars) {
  _cents = qint64(std::trunc(dollars * 100));
  // The next key starts a new amount: after a suggestion of 20 the entry holds 2000 cents, but a
  // digit is then applied to 0 and not appended to 2000.
  _replaceNext = true;
}

QString AmountKeypadDialog::suggestionLabel(double dollars) {
  // Whole amounts get a short label, so 20 reads "$20"; amounts with cents use the full currency
  // format.
  if (dollars == std::trunc(dollars)) return "$" + QString::number(qint64(dollars));
  return MathUtils::currencyFormat(dollars);
}

AmountKeypadDialog::AmountKeypadDialog(QString title, QWidget* parent)
    : DialogCard(DialogParts::bandCard("AmountKeypadDialog", title, 400, [this] { closeDialog(this); }, 8), parent) {
  auto* amountRow = new QHBoxLayout;
  amountRow->setSpacing(0);
  auto* caption = DialogParts::label(this, "AmountKeypadDialogCaption", i18n("amount"), 20, QFont::Normal,
                                     KitStyle::Ink::onPrimary);
  QWidget* captionBox =
      DialogParts::boxed(this, "AmountKeypadDialogCaptionBox", caption, KitStyle::Ink::primary, 1, 0, KitStyle::Ink::primary);
  captionBox->setFixedHeight(48);
  _amount = DialogParts::label(this, "AmountKeypadDialogAmount", _entry.text(), 20, QFont::DemiBold,
                               KitStyle::Ink::primaryDark);
  QWidget* amountBox = DialogParts::boxed(this, "AmountKeypadDialogAmountBox", _amount, KitStyle::Ink::primary, 1, 0);
  amountBox->setFixedHeight(48);
  amountRow->addWidget(captionBox, 55);
  amountRow->addWidget(amountBox, 45);
  body()->addLayout(amountRow);

  auto* middle = new QHBoxLayout;
  middle->setSpacing(4);
  auto* suggestions = new QVBoxLayout;
  suggestions->setSpacing(4);
  // Copied into each handler below. The label does not follow the entry by itself, so this must
  // run after every change.
  const auto show = [this] { _amount->setText(_entry.text()); };
  for (int dollars : AmountKeypadEntry::suggestions()) {
    auto* b = DialogParts::button(this, QString("AmountKeypadSuggestion_%1").arg(dollars), suggestionLabel(dollars), 20,
                                  QFont::DemiBold, DialogParts::outlined(4),
                                  [this, dollars, show] {
                                    _entry.setInput(dollars);
                                    show();
                                  },
                                  58);
    b->setFixedWidth(100);
    suggestions->addWidget(b);
  }
  suggestions->addStretch(1);
  middle->addLayout(suggestions);
  auto* keypad = new Keypad([this, show] { _entry.deleteNumber(); show(); },
                            [this, show](const QString& key) { _entry.inputNumber(key); show(); },
                            {.childAspectRatio = 1, .spacing = 8}, this);
  // 104 is the suggestion column's width of 100 plus the spacing of 4 beside it. That leaves 400 -
  // 64 - 104 = 232 for the keypad, and its height is worked out from the same width, so both
  // expressions must change together.
  keypad->setFixedSize(400 - 64 - 104, keypad->heightForWidth(400 - 64 - 104));
  middle->addWidget(keypad, 0, Qt::AlignTop);
  body()->addLayout(middle);
  body()->addWidget(DialogParts::button(this, "AmountKeypadDialogConfirm", i18n("confirm"), 20, QFont::Normal,
                                        DialogParts::filled(), [this] { closeDialog(this, _entry.value()); }, 60));
}

QCoro::Task<std::optional<double>> AmountKeypadDialog::ask(QWidget* context, QString title, DialogOptions dialog) {
  auto* content = new AmountKeypadDialog(std::move(title));
  const std::optional<double> answer = co_await askDialog<double>(context, content, std::move(dialog));
  co_return answer;
}
