/*
 * Lets a customer type a number on an on-screen keypad and hands it back as the result of a
 * dialog. The typed text is the only state: a key button passes its key through the keyboard to
 * press(), which has NumberInputPad work out the next text and copies it to the display.
 * NumberInputPad keeps no state of its own; the kind string ("money", "double", "int", "phone" or
 * other text) picks how text is started, edited, formatted and turned into a value. Closing the
 * dialog removes its route with a value, which whoever awaits the dialog receives.
 */
#include "ui/front_ends/presentation_display/credit_card_page/secondary_screen_number_input_popup.h"

#include "ui/shared_widgets/number_entry/money_entry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

#include "extensions/double_extension.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/screen_watch.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"

namespace presentation {

namespace {
// These kinds are edited as a whole number of cents rather than as a string of characters;
// onPress() branches on this.
bool _fillsFromRight(const QString& kind) { return kind == u"money" || kind == u"double"; }

QString _digitsOf(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if (c.isDigit()) digits += c;
  return digits;
}
}  // namespace

// --- the pad's arithmetic -------------------------------------------------------------

qint64 NumberInputPad::_cents(const QString& text) {
  // Strips the money signs and returns whole cents: "$1,234.50" becomes 1234.50 and then 123450.
  // Rounding matters, as 1.15 * 100 is slightly below 115 in floating point and would be cut to
  // 114. Text that is not a number counts as 0.
  QString plain = text;
  plain.remove(u'$').remove(u',');
  bool ok = false;
  const double value = plain.toDouble(&ok);
  return ok ? qint64(std::llround(value * 100)) : 0;
}

QString NumberInputPad::getInitValue(const QString& kind, const QVariant& initValue) {
  if (kind == u"money") return DoubleExtension::toMoney(initValue.isValid() ? initValue.toDouble() : 0.0);
  if (kind == u"double") {
    // "double" is strict about its start value: an int such as 5 throws, and so does an empty
    // variant. "money" converts what it gets and starts at 0 for an invalid one.
    if (initValue.typeId() != QMetaType::Double && initValue.typeId() != QMetaType::Float)
      throw std::invalid_argument("Wrong initValue type");
    return QString::number(initValue.toDouble(), 'f', 2);
  }
  return initValue.isValid() && !initValue.isNull() ? initValue.toString() : QString();
}

// Returns the text after one key, or the same text when the key is refused. Keys that are accepted
// end in formatInputText(), so the result is always in the kind's display form.
QString NumberInputPad::onPress(const QString& kind, const QString& text, const QString& key) {
  QString next;
  if (_fillsFromRight(kind)) {
    MoneyEntry amount(MoneyEntry::Field::amount, _cents(text));
    // MoneyEntry has its own name for backspace, so the key is translated first. A false return
    // means that the key was not taken.
    if (!amount.key(key == kBackspace ? QStringLiteral("back") : key)) return text;
    // Back from cents to text: 1234 becomes "12.34", which formatInputText() then dresses for the
    // kind.
    next = QString::number(double(amount.cents()) / 100, 'f', 2);
  } else if (key == kBackspace) {
    if (text.isEmpty()) return text;
    next = text.left(text.size() - 1);
  } else {
    // The digits are counted with the new key included and must stay below kMaxDigits. "00" counts
    // as two and is refused as a whole: if the limit were 10, a text of 8 digits would take "0"
    // but not "00".
    if (kind == u"int" && _digitsOf(text + key).size() >= kMaxDigits) return text;
    next = text + key;
  }
  return formatInputText(kind, next);
}

QString NumberInputPad::formatInputText(const QString& kind, const QString& text) {
  if (kind == u"phone") {
    // The mask is applied to the bare digits each time, so old dashes never pile up. With a mask
    // that starts "###-", deleting the 1 from "555-1" leaves "555-", whose digits "555" run out
    // before the dash, giving "555". Digits beyond the end of the mask are dropped.
    const QString digits = _digitsOf(text);
    QString out;
    qsizetype used = 0;
    for (const QChar m : kPhoneMask) {
      if (used >= digits.size()) break;
      if (m == u'#') out += digits[used++];
      else out += m;  // a dash, only because a digit follows it
    }
    return out;
  }
  if (kind == u"money") {
    QString plain = text;
    plain.remove(u'$').remove(u',');
    return DoubleExtension::toMoney(plain.toDouble());
  }
  if (kind == u"double") return QString::number(text.toDouble(), 'f', 2);
  return text;
}

// The kind fixes the type in the variant: a double for "money" and "double", a qint64 for "int",
// and the text as shown for the rest, so a phone number keeps its dashes. Numeric text that cannot
// be parsed, such as an empty "int", gives 0.
QVariant NumberInputPad::getResult(const QString& kind, const QString& text) {
  if (kind == u"money") {
    QString plain = text;
    plain.remove(u'$').remove(u',');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : 0.0;
  }
  if (kind == u"int") {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : qint64(0);
  }
  if (kind == u"double") {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
  }
  return text;
}

// --- keys -----------------------------------------------------------------------------

NumberInputButton::NumberInputButton(QString key, int side, std::function<void(const QString&)> onPress, QWidget* parent)
    : QFrame(parent), _key(std::move(key)), _onPress(std::move(onPress)) {
  // The parameter was moved into _key above, so from here on only _key holds the name.
  setObjectName(QStringLiteral("NumberInputButton-") + _key);
  setFixedSize(side, side);
  setCursor(Qt::PointingHandCursor);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Only the face differs for backspace; a tap still sends _key like any other button.
  if (_key == NumberInputPad::kBackspace) {
    auto* glyph = new IconLabel(AppIcons::backspaceOutlined, std::max(side / 3, 12),
                                KitStyle::ink(KitStyle::Ink::primaryDark), this);
    glyph->setObjectName("NumberInputButtonGlyph");
    glyph->setAlignment(Qt::AlignCenter);
    layout->addWidget(glyph, 0, Qt::AlignCenter);
  } else {
    auto* label = new QLabel(_key, this);
    label->setObjectName("NumberInputButtonText");
    label->setAlignment(Qt::AlignCenter);
    label->setFont(KitStyle::boldFont(ThemeScope::current(), std::max(side / 3, 10)));
    KitStyle::inkText(label, KitStyle::Ink::primaryDark);
    layout->addWidget(label);
  }
  ScreenWatch::onTheme(this, [this] { _restyle(); });
  _restyle();
}

void NumberInputButton::_restyle() {
  KitStyle::paintedFrame(this, {.fill = KitStyle::Ink::primaryLight, .border = KitStyle::Ink::primary, .radius = 4});
}

void NumberInputButton::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  // Counts only when the finger is lifted inside the key.
  if (rect().contains(event->position().toPoint()) && _onPress) _onPress(_key);
}

