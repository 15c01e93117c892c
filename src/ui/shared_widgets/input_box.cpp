/*
 * Builds three controls that dress a QLineEdit in the theme and report its text through callbacks.
 * InputBox makes its own field, while NumberInputBox and InputTextField take one from the caller
 * and put it in their layout. Each sets its look in the constructor and again on a theme change,
 * through a handler given to ScreenWatch. NumberInputBox passes the text through parseDecimal
 * before it reports, and InputTextField passes edits through an optional formatter and keeps the
 * error that validate() found for its styling.
 */
#include "ui/shared_widgets/input_box.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace {
// The look of a form field: primary outline, the strong text colour in the error and disabled states.
QString fieldSheet(const AppTheme& theme, bool outlined, bool error, const QMargins& pad, int fontPx) {
  const QString strong = QString("1px solid %1").arg(KitStyle::css(theme.strongTextColor));
  const QString line = !outlined ? QString("none")
                       : error   ? strong
                                 : QString("1px solid %1").arg(KitStyle::css(theme.primaryColor));
  // The numbered places are filled from the lowest up across the chained calls, so the arguments
  // follow the numbers and not the order in the sheet: %10 stands early in the text but is filled
  // near the end.
  return QString("QLineEdit { color: %1; background: %10; border: %2; border-radius: 4px; padding: %3px %4px %5px %6px;"
                 " font-size: %7px; selection-background-color: %8; }"
                 "QLineEdit:disabled { border: %9; color: %11; }")
      .arg(KitStyle::css(theme.selectionColor), line)
      .arg(pad.top())
      .arg(pad.right())
      .arg(pad.bottom())
      .arg(pad.left())
      .arg(fontPx)
      .arg(KitStyle::css(theme.primaryColorLight), outlined ? strong : QString("none"))
      .arg(KitStyle::css(theme.cardFillColor), KitStyle::css(theme.disabledTextColor));
}
}  // namespace

InputBox::InputBox(std::function<void(const QString&)> onChanged, QString hintText, QWidget* parent)
    : QWidget(parent) {
  setObjectName("InputBox");
  // Without this attribute a plain QWidget subclass does not paint the background and border of
  // its style sheet.
  setAttribute(Qt::WA_StyledBackground);
  setFixedSize(spi(270), 50);
  _field = new QLineEdit(this);
  _field->setObjectName("InputBoxField");
  _field->setPlaceholderText(hintText);
  const auto restyle = [this] {
    const AppTheme theme = ThemeScope::current();
    setStyleSheet(KitStyle::frameSheet("InputBox", KitStyle::ink(theme, KitStyle::Ink::cardFill), AppTheme::color(theme.primaryColor), 1, 4));
    _field->setFont(KitStyle::font(theme, spi(22)));
    QPalette pal = _field->palette();
    pal.setColor(QPalette::PlaceholderText, AppTheme::color(theme.hintTextColor));
    _field->setPalette(pal);
    _field->setStyleSheet(fieldSheet(theme, false, false, QMargins(spi(10), 0, spi(10), 0), spi(22)));
  };
  restyle();
  ScreenWatch::onTheme(this, restyle);
  auto* row = new QHBoxLayout(this);
  // One pixel on each side keeps the field from covering the 1 px outline that the sheet draws.
  row->setContentsMargins(1, 1, 1, 1);
  row->addWidget(_field);
  connect(_field, &QLineEdit::textChanged, this, [onChanged = std::move(onChanged)](const QString& text) {
    if (onChanged) onChanged(text);
  });
}

std::optional<double> parseDecimal(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  bool ok = false;
  // "12.5" gives 12.5, while "1.2.3" and a lone "." pass the validator of NumberInputBox but fail
  // here and give nullopt.
  const double value = text.toDouble(&ok);  // QString::toDouble reads the C locale
  if (!ok) return std::nullopt;
  return value;
}

