#pragma once

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "models/customer/customer.h"
#include "utils/async/state_holder.h"

class IconButton;
struct StatusAlertStyle;

namespace landscape {

// The customer being edited on the customer page, and the page's selected customer: a
// changeable value of one record (none for no selected customer), shared by the panels and the
// form's sections.
using CustomerHolder = ValueHolder<Customer::Ptr>;

// How every section of the customer form edits the record, and the debounced writes it waits
// for. Each field writes under a tag of its own, so an edit of one field never cancels the
// write still pending for another; a save runs every pending write first, so it sends what was
// typed.
namespace CustomerEdit {
inline const QString kTagPrefix = QStringLiteral("customerPage/");
constexpr qint64 kTypingMs = 500;
// Stores a copy of the held record with `change` applied (a new record when none is held).
void edit(CustomerHolder& holder, const std::function<void(Customer&)>& change);
// Runs the writes still waiting, the address write-back after the field edits that start it;
// how many ran.
int flushPending();
// Drops them (another record is loaded in the form).
void cancelPending();
// Shows the translation of `key` on a label or a button, or as a field's hint, and again after
// every switch of language once the page's root retranslates (retranslate).
void translate(QWidget* widget, const QString& key);
void retranslate(QWidget* root);
// Takes a widget off the screen and out of its parent now (so no search finds it again) and
// deletes it on the next turn: it may be the one whose control asked for the change.
void discard(QWidget* widget);
// Opens a status alert (SuccessfulAlert::style() …) over the page and completes when it has
// been closed.
QCoro::Task<> alert(QWidget* context, const StatusAlertStyle& style, QString message);
}  // namespace CustomerEdit

// The one-line text input of the customer form: a bordered box of the given size with the hint
// in grey while empty. It keeps its own text, taking a new value only when the value is not none
// and differs from what it shows (the cursor then after the last character). Each keystroke
// starts the 500-ms wait of its tag again; the change callback then gets the latest text. While
// it has the focus and holds text, a clear control empties it and reports "" at once, replacing
// any write still waiting.
class CustomerPageFormTextInput : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QString key;  // object name; the field is key + "Field", the clear control key + "Clear"
    int width = 0;   // design units; 0: stretch
    int height = 70;
    QString tag;  // the debounce tag, below CustomerEdit::kTagPrefix
    std::optional<QString> value;
    std::function<void(const QString&)> onChanged;
    std::optional<QString> hint;
  };
  explicit CustomerPageFormTextInput(Options options, QWidget* parent = nullptr);

  // `reset` (another customer in the form) shows the value whatever was typed, none as "".
  void setValue(const std::optional<QString>& value, bool reset = false);
  // A new tag (a card that moved); a write still waiting under the old one is run first.
  void setTag(const QString& tag);
  QLineEdit* field() const { return _field; }
  IconButton* clearButton() const { return _clear; }
  QString debounceTag() const { return CustomerEdit::kTagPrefix + _o.tag; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _edited(const QString& text);
  void _showClear();

  Options _o;
  QLineEdit* _field = nullptr;
  IconButton* _clear = nullptr;
};

}  // namespace landscape
