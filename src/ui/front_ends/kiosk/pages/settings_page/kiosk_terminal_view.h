#pragma once

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "services/store/terminal/terminal_service.h"
#include "ui/runtime/guarded_action.h"

class QComboBox;
class QLineEdit;
class GuardedAction;

namespace kiosk {

// The "Terminal" tab of the kiosk's settings: the store server's address (chosen among the
// hosts of this kiosk's /24 that answer on the store server's port; shown while the local
// server is enabled), the card-payment test mode (in the test programs only), the local-server
// switch, the change of the settings code, the kiosk's terminal name and "Set Terminal" (which
// gives the store server a typed name, then stores the name the store server holds, and says
// plainly when it has none for this kiosk, refused or did not answer).
// Each time the view is made it scans the subnet once; the address list stays the stored address
// until every probe has ended, then becomes the hosts found, in the order they answered.
class TerminalView : public QWidget {
  Q_OBJECT
 public:
  // The staff code's change: a new code of four digits, typed twice.
  static inline const QString kNewCodeTitle = QStringLiteral("New settings code");
  static inline const QString kRepeatCodeTitle = QStringLiteral("The new code again");
  static inline const QString kCodeNotFourDigits = QStringLiteral("The settings code must be four digits. Nothing changed.");
  static inline const QString kCodesDiffer = QStringLiteral("The two codes differ. Nothing changed.");
  static inline const QString kCodeNotStored = QStringLiteral("The new settings code could not be stored. Nothing changed.");
  static inline const QString kCodeChanged = QStringLiteral("The settings code is changed.");
  // What Set Terminal says when the kiosk was not named ("%1": its device id).
  static inline const QString kNoName =
      QStringLiteral("This store server has no name for this kiosk (%1). Type a name above and tap Set Terminal to give it one.");
  static inline const QString kNameRefused = QStringLiteral("The store server did not take the kiosk's name");
  static inline const QString kNoAnswer =
      QStringLiteral("The store server did not answer. Check the Local Server IP and try again.");

  explicit TerminalView(QWidget* parent = nullptr);

  const QStringList& addresses() const { return _addresses; }
  bool isScanning() const { return _scanning; }
  GuardedAction* setTerminalAction() const { return _setTerminal; }
  QLineEdit* terminalNameField() const { return _nameField; }
  // What Set Terminal says for a registration that did not name the kiosk; empty when it did.
  static QString refusalOf(const TerminalService::Registration& done);

  // Starts the store-server scan (once per view); false when there is no network to scan.
  bool _discoverServer();
  // Stores a picked address; an address that is not an IP address is refused with a message.
  bool pickAddress(const QString& address);

 private:
  void _fillAddresses();
  // Set Terminal: the typed name given to the store server, then the name it holds stored.
  static QCoro::Task<ActionAnswer> _register(QPointer<QLineEdit> field);
  QCoro::Task<> _changeCode();
  void _showServerRow();

  QStringList _addresses;
  bool _scanning = false;
  bool _scanned = false;
  QComboBox* _serverBox = nullptr;
  QLineEdit* _nameField = nullptr;
  QWidget* _serverRow = nullptr;
  QWidget* _serverDivider = nullptr;
  GuardedAction* _setTerminal = nullptr;
  bool _changingCode = false;
};

}  // namespace kiosk
