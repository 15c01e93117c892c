#pragma once

#include <QColor>
#include <QList>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "utils/async/clock.h"

class QPushButton;

enum class VirtualKeyboardType { Numeric, Alphanumeric };
enum class VirtualKeyboardKeyType { Action, String };
enum class VirtualKeyboardKeyAction { Backspace, Return, Shift, Space };

struct VirtualKeyboardKey {
  VirtualKeyboardKeyType keyType = VirtualKeyboardKeyType::String;
  std::optional<QString> text;
  std::optional<QString> capsText;
  std::optional<VirtualKeyboardKeyAction> action;

  static VirtualKeyboardKey string(const QString& text) { return {VirtualKeyboardKeyType::String, text, text.toUpper(), {}}; }
  static VirtualKeyboardKey actionKey(VirtualKeyboardKeyAction action);
  bool operator==(const VirtualKeyboardKey&) const = default;
  // "q", "Backspace" … as used in the keys' object names.
  QString name() const;
};

// The holder of the text field the keys type into; the page puts the
// focused field into it.
struct TextControllerHolder {
  QPointer<QLineEdit> current;
};

// What the keyboard does, without widgets: the layouts, the edit of a key
// press, Shift, and the backspace repeat on the program's clock.
class VirtualKeyboardLogic {
 public:
  static constexpr int kRepeatMs = 250;
  static QList<QList<VirtualKeyboardKey>> layout(VirtualKeyboardType type);

  bool shiftOn() const { return _shiftOn; }
  bool backspaceHeld() const { return _backspaceHeld; }
  bool capitalsOnly = false;

  // The text after a key press; Shift switches shiftOn. Nothing changes
  // (nullopt) for Return and for Backspace on an empty text.
  std::optional<QString> press(const VirtualKeyboardKey& key, const QString& text);
  QString shown(const VirtualKeyboardKey& key) const;

  // A long press on Backspace: `deleteOne` runs every 250 ms while it is held;
  // the first tick after the release stops the timer.
  void startBackspaceRepeat(QObject* context, std::function<void()> deleteOne);
  void releaseBackspace() { _backspaceHeld = false; }
  bool repeatRunning() const { return _repeat.isActive(); }

 private:
  bool _shiftOn = false;
  bool _backspaceHeld = false;
  TimerHandle _repeat;
};

// The on-screen keyboard: it types into the holder's current field and puts
// the cursor at the end after every key.
class VirtualKeyboard : public QWidget {
  Q_OBJECT
 public:
  struct Params {
    VirtualKeyboardType type = VirtualKeyboardType::Alphanumeric;
    int height = 300;
    QColor textColor;  // invalid: the theme's full black
    int fontSize = 20;
    bool capitalsOnly = false;
    // Above 0: a key that would take the text past so many characters adds nothing. A longer
    // text the field already holds is never cut; Backspace shortens it.
    int maxLength = 0;
    // Runs after Return (the field's text is left as it is).
    std::function<void()> onReturn;
  };
  // A press held this long counts as a long press.
  static constexpr int kLongPressMs = 500;

  VirtualKeyboard(Params params, std::shared_ptr<TextControllerHolder> currentController,
                  QWidget* focusNode = nullptr, QWidget* parent = nullptr);

  // The parent rebuilt the keyboard with new values (the holder and focus node stay).
  void update(Params params);
  void onKeyPress(const VirtualKeyboardKey& key);

  const VirtualKeyboardLogic& logic() const { return _logic; }
  QFont keyFont() const { return _keyFont; }
  QList<QPushButton*> keyButtons() const { return _buttons; }

 private:
  void _build();
  void _relabel();
  void _backspacePressed();
  void _backspaceReleased();
  void _backspaceTapped();

  Params _p;
  std::shared_ptr<TextControllerHolder> _holder;
  QPointer<QWidget> _focusNode;
  VirtualKeyboardLogic _logic;
  QFont _keyFont;
  QList<QPushButton*> _buttons;
  QList<VirtualKeyboardKey> _keys;
  TimerHandle _longPress;
  bool _longPressed = false;
};
