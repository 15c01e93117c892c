#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

#include "models/menu/void_reason.h"
#include "ui/shared_widgets/dialog_card.h"

class Button;
class QLabel;
class QVBoxLayout;

// The dialog, shared by the front ends, in which staff pick why a sent line is deleted ("item")
// or an order is voided ("order"): one button per reason of the store data, in its order, and "OK". The choice is
// held by name and starts at the first reason marked default. "OK" closes with the chosen name; with
// nothing chosen it stays and asks for a reason, and on a store that has set no reasons it says so
// and closes with nothing. A tap beside the dialog closes it with nothing.
class DeleteReasonView : public DialogCard {
  Q_OBJECT
 public:
  // The reasons for a type: the void reasons for "order", the line-delete reasons otherwise.
  static QList<VoidReason> reasonsFor(const QString& type);

  explicit DeleteReasonView(QString type, QWidget* parent = nullptr);

  // Opens the dialog on the navigator of `context` and gives the text it closed with.
  static QCoro::Task<std::optional<QString>> show(QWidget* context, QString type);

  QString chosen() const { return _chosen; }
  // The same as a tap on the reason at that position; a reason without a name is not chosen.
  void choose(int index);
  void confirm();

 private:
  void _restyleButtons();

  QString _type;
  QList<VoidReason> _reasons;
  QString _chosen;
  QList<Button*> _buttons;
  QLabel* _hint = nullptr;
  bool _closed = false;
};

// The landscape screens name it in their own namespace too.
namespace landscape {
using ::DeleteReasonView;
}  // namespace landscape