NumberInputBox::NumberInputBox(QLineEdit* controller, std::function<void(std::optional<double>)> onChanged,
                               Options o, QWidget* parent)
    : QWidget(parent) {
  setObjectName("NumberInputBox");
  setAttribute(Qt::WA_StyledBackground);
  const AppTheme theme = ThemeScope::current();
  setFixedSize(o.width, o.height);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(0);
  // The field becomes a child of this box, so Qt deletes it with the box for as long as it stays
  // one.
  controller->setParent(this);
  controller->setObjectName(controller->objectName().isEmpty() ? QString("NumberInputBoxField") : controller->objectName());
  controller->setAlignment(Qt::AlignCenter);
  controller->setReadOnly(!o.enabled);
  controller->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // A default-made QFont counts as no choice and gives way to the theme's font.
  controller->setFont(o.font != QFont() ? o.font : KitStyle::font(theme, 16));
  controller->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), controller));
  row->addWidget(controller, 1);
  if (!o.unit.isEmpty()) {
    _unit = new QLabel(o.unit, this);
    _unit->setObjectName("NumberInputBoxUnit");
    _unit->setAlignment(Qt::AlignCenter);
    _unit->setFont(KitStyle::font(theme, spi(22)));
    row->addWidget(_unit);
  }
  // The options are copied into the handler because it runs again on theme changes, long after the
  // constructor's parameter is gone.
  const auto restyle = [this, controller, o] {
    const AppTheme theme = ThemeScope::current();
    setStyleSheet(KitStyle::frameSheet("NumberInputBox", KitStyle::ink(theme, KitStyle::Ink::cardFill), AppTheme::color(theme.primaryColor), 1, o.borderRadius));
    controller->setStyleSheet(QString("QLineEdit { border: none; background: transparent; color: %1; padding: %2px %3px %4px %5px; }")
                                  .arg(KitStyle::css(theme.selectionColor))
                                  .arg(o.padding.top())
                                  .arg(o.padding.right())
                                  .arg(o.padding.bottom())
                                  .arg(o.padding.left()));
    if (!_unit) return;
    // The unit's right corners take a radius one less than the frame's, to lie inside its 1 px
    // outline: 4 becomes 3, and 0 stays 0.
    _unit->setStyleSheet(QString("QLabel { background: %1; color: %8; border-left: 1px solid %2;"
                                 " border-top-right-radius: %3px; border-bottom-right-radius: %3px;"
                                 " padding: %4px %5px %6px %7px; }")
                             .arg(KitStyle::css(theme.primaryColorLight), KitStyle::css(theme.primaryColor))
                             .arg(std::max(0, o.borderRadius - 1))
                             .arg(o.padding.top())
                             .arg(o.padding.right())
                             .arg(o.padding.bottom())
                             .arg(o.padding.left())
                             .arg(KitStyle::css(theme.strongTextColor)));
  };
  restyle();
  ScreenWatch::onTheme(this, restyle);
  // textChanged also fires when code sets the text, so the owner hears of those changes as well.
  connect(controller, &QLineEdit::textChanged, this, [onChanged = std::move(onChanged)](const QString& text) {
    if (onChanged) onChanged(parseDecimal(text));
  });
}

InputTextField::InputTextField(QLineEdit* controller, Options options, QWidget* parent)
    : QWidget(parent), _field(controller), _o(std::move(options)) {
  setObjectName("InputTextField");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _field->setParent(this);
  _field->setEchoMode(QLineEdit::Normal);
  _field->setReadOnly(_o.readOnly);
  _field->setAlignment(_o.textAlign | Qt::AlignVCenter);
  _field->setPlaceholderText(_o.hintText);
  if (_o.keyboardType == KeyboardType::number) _field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  if (_o.keyboardType == KeyboardType::phone) _field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  // Focus comes by click and not by the Tab key.
  _field->setFocusPolicy(Qt::ClickFocus);
  const AppTheme theme = ThemeScope::current();
  _field->setFont(KitStyle::font(theme, _o.fontSize));
  row->addWidget(_field, 1);
  if (_o.suffixMenu) {
    _o.suffixMenu->setParent(this);
    row->addWidget(_o.suffixMenu);
  }
  column->addLayout(row);
  _errorLabel = new QLabel(this);
  _errorLabel->setObjectName("InputTextFieldError");
  _errorLabel->setFont(KitStyle::font(theme, 12));
  KitStyle::inkText(_errorLabel, AppTheme::color(theme.colorScheme.error));
  _errorLabel->hide();
  column->addWidget(_errorLabel);
  _restyle();
  ScreenWatch::onTheme(this, [this] { _restyle(); });
  // The owner hears of each edit once, with the text the filter kept: the line
  // edit tells textChanged of the raw edit after this handler has run, so the
  // report goes out from here.
  connect(_field, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (_o.inputFormatter) {
      // The formatter's text replaces the entry only when it differs, since setText moves the
      // cursor to the end. setText does not emit textEdited, so this handler does not run again:
      // with a digits-only formatter "12a" becomes "12" and is reported once.
      const QString kept = _o.inputFormatter(text);
      if (kept != text) _field->setText(kept);
    }
    if (_o.onChanged) _o.onChanged(_field->text());
  });
}

void InputTextField::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The focus is asked for at each show and not only at the first.
  if (_o.autofocus) _field->setFocus();
}

bool InputTextField::validate() {
  // No validator, a nullopt and an empty message all count as valid and clear an earlier error.
  // _error is set before _restyle, which picks the outline from it.
  _error = _o.validator ? _o.validator(_field->text()).value_or(QString()) : QString();
  _errorLabel->setText(_error);
  _errorLabel->setVisible(!_error.isEmpty());
  _restyle();
  return _error.isEmpty();
}

void InputTextField::_restyle() {
  const AppTheme theme = ThemeScope::current();
  _field->setStyleSheet(fieldSheet(theme, true, !_error.isEmpty(), _o.contentPadding, _o.fontSize));
}
