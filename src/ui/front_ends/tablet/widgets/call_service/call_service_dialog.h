#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include "ui/front_ends/tablet/widgets/header/header_buttons.h"
#include "ui/shared_widgets/dialog_card.h"

class ActionAnswer;
class GuardedAction;
class QLineEdit;

namespace tablet {

// The texts a call for service sends, English and Chinese on two lines.
namespace CallServiceText {
inline const QString checkOut = QStringLiteral("Asked to checkout\n請求結帳");
inline const QString moreWater = QStringLiteral("Asked for more water\n請求加水");
// "Other: " and the request, then "其它: " and the request again.
QString other(const QString& request);
// The name of the tablet's own table ("" without one).
QString tableName();
// Sends a call for the tablet's table and waits for the store's answer: accepted once the store
// has taken it; a refusal or a failure has been shown by the notification service by then.
QCoro::Task<ActionAnswer> send(QString description);
}  // namespace CallServiceText

// Call service in the menu's title bar: opens the call-service dialog.
class HeaderCallServiceButton : public HeaderButton {
  Q_OBJECT
 public:
  explicit HeaderCallServiceButton(QWidget* parent = nullptr);
};

// The guest's three calls: the bill, more water, or a request of their own words. The bill and
// water are sent at once and the dialog closes; the success notice shows only once the store has
// taken the call (a refusal shows the store's words instead).
class CallServiceDialog : public DialogCard {
  Q_OBJECT
 public:
  explicit CallServiceDialog(QWidget* parent = nullptr);
  GuardedAction* action() const { return _action; }
  void submitOnClicked(int index);

 private:
  GuardedAction* _action = nullptr;
  int _index = 0;
};

// A request in the guest's own words. Only the last press within 400 ms of the others sends; an
// empty field sends nothing. The dialog closes with the success notice once the store has taken
// the request, and stays with the words typed when it has not.
class CallServiceOtherDialog : public DialogCard {
  Q_OBJECT
 public:
  static inline const QString kDebounceTag = QStringLiteral("callOtherService");
  static constexpr qint64 kDebounceMs = 400;

  explicit CallServiceOtherDialog(QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }
  GuardedAction* action() const { return _action; }
  void onSubmit();

 private:
  QLineEdit* _field = nullptr;
  GuardedAction* _action = nullptr;
};

// "Ready to pay?": yes calls for the bill, cancel closes.
class CallServiceCheckOutDialog : public DialogCard {
  Q_OBJECT
 public:
  explicit CallServiceCheckOutDialog(QWidget* parent = nullptr);
  GuardedAction* action() const { return _action; }

 private:
  GuardedAction* _action = nullptr;
};

// The success notice of a call, in the centre of the screen.
void showCallServiceSuccess();

}  // namespace tablet
