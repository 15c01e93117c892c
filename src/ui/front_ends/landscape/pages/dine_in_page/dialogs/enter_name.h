#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

#include "ui/shared_widgets/dialog_card.h"

class QLineEdit;

namespace landscape {

// Asks for one name (a bar guest's, a table's): a title band, a centred field that takes the
// focus and capitalises sentences, and "confirm", which closes with the text as it stands,
// empty included. A tap outside closes it with nothing.
class EnterName : public DialogCard {
  Q_OBJECT
 public:
  static constexpr int kWidth = 500;
  EnterName(QString titleKey, std::optional<QString> initialText = std::nullopt, QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }

  // Opens the dialog on the navigator of `context`; the text it closed with, or none.
  static QCoro::Task<std::optional<QString>> ask(QWidget* context, QString titleKey,
                                                 std::optional<QString> initialText = std::nullopt);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* _field = nullptr;
  bool _closed = false;
};

}  // namespace landscape
