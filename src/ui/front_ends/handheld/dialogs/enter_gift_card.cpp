/*
 * Builds two small payment dialogs that answer through the result given to PayKit::closePage().
 * The first returns the typed gift-card number as text, the second a bool that says whether a new
 * charge is added to the earlier one. Neither checks the input nor touches the order; that is left
 * to whoever opened the dialog and reads the result.
 */
#include "ui/front_ends/handheld/dialogs/enter_gift_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/front_ends/handheld/widgets/pay_kit/pay_kit.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/dialog_card.h"

namespace handpos {

namespace {

QString _giftCardTitle() { return i18n(QStringLiteral("handPos.payment.enterGiftCard")); }

}  // namespace

EnterGiftCard::EnterGiftCard(QWidget* parent) : QWidget(parent) {
  setObjectName("EnterGiftCard");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new DialogCard({.key = "EnterGiftCardCard",
                               .titleLook = DialogCard::TitleLook::band,
                               .title = _giftCardTitle(),
                               .titleHeight = hi(48),
                               .titleFontSize = spi(18),
                               .radius = 8,
                               .width = wi(320),
                               .padding = QMargins(wi(16), hi(14), wi(16), hi(14)),
                               .spacing = hi(12)},
                              this);
  outer->addWidget(card);
  _field = new QLineEdit(card);
  _field->setObjectName("EnterGiftCardField");
  _field->setFont(PayKit::font(18));
  _field->setMinimumHeight(hi(44));
  // A card number is not a word, so the on-screen keyboard is asked not to suggest or complete
  // text. It is a hint only and does not restrict which characters can be entered.
  _field->setInputMethodHints(Qt::ImhNoPredictiveText);
  card->body()->addWidget(_field);
  auto* confirm = PayKit::button(i18n("confirm"), "EnterGiftCardConfirm", PayKit::Look::filled, 16, 44, card);
  card->body()->addWidget(confirm);
  // The text is read at the moment of the tap and passed on without trimming or a length check.
  // The receiver has to deal with blanks and with an empty string, which is a different result
  // from closing without one.
  connect(confirm, &QPushButton::clicked, this, [this] { PayKit::closePage(this, _field->text()); });
  // The dialog is not on screen yet; Qt remembers the focus widget and gives it the focus once the
  // window is shown and active.
  _field->setFocus();
}

// The amount is inserted exactly as given, so the caller formats it, currency sign included. Being
// static, the sentence can be had without creating the dialog.
QString GiftCardRepeatNotice::message(const QString& amountText) {
  return QStringLiteral("A membership payment is already associated with this order. How would you like to proceed "
                        "with the new charge (") +
         amountText + QStringLiteral(")?");
}

GiftCardRepeatNotice::GiftCardRepeatNotice(const QString& amountText, QWidget* parent) : QWidget(parent) {
  setObjectName("GiftCardRepeatNotice");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new DialogCard({.key = "GiftCardRepeatNoticeCard",
                               .titleLook = DialogCard::TitleLook::none,
                               .radius = 8,
                               .width = wi(320),
                               .padding = QMargins(wi(16), hi(16), wi(16), hi(14)),
                               .spacing = hi(14)},
                              this);
  outer->addWidget(card);
  auto* text = PayKit::label(message(amountText), "GiftCardRepeatNoticeText", 15, false, KitStyle::Ink::text, card);
  // The sentence is far longer than the card is wide; without wrapping, the label would ask for
  // its full length on one line.
  text->setWordWrap(true);
  card->body()->addWidget(text);
  auto* row = new QHBoxLayout;
  auto* replace = PayKit::button(QStringLiteral("Replace Previous"), "GiftCardReplacePrevious", PayKit::Look::outlined, 14, 42, card);
  auto* add = PayKit::button(QStringLiteral("Add to previous"), "GiftCardAddToPrevious", PayKit::Look::filled, 14, 42, card);
  row->addWidget(replace, 1);
  row->addWidget(add, 1);
  card->body()->addLayout(row);
  // Here false is a real answer, to replace the previous payment. QVariant::toBool() also gives
  // false for an empty QVariant, so code reading the result must first check that it holds a
  // value.
  connect(replace, &QPushButton::clicked, this, [this] { PayKit::closePage(this, false); });
  connect(add, &QPushButton::clicked, this, [this] { PayKit::closePage(this, true); });
}

}  // namespace handpos
