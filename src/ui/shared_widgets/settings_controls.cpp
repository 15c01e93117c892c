/*
 * Builds themed drop-downs and checks typed network addresses. Edits of an AddressField, typed or
 * made by its keypad, go through _textChanged() to _check(), at once or after a rest. _check()
 * parses the text with checkedAddress() and either calls onAddress or shows the error label.
 * Whether that label is hidden is also the result of the last check, which commit() and
 * errorText() read. Palettes are filled once, when a control is built.
 */
#include "ui/shared_widgets/settings_controls.h"

#include <QComboBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "extensions/string_extension.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/virtual_keyboard.h"
#include "utils/async/debouncer.h"

namespace {

// A drop-down changes only when it is opened and a row is chosen: a wheel turn over it scrolls
// the page under it instead (a page scrolled with the pointer over a drop-down changed its choice).
class SettingsComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

}  // namespace

namespace SettingsControls {

QComboBox* comboBox(const QString& name, int fontPx, int width, int height, QWidget* parent) {
  auto* box = new SettingsComboBox(parent);
  box->setObjectName(name);
  box->setFont(KitStyle::font(ThemeScope::current(), fontPx));
  // A width or height of 0 or less sets no fixed size, so the layout decides that side.
  if (width > 0) box->setFixedWidth(width);
  if (height > 0) box->setFixedHeight(height);
  box->setFocusPolicy(Qt::NoFocus);
  // Drawn by the style from its palette; the pages are built again after a theme change.
  QPalette palette = box->palette();
  for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
    palette.setColor(role, KitStyle::ink(KitStyle::Ink::cardFill));
  for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText, QPalette::PlaceholderText})
    palette.setColor(role, KitStyle::ink(KitStyle::Ink::text));
  palette.setColor(QPalette::Highlight, KitStyle::ink(KitStyle::Ink::primary));
  palette.setColor(QPalette::HighlightedText, KitStyle::ink(KitStyle::Ink::onPrimary));
  box->setPalette(palette);
  return box;
}

void fill(QComboBox* box, const QList<Entry>& entries, const QString& value) {
  // Blocks the box's signals until the function returns, so handlers of a changed choice do not
  // take the refill for a choice by the user.
  const QSignalBlocker quiet(box);
  box->clear();
  for (const auto& [v, label] : entries) box->addItem(label, v);
  for (int i = 0; i < box->count(); ++i) box->setItemData(i, Qt::AlignCenter, Qt::TextAlignmentRole);
  // Needed even when no row should show: adding the first item to an empty drop-down selects it.
  // findData() gives -1 for an unknown value, which clears the choice.
  box->setCurrentIndex(value.isEmpty() ? -1 : box->findData(value));
}

// Three outcomes that callers must tell apart: nullopt is a refusal, an empty string is "no
// address", anything else is a valid address. A text of blanks only is trimmed to the empty string
// and so is not refused here.
std::optional<QString> checkedAddress(const QString& typed) {
  const QString address = typed.trimmed();
  if (address.isEmpty()) return address;
  if (StringExtension::isIpAddress(address)) return address;
  return std::nullopt;
}

QString notAnAddressText(const QString& typed) {
  return QStringLiteral("\"%1\" is not an IP address; it is not saved").arg(typed.trimmed());
}

}  // namespace SettingsControls

