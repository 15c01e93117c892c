/*
 * Lets staff enter one value on a keypad and, if asked for, on physical keys as well.
 * NumberInputEntry holds the text and the rules of each kind, and the pop-up shows that text in a
 * read-only field. Pad taps and physical keys both go through _change, which tries the key on a
 * copy and may refuse it, and then through _show. Confirming turns the text into a result, checks
 * it against the minimum and closes. The _closed flag, shared by the closing paths and the key
 * filter, lets the dialog close just once.
 */
#include "ui/shared_widgets/dialogs/number_input_popup.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "models/error/failed_alert_message.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/money_mask.h"
#include "ui/shared_widgets/number_entry/money_entry.h"
#include "utils/math_utils.h"
#include "utils/number_text.h"

namespace {
// Keeps only the ASCII digits, so "12a-3" becomes "123"; digits of other scripts are dropped too.
QString _numberInputDigitsOnly(const QString& text) {
  QString out;
  for (QChar c : text)
    if (c >= u'0' && c <= u'9') out += c;
  return out;
}
}  // namespace

NumberInputEntry::NumberInputEntry(QString inputType, QVariant initValue) : _type(std::move(inputType)) {
  if (_type == "money") {
    _text = MathUtils::currencyFormat(initValue.isValid() ? initValue.toDouble() : 0.0);
  } else if (_type == "double") {
    bool number = false;
    const double value = initValue.toDouble(&number);
    // The stored type is checked as well as the conversion, because a string such as "2.5" would
    // convert without error yet is refused here.
    const auto id = initValue.metaType().id();
    const bool numeric = id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Double ||
                         id == QMetaType::UInt || id == QMetaType::ULongLong || id == QMetaType::Float;
    if (!initValue.isValid() || !numeric || !number) throw std::invalid_argument("Wrong initValue type");
    _text = format(NumberText::fixed(value, 2));
  } else {
    _text = initValue.isValid() ? format(initValue.toString()) : QString();
  }
}

QString NumberInputEntry::format(const QString& entered) const {
  if (_type == "phone") return DigitMask::phone().apply(entered);
  if (_type == "money" || _type == "double") {
    // The sign and the separators are removed so that text already formatted can be read again:
    // "$1,234.50" gives 1234.5. Text that is no number counts as 0.
    QString plain = entered;
    plain.remove(u'$').remove(u',');
    const double value = plain.toDouble();
    return _type == "money" ? MathUtils::currencyFormat(value) : NumberText::fixed(value, 2);
  }
  return entered;
}

qint64 NumberInputEntry::_cents() const {
  QString plain = _text;
  plain.remove(u'$').remove(u',');
  bool ok = false;
  const double value = plain.toDouble(&ok);
  // Rounding matters because 19.99 * 100 comes out just below 1999 in floating point, and plain
  // truncation would lose a cent.
  return ok ? qint64(std::llround(value * 100)) : 0;
}

void NumberInputEntry::_setCents(qint64 cents) {
  const double value = double(cents) / 100.0;
  _text = _type == "money" ? MathUtils::currencyFormat(value) : NumberText::fixed(value, 2);
}

void NumberInputEntry::press(const QString& label) {
  if (isAmount()) {
    // The text is the only state, so each key starts a new MoneyEntry from its cents and writes
    // the outcome back. With 1.25 shown, "3" turns 125 cents into 1253, which is 12.53. A key that
    // the entry turns down leaves the text as it was.
    MoneyEntry amount(MoneyEntry::Field::amount, _cents());
    if (amount.key(label == u"backspace" ? QStringLiteral("back") : label)) _setCents(amount.cents());
    return;
  }
  if (label == "backspace") {
    if (_text.isEmpty()) return;
    QString rest = _text;
    rest.chop(1);
    // The shortened text is formatted again, so that a phone number goes back through its mask.
    _text = format(rest);
    return;
  }
  _text = format(_text + label);
}

void NumberInputEntry::type(QChar c) {
  if (_type == "phone") {
    _text = format(_text + c);
  } else if (isAmount()) {
    if (c >= u'0' && c <= u'9') press(QString(c));
  } else {
    // The filter runs over the whole text and not just the new character: "A1" followed by '2'
    // gives "12".
    _text = _numberInputDigitsOnly(_text + c);
  }
}

QVariant NumberInputEntry::result() const {
  if (isAmount()) {
    QString plain = _text;
    plain.remove(u'$').remove(u',');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : 0.0;
  }
  if (_type == "int") {
    bool ok = false;
    const qint64 value = _text.toLongLong(&ok);
    // Empty text and a number too large for 64 bits both give 0; "007" gives 7.
    return ok ? value : qint64(0);
  }
  return _text;
}