NumberInputPopupKeyboard::NumberInputPopupKeyboard(int keySide, int spacing, std::function<void(const QString&)> onPress,
                                                   QWidget* parent)
    : QWidget(parent) {
  setObjectName("NumberInputPopupKeyboard");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(spacing);
  // The list order is the layout, three to a row: index 9, "00", lands in row 3, column 0, and
  // index 11, backspace, in row 3, column 2.
  const QStringList keys = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "00", "0", NumberInputPad::kBackspace};
  for (int i = 0; i < keys.size(); ++i) grid->addWidget(new NumberInputButton(keys[i], keySide, onPress, this), i / 3, i % 3);
}

// --- the dialog -----------------------------------------------------------------------

SecondaryScreenNumberInputPopup::SecondaryScreenNumberInputPopup(QString title, QString kind, QVariant initValue,
                                                                 QWidget* parent)
    : QFrame(parent), _kind(std::move(kind)), _initValue(std::move(initValue)) {
  setObjectName("SecondaryScreenNumberInputPopup");
  // Must come before the display is made, which takes _text as its first content. For the kind
  // "double" a start value of the wrong type throws here.
  _text = NumberInputPad::getInitValue(_kind, _initValue);
  const AppTheme theme = ThemeScope::current();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  const int keySide = std::max(wi(70), 28);
  const int spacing = std::max(wi(10), 4);
  // The close button returns the start value, not an empty result, so a caller has to recognise
  // that value as "nothing entered".
  auto* card = new DialogCard({.key = "SecondaryScreenNumberInputPopupCard",
                               .titleLook = DialogCard::TitleLook::band,
                               .title = title,
                               .titleHeight = std::max(hi(50), 24),
                               .titleFontSize = std::max(spi(22), 10),
                               .onClose = [this] { _close(_initValue); },
                               .radius = std::max(ri(8), 4),
                               .padding = QMargins(spacing * 2, spacing * 2, spacing * 2, spacing * 2),
                               .spacing = spacing},
                              this);
  if (card->closeButton()) card->closeButton()->setObjectName("SecondaryScreenNumberInputPopupClose");
  outer->addWidget(card);
  _display = new QLineEdit(_text, card);
  _display->setObjectName("SecondaryScreenNumberInputPopupDisplay");
  KitStyle::readOnlyField(_display, {.text = KitStyle::Ink::primary});
  _display->setFont(KitStyle::boldFont(theme, std::max(spi(28), 12)));
  _display->setFixedHeight(std::max(hi(56), 24));
  card->body()->addWidget(_display);
  card->body()->addWidget(new NumberInputPopupKeyboard(keySide, spacing, [this](const QString& key) { press(key); }, card),
                          0, Qt::AlignHCenter);
  // As wide as the three key columns and the two gaps between them: keys of 70 and gaps of 10 give
  // 230.
  auto* confirm = new Button({.key = "SecondaryScreenNumberInputPopupConfirm",
                              .height = std::max(hi(50), 24),
                              .width = keySide * 3 + spacing * 2,
                              .onPressed = [this] { _close(result()); },
                              .radius = std::max(ri(6), 3),
                              .noBorder = true,
                              .elevation = 0,
                              .text = QStringLiteral("Confirm"),
                              .fontSize = std::max(spi(20), 10),
                              .fontWeight = QFont::Bold,
                              .backgroundInk = KitStyle::Ink::primary},
                             card);
  card->body()->addWidget(confirm, 0, Qt::AlignHCenter);
}

// _text is the real value and the field merely mirrors it, so a change has to go through _text to
// count in the next key press.
void SecondaryScreenNumberInputPopup::press(const QString& key) {
  _text = NumberInputPad::onPress(_kind, _text, key);
  if (_display) _display->setText(_text);
}

// Removes the dialog's own route, not whatever is on top, and passes the result along with it.
// Outside a navigator it does nothing.
void SecondaryScreenNumberInputPopup::_close(const QVariant& result) {
  Navigator* nav = Navigator::of(this);
  Route* route = Navigator::routeOf(this);
  if (nav && route) nav->removeRoute(route, result);
}

}  // namespace presentation
