#pragma once

#include <QString>

#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/shared_widgets/dialog_card.h"

class QLineEdit;

// One line of free text, typed or scanned into the entry: confirm and Enter close with the text
// as it stands (empty included, never trimmed), cancel with nothing.
class TextInputDialog : public DialogCard {
  Q_OBJECT
 public:
  struct Options {
    QString title;
    QString message;
    QString initialText;
    QString hintText;
    QString cancelText = "Cancel";
    QString confirmText = "Confirm";
  };
  explicit TextInputDialog(Options options, QWidget* parent = nullptr);
  QLineEdit* field() const { return _input; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* _input = nullptr;
  bool _closed = false;
  DialogParts::KeyboardRoom* _keyboardRoom = nullptr;
};

// The landscape screens name these in their own namespace too.
namespace landscape {
using ::TextInputDialog;
}  // namespace landscape
