#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>
#include <optional>

#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_setting_row.h"

class IconButton;

namespace landscape {

// A text row. The field starts with `value` and keeps its own text from then on: a later value
// is shown only by a new row (or by resetText). An editable field reports its text 1 s after the
// last keystroke, under a debounce of its own row (its key), so that typing in one row never
// cancels what another row still has to report; the page's Save reports every waiting text at
// once first (flushAll). The clear button (shown while the editable field holds text, decided
// at each focus change) empties the field and reports "" at once. A read-only field is grey,
// centred and reports nothing.
//
// A secret row (`secret`) masks its text with "•", has an eye button in place of the clear
// button that shows or masks the text, a near-white box, and never writes its text to a log.
class TerminalPageTextInput : public TerminalPageSettingRow {
  Q_OBJECT
 public:
  static constexpr qint64 kDebounceMs = 1000;
  static inline const QString kTagPrefix = QStringLiteral("terminalPage/");

  struct Options {
    QString key;  // object name; also names the row's debounce
    QString title;
    std::optional<QString> value;
    bool readOnly = false;
    std::function<void(const QString&)> onChanged;
    QString hintText;
    bool secret = false;
  };
  explicit TerminalPageTextInput(Options options, QWidget* parent = nullptr);

  QLineEdit* field() const { return _field; }
  IconButton* clearButton() const { return _clear; }
  IconButton* eyeButton() const { return _eye; }
  bool isObscured() const { return _obscured; }
  QString debounceTag() const { return kTagPrefix + _o.key; }
  // Shows a new text without reporting it.
  void resetText(const QString& text);
  // Updates the title and the callback of a row that stays.
  void setOnChanged(std::function<void(const QString&)> onChanged) { _o.onChanged = std::move(onChanged); }

  // Reports every text still waiting for its debounce (the page's Save).
  static int flushAll();
  // Drops them (the page's Cancel).
  static void cancelAll();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _edited(const QString& text);
  void _focusChanged();
  void _restyleField();

  Options _o;
  QLineEdit* _field = nullptr;
  IconButton* _clear = nullptr;
  IconButton* _eye = nullptr;
  bool _obscured = true;
};

}  // namespace landscape