AddressField::AddressField(Options options, QWidget* parent) : QWidget(parent), _o(std::move(options)) {
  // Settled before anything else, because resting, cancelling and isResting() all find the pending
  // check by this tag.
  if (_o.debounceTag.isEmpty()) _o.debounceTag = _o.key;
  setObjectName(_o.key + QStringLiteral("Box"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  // The starting value is set before the signals are connected, so it is neither checked nor
  // handed on by itself.
  _field = new QLineEdit(_o.value, this);
  _field->setObjectName(_o.key);
  _field->setAlignment(Qt::AlignCenter);
  _field->setFont(KitStyle::font(ThemeScope::current(), _o.fontPx));
  _field->setFixedSize(_o.width, _o.height);
  _field->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
  QPalette palette = _field->palette();
  palette.setColor(QPalette::Base, KitStyle::ink(KitStyle::Ink::cardFill));
  palette.setColor(QPalette::Text, KitStyle::ink(KitStyle::Ink::text));
  _field->setPalette(palette);
  column->addWidget(_field);
  _error = new QLabel(this);
  _error->setObjectName(_o.key + QStringLiteral("Error"));
  _error->setWordWrap(true);
  _error->setFixedWidth(_o.width);
  // Three fifths of the field's font, but at least 10: a font of 20 gives 12, one of 15 would give
  // 9 and is raised to 10.
  _error->setFont(KitStyle::font(ThemeScope::current(), std::max(10, _o.fontPx * 3 / 5)));
  KitStyle::inkText(_error, KitStyle::Ink::danger);
  _error->hide();
  column->addWidget(_error);
  // textEdited comes only from edits by the user, so a setText() from the program does not start a
  // check here.
  connect(_field, &QLineEdit::textEdited, this, [this] { _textChanged(); });
  if (_o.keypad) {
    auto holder = std::make_shared<TextControllerHolder>();
    holder->current = _field;
    VirtualKeyboard::Params params;
    params.type = VirtualKeyboardType::Numeric;
    params.height = _o.keypadHeight;
    params.fontSize = _o.fontPx;
    auto* pad = new VirtualKeyboard(params, holder, _field, this);
    pad->setObjectName(_o.key + QStringLiteral("Keypad"));
    pad->setFixedWidth(_o.width);
    KitStyle::fill(pad, KitStyle::Ink::pageBackground);  // the white keys on the page's grey
    pad->hide();
    _keypad = pad;
    column->addWidget(pad);
    _field->installEventFilter(this);
    // The pad's keys set the text; it is checked after its rest like a typed one.
    connect(_field, &QLineEdit::textChanged, this, [this] {
      // setText() clears the modified flag while typing sets it, so this skips typed edits, which
      // textEdited has already reported. With the pad hidden, a text set by the program starts no
      // check.
      if (_keypad && _keypad->isVisible() && !_field->isModified()) _textChanged();
    });
  }
}

void AddressField::_textChanged() {
  if (_o.restMs <= 0) {
    _check();
    return;
  }
  Debouncer::debounce(_o.debounceTag, _o.restMs, this, [this] { _check(); });
}

bool AddressField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _field && _keypad) {
    // A press counts as well as FocusIn, since a field that already has the focus gets no new
    // FocusIn when tapped.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) _keypad->show();
    else if (event->type() == QEvent::FocusOut) _keypad->hide();
  }
  return QWidget::eventFilter(watched, event);
}

AddressField::~AddressField() {
  // A text still resting when the field goes is checked and handed on like any other.
  if (Debouncer::isPending(_o.debounceTag)) {
    // The child widgets are deleted later, by the base destructor, so _check() can still read
    // them. onAddress or onRefused may therefore run during destruction, and what they capture
    // must still be alive.
    Debouncer::cancel(_o.debounceTag);
    _check();
  }
}

// isHidden() tells only whether the label itself was hidden; isVisible() would also be false while
// the page around it is not shown, and the error would be lost.
QString AddressField::errorText() const { return _error->isHidden() ? QString() : _error->text(); }

bool AddressField::isResting() const { return Debouncer::isPending(_o.debounceTag); }

bool AddressField::commit() {
  // Dropped first, so that the same text is not checked a second time when the rest ends.
  Debouncer::cancel(_o.debounceTag);
  _check();
  return _error->isHidden();
}

void AddressField::_check() {
  const QString typed = _field->text();
  const std::optional<QString> address = SettingsControls::checkedAddress(typed);
  // Refuses both a text that is no address and an empty one where an address is required; the two
  // differ only in the message. The field keeps the typed text for correction.
  if (!address || (address->isEmpty() && !_o.allowEmpty)) {
    _error->setText(address ? QStringLiteral("An IP address is needed") : SettingsControls::notAnAddressText(typed));
    _error->show();
    if (_o.onRefused) _o.onRefused();
    return;
  }
  _error->clear();
  _error->hide();
  // The trimmed address is passed on without comparing it with the previous one, so a repeated
  // commit() reports the same address again.
  if (_o.onAddress) _o.onAddress(*address);
}