// The order of initialisation matters: the base reads o.title before `o` is moved into _o, and
// _entry is then built from _o, so _o must stay declared before _entry. The close handler reads _o
// only when tapped. A "double" with an unsuitable initValue makes this constructor throw.
NumberInputPopup::NumberInputPopup(Options o, QWidget* parent)
    : DialogCard({.key = "NumberInputDialog",
                  .titleLook = TitleLook::band,
                  .title = o.title,
                  .titleHeight = spi(100),
                  .titleFontSize = spi(25),
                  .onClose = [this] { if (!_closed) { _closed = true; closeDialog(this, _o.closeGivesNothing ? QVariant() : _o.initValue); } },
                  .closeSize = spi(50),
                  .closeInset = spi(15),
                  .radius = spi(5),
                  .width = std::clamp(spi(500), 280, 500),
                  .padding = QMargins(spi(80), spi(20) + spi(5), spi(80), spi(20) + hi(30))},
                 parent),
      _o(std::move(o)),
      _entry(_o.inputType, _o.initValue) {
  const int inner = width() - 2 * spi(80);
  QVBoxLayout* column = body();
  _field = new QLineEdit(_entry.text(), this);
  _field->setObjectName("NumberInputField");
  KitStyle::readOnlyField(_field, {.borderWidth = 2, .radius = 4, .text = KitStyle::Ink::primary});
  _field->setFont(KitStyle::font(ThemeScope::current(), spi(35), QFont::Bold));
  ScreenWatch::onTheme(_field, [this] { _field->setFont(KitStyle::font(ThemeScope::current(), spi(35), QFont::Bold)); });
  _field->setFixedWidth(inner);
  column->addWidget(_field, 0, Qt::AlignHCenter);
  column->addSpacing(spi(25));

  auto* pad = new QWidget(this);
  pad->setObjectName("NumberInputPopupKeyboard");
  auto* grid = new QGridLayout(pad);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(0);
  grid->setVerticalSpacing(spi(10));
  // Three square keys share the inner width after spi(20) is set aside for gaps: 340 with 20 aside
  // gives (340 - 20) / 3 = 106. The lower bound of 1 keeps the size positive on a very narrow
  // card.
  const int side = std::max(1, (inner - spi(20)) / 3);
  const QStringList labels = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "00", "0", "backspace"};
  const DialogParts::Face keyFace{.fill = KitStyle::Ink::primaryLight, .text = KitStyle::Ink::primary,
                                  .border = KitStyle::Ink::primary, .radius = 3};
  for (int i = 0; i < labels.size(); ++i) {
    const QString label = labels[i];
    const bool back = label == "backspace";
    // The object name uses the label even for backspace, whose visible text stays empty because a
    // glyph is drawn instead.
    auto* key = DialogParts::button(pad, "NumberInputButton_" + label, back ? QString() : label, 25, QFont::Normal,
                                    keyFace, [this, label] { _press(label); }, side);
    key->setFixedWidth(side);
    if (back)
      KitStyle::themedGlyph(key, AppIcons::backspaceOutlined, 22,
                            [](const AppTheme& theme) { return AppTheme::color(theme.primaryColor); });
    grid->addWidget(key, i / 3, i % 3, Qt::AlignCenter);
  }
  pad->setFixedWidth(inner);
  column->addWidget(pad, 0, Qt::AlignHCenter);
  column->addSpacing(spi(25));
  auto* confirm = DialogParts::button(this, "NumberInputConfirmButton", "Confirm", spi(30), QFont::Normal,
                                      DialogParts::filled(spi(5)), [this] { _onConfirm(); }, spi(80));
  confirm->setFixedWidth(inner);
  column->addWidget(confirm, 0, Qt::AlignHCenter);
  if (_o.extraButton) {
    column->addSpacing(hi(15));
    // The pop-up becomes the parent of the caller's button and deletes it along with itself.
    _o.extraButton->setParent(this);
    column->addWidget(_o.extraButton, 0, Qt::AlignHCenter);
  }
  if (_o.listenKeyboard) qApp->installEventFilter(this);
}

void NumberInputPopup::_show() { _field->setText(_entry.text()); }

void NumberInputPopup::_change(const std::function<void(NumberInputEntry&)>& change) {
  NumberInputEntry next = _entry;
  change(next);
  // Refuses by dropping the copy, so _entry never holds the excess: with a maximum of 100, "5"
  // after 20.00 would give 200.05 and is ignored. An amount equal to the maximum is accepted, and
  // kinds other than amounts are not limited.
  if (_o.maxValue && next.isAmount() && next.result().toDouble() > *_o.maxValue) return;
  _entry = next;
}

void NumberInputPopup::_press(const QString& label) {
  _change([&label](NumberInputEntry& entry) { entry.press(label); });
  _show();
}

void NumberInputPopup::_onConfirm() {
  if (_closed) return;
  const QVariant result = _entry.result();
  // A value equal to the minimum passes. One below it closes the dialog with the failure message
  // as its result, so callers must tell that type from a number.
  if (_o.minValue && _entry.isAmount() && result.toDouble() < *_o.minValue) {
    _closed = true;
    closeDialog(this, QVariant::fromValue(FailedAlertMessage{i18n("supervisorContext")}));
    return;
  }
  if (_o.minValue && _o.inputType == "int" && double(result.toLongLong()) < *_o.minValue) {
    _closed = true;
    closeDialog(this, QVariant::fromValue(FailedAlertMessage{i18n("supervisorContext")}));
    return;
  }
  // Set before closing, so that a second tap or Enter finds the dialog already closed.
  _closed = true;
  closeDialog(this, result);
}

bool NumberInputPopup::eventFilter(QObject* watched, QEvent* event) {
  if (_closed || event->type() != QEvent::KeyPress) return false;
  // A key travels from the window to the focused widget and up its parents; it is taken once,
  // where it is first delivered to the widget that has the focus (or the window when none has).
  QWidget* focus = QApplication::focusWidget();
  // This filter sits on the application and sees the same key once per receiver; without this test
  // one digit could be entered several times.
  if (focus ? watched != focus : !watched->isWindowType()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    _onConfirm();
    return false;
  }
  const QString text = key->text();
  // Keys without printable text, such as Shift or Tab, end here.
  if (text.isEmpty() || !text.at(0).isPrint()) return false;
  // Each character is tried by itself, so one refused for the maximum does not hold back those
  // after it.
  for (QChar c : text) _change([c](NumberInputEntry& entry) { entry.type(c); });
  _show();
  return false;
}

