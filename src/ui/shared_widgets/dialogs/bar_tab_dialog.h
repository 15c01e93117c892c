#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

#include "ui/shared_widgets/dialog_card.h"

class QLineEdit;

// Confirms a newly opened bar tab (the card hold went through for `authorized` dollars) and
// asks for the guest's name, prefilled with the name the order has. Closes with the name from
// "send" or Enter, never with an empty one: an empty field keeps the dialog open. It has no
// way to close without a name, and a tap outside does not close it.
class BarTabDialog : public DialogCard {
  Q_OBJECT
 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;
  // The badge of the confirmation row: a green seal with a white tick on it.
  static constexpr char32_t kBadgeGlyph = 0xf32b;
  static constexpr char32_t kTickGlyph = 0xf353;

  BarTabDialog(double authorized, QString name, QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }

  // Opens the dialog on the navigator of `context` and answers the name it closed with;
  // nothing when there is no navigator.
  static QCoro::Task<std::optional<QString>> ask(QWidget* context, double authorized, QString name);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void _submit(const QString& text);

  QLineEdit* _field = nullptr;
  bool _closed = false;
};

// The landscape screens name these in their own namespace too.
namespace landscape {
using ::BarTabDialog;
}  // namespace landscape
