/*
 * Builds an on-screen keyboard from rows of key descriptions and writes the edited text into the
 * field currently in the holder. A click goes to onKeyPress, which asks VirtualKeyboardLogic for
 * the new text and then applies the length limit and the caret position. Backspace takes its own
 * path through pressed, released and clicked, so that a long press repeats and a short one deletes
 * once. A theme change or new parameters rebuild the buttons, while the logic object, and with it
 * the Shift state, stays.
 */
#include "ui/shared_widgets/virtual_keyboard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/routing_observer/routing_observer.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

VirtualKeyboardKey VirtualKeyboardKey::actionKey(VirtualKeyboardKeyAction action) {
  // Backspace and Shift keep both texts unset; shown gives an empty string for them.
  VirtualKeyboardKey key{VirtualKeyboardKeyType::Action, {}, {}, action};
  if (action == VirtualKeyboardKeyAction::Space) key.text = key.capsText = QString(" ");
  if (action == VirtualKeyboardKeyAction::Return) key.text = key.capsText = QString("\n");
  return key;
}

QString VirtualKeyboardKey::name() const {
  if (keyType == VirtualKeyboardKeyType::String) return text.value_or(QString());
  switch (action.value_or(VirtualKeyboardKeyAction::Return)) {
    case VirtualKeyboardKeyAction::Backspace: return "Backspace";
    case VirtualKeyboardKeyAction::Return: return "Return";
    case VirtualKeyboardKeyAction::Shift: return "Shift";
    case VirtualKeyboardKeyAction::Space: return "Space";
  }
  return {};
}

// Rows from top to bottom, keys from left to right. Shift appears twice in the alphanumeric
// layout, so two buttons there share one object name.
QList<QList<VirtualKeyboardKey>> VirtualKeyboardLogic::layout(VirtualKeyboardType type) {
  using K = VirtualKeyboardKey;
  using A = VirtualKeyboardKeyAction;
  auto texts = [](const QStringList& list) {
    QList<K> keys;
    for (const QString& t : list) keys << K::string(t);
    return keys;
  };
  if (type == VirtualKeyboardType::Numeric)
    return {texts({"1", "2", "3"}), texts({"4", "5", "6"}), texts({"7", "8", "9"}),
            texts({".", "0"}) << K::actionKey(A::Backspace)};
  return {texts({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}),
          texts({"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"}) << K::actionKey(A::Backspace),
          texts({"a", "s", "d", "f", "g", "h", "j", "k", "l", ";", "'"}) << K::actionKey(A::Return),
          QList<K>{K::actionKey(A::Shift)} + texts({"z", "x", "c", "v", "b", "n", "m", ".com", ".", "-"})
              << K::actionKey(A::Shift),
          QList<K>{K::string("@"), K::actionKey(A::Space), K::string("_")}};
}

QString VirtualKeyboardLogic::shown(const VirtualKeyboardKey& key) const {
  const bool caps = _shiftOn || capitalsOnly;
  // Capitals come from toUpper when the key is made: "q" becomes "Q" and ".com" becomes ".COM",
  // while "1" and ";" stay the same.
  return (caps ? key.capsText : key.text).value_or(QString());
}

// Works on the text's end, not on a caret. An action key must have its action set, as actionKey
// does, because it is dereferenced without a check.
std::optional<QString> VirtualKeyboardLogic::press(const VirtualKeyboardKey& key, const QString& text) {
  if (key.keyType == VirtualKeyboardKeyType::String) return text + shown(key);
  switch (*key.action) {
    case VirtualKeyboardKeyAction::Backspace:
      if (text.isEmpty()) return std::nullopt;
      return text.chopped(1);
    case VirtualKeyboardKeyAction::Space: return text + " ";
    case VirtualKeyboardKeyAction::Shift:
      // With capitals only, Shift has nothing to switch.
      if (!capitalsOnly) _shiftOn = !_shiftOn;
      return text;
    // Return gives the same text back, not nullopt, so the caller has to recognise it by the key's
    // action.
    case VirtualKeyboardKeyAction::Return: return text;
  }
  return std::nullopt;
}

