#pragma once

#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_setting_row.h"

class QLabel;
class Button;

namespace landscape {

// A switch row: the box shows `onText` ("On") or `offText` ("Off") centred at 30, in the
// primary colour or grey while disabled; a tap on the box, unless disabled, reports the opposite
// value. The row shows a new value only when its owner gives it one (update).
class TerminalPageSwitch : public TerminalPageSettingRow {
  Q_OBJECT
 public:
  struct Options {
    QString key;
    QString title;
    bool value = false;
    std::function<void(bool)> onChanged;
    std::optional<QString> onText;
    std::optional<QString> offText;
    bool disabled = false;
  };
  explicit TerminalPageSwitch(Options options, QWidget* parent = nullptr);

  void update(Options options);
  const Options& options() const { return _o; }
  QString shownText() const;
  QPushButton* toggle() const { return _toggle; }

 private:
  void _show();

  Options _o;
  QPushButton* _toggle = nullptr;
};

// A button row: the kit's button in the primary colour fills the box, its text white at 30.
class TerminalPageButton : public TerminalPageSettingRow {
  Q_OBJECT
 public:
  struct Options {
    QString key;
    QString title;
    QString buttonText;
    std::function<void()> onPressed;
  };
  explicit TerminalPageButton(Options options, QWidget* parent = nullptr);
  Button* button() const { return _button; }

 private:
  void _build();

  Options _o;
  Button* _button = nullptr;
};

}  // namespace landscape