void VirtualKeyboardLogic::startBackspaceRepeat(QObject* context, std::function<void()> deleteOne) {
  _backspaceHeld = true;
  // Stops a repeat still running from an earlier press, so two timers do not delete side by side.
  _repeat.cancel();
  _repeat = Clock::instance().repeating(kRepeatMs, context, [this, deleteOne = std::move(deleteOne)] {
    if (!_backspaceHeld) {
      _repeat.cancel();
      return;
    }
    deleteOne();
  });
}

VirtualKeyboard::VirtualKeyboard(Params params, std::shared_ptr<TextControllerHolder> currentController,
                                 QWidget* focusNode, QWidget* parent)
    : QWidget(parent), _p(params), _holder(std::move(currentController)), _focusNode(focusNode) {
  setObjectName("VirtualKeyboard");
  // Its keys type into the focused field: a tap on them leaves the field focused.
  setProperty(RoutingObserver::kKeepsFieldFocus, true);
  _logic.capitalsOnly = _p.capitalsOnly;
  _keyFont = KitStyle::font(ThemeScope::current(), _p.fontSize);
  _build();
  ScreenWatch::onTheme(this, [this] {
    // Changes the family alone, so the size and weight set before are kept; the rebuild then gives
    // the buttons the new font and colours.
    _keyFont.setFamily(ThemeScope::current().fontFamily);
    _build();
  });
}

// Hides QWidget::update for callers of this class, so a plain repaint has to be asked for as
// QWidget::update().
void VirtualKeyboard::update(Params params) {
  _p = params;
  _logic.capitalsOnly = _p.capitalsOnly;
  _keyFont = KitStyle::font(ThemeScope::current(), _p.fontSize, 600);
  _build();
}

// Can be run again at any time after construction on the same widget. The old buttons are deleted
// at once, so pointers obtained earlier from keyButtons() must not be used afterwards.
void VirtualKeyboard::_build() {
  qDeleteAll(_buttons);
  _buttons.clear();
  _keys.clear();
  // A widget accepts a new layout only once its old one is gone; without this the new column would
  // not be installed.
  delete layout();
  setFixedHeight(_p.height);
  const AppTheme theme = ThemeScope::current();
  // A fifth of the height, for the alphanumeric layout's five rows. At 300 a row is 60, and with a
  // margin of 5 its buttons are 50 high. The numeric layout has four rows and uses the same key
  // height.
  const int keyHeight = _p.height / 5;
  const int margin = ri(5);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const QColor text = _p.textColor.isValid() ? _p.textColor : KitStyle::ink(theme, KitStyle::Ink::strongText);
  const KitStyle::FaceStyle face{.background = KitStyle::ink(theme, KitStyle::Ink::cardFill), .text = text, .radius = 4,
                                 .pressed = AppTheme::color(theme.primaryColorLight)};
  for (const auto& keys : VirtualKeyboardLogic::layout(_p.type)) {
    auto* row = new QHBoxLayout();
    row->setSpacing(margin * 2);
    row->setContentsMargins(margin, margin, margin, margin);
    for (const VirtualKeyboardKey& key : keys) {
      auto* button = new QPushButton(this);
      button->setObjectName("VirtualKeyboardKey-" + key.name());
      button->setFocusPolicy(Qt::NoFocus);
      button->setFixedHeight(keyHeight - 2 * margin);
      button->setFont(_keyFont);
      KitStyle::applyFace(button, face);
      if (key.keyType == VirtualKeyboardKeyType::Action) {
        // Return is the default here; the other three actions replace the glyph, and Backspace its
        // size and colour too.
        char32_t glyph = AppIcons::keyboardReturn;
        int size = _p.fontSize;
        QColor tint = text;
        if (key.action == VirtualKeyboardKeyAction::Shift) glyph = AppIcons::arrowUpward;
        if (key.action == VirtualKeyboardKeyAction::Space) glyph = AppIcons::spaceBar;
        if (key.action == VirtualKeyboardKeyAction::Backspace) {
          glyph = AppIcons::backspaceOutlined;
          size = 50;
          tint = AppTheme::color(theme.primaryColor);
        }
        button->setIcon(QIcon(IconProvider::instance().glyph(glyph, size, tint, button->devicePixelRatioF())));
        button->setIconSize(QSize(size, size));
      }
      if (key.action == VirtualKeyboardKeyAction::Backspace) {
        connect(button, &QPushButton::pressed, this, &VirtualKeyboard::_backspacePressed);
        connect(button, &QPushButton::released, this, &VirtualKeyboard::_backspaceReleased);
        connect(button, &QPushButton::clicked, this, &VirtualKeyboard::_backspaceTapped);
      } else {
        // The key is captured by value, because the loop's reference is into a temporary layout.
        connect(button, &QPushButton::clicked, this, [this, key] { onKeyPress(key); });
      }
      row->addWidget(button, 1);
      _buttons << button;
      // Kept in step with _buttons: _relabel pairs the two lists by index.
      _keys << key;
    }
    column->addLayout(row);
  }
  // Sets the first labels as well, and after a rebuild shows capitals if Shift was on.
  _relabel();
}

void VirtualKeyboard::_relabel() {
  for (int i = 0; i < _buttons.size(); ++i)
    if (_keys[i].keyType == VirtualKeyboardKeyType::String) _buttons[i]->setText(_logic.shown(_keys[i]));
}

void VirtualKeyboard::onKeyPress(const VirtualKeyboardKey& key) {
  if (_focusNode) _focusNode->setFocus();
  QLineEdit* field = _holder ? _holder->current.data() : nullptr;
  // This comes before the logic is asked, so without a field Shift does not switch and onReturn
  // does not run.
  if (!field) return;
  const auto text = _logic.press(key, field->text());
  if (key.action == VirtualKeyboardKeyAction::Shift) _relabel();
  if (key.action == VirtualKeyboardKeyAction::Return && _p.onReturn) {
    // The field is not touched after the callback. Without a callback, Return goes on below and
    // just moves the caret to the end.
    _p.onReturn();
    return;
  }
  if (!text) return;
  // A key is refused whole, not cut: with a limit of 10 and 8 characters, ".com" would make 12 and
  // adds nothing. The length comparison lets Backspace shorten a text already past the limit.
  if (_p.maxLength > 0 && text->size() > field->text().size() && text->size() > _p.maxLength) return;
  // Skipped for an unchanged text, so Shift does not make the field emit textChanged.
  if (*text != field->text()) field->setText(*text);
  field->setSelection(int(text->size()), 0);
  field->setCursorPosition(int(text->size()));
}

void VirtualKeyboard::_backspacePressed() {
  // Clears what an earlier long press left behind when the finger slid off and no click followed.
  _longPressed = false;
  _longPress.cancel();
  _longPress = Clock::instance().singleShot(kLongPressMs, this, [this] {
    _longPressed = true;
    _logic.startBackspaceRepeat(this, [this] {
      // Goes through onKeyPress, so every repeat reads the field's current text; on an empty text
      // it changes nothing.
      onKeyPress(VirtualKeyboardKey::actionKey(VirtualKeyboardKeyAction::Backspace));
    });
  });
}

// The key is let go, or the finger slid off it: a long press stops repeating either way.
void VirtualKeyboard::_backspaceReleased() {
  _longPress.cancel();
  // _longPressed is left set here: Qt emits released before clicked, and _backspaceTapped still
  // has to see it to skip its own deletion.
  if (_longPressed) _logic.releaseBackspace();
}

// A tap completed on the key (released over it). A tap whose finger slid off before the release
// is cancelled and deletes nothing; after a long press the repeat has done the deleting.
void VirtualKeyboard::_backspaceTapped() {
  if (_longPressed) {
    _longPressed = false;
    return;
  }
  onKeyPress(VirtualKeyboardKey::actionKey(VirtualKeyboardKeyAction::Backspace));
}
