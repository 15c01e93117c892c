#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/pos_terminal_setting.h"

class QPushButton;

class ActionAnswer;
class GuardedAction;

namespace landscape {

// The footer of the terminal settings page: "Reload POS" on the left, "Cancel" and "Save" on the
// right, on a bar 200 high with a shadow above it.
//
// Save first reports what the text rows still hold back (their debounces), then checks the held
// record, in this order, stopping at the first failure with its message: the terminal name,
// the payment terminal's fields, the local server (not empty, and an IP address: it becomes
// "http://" + address + ":5000"), an entered store event key. Only then is a changed terminal
// name sent to the store server, so a refused check never leaves the server with a name the
// terminal did not keep. The record is stored with every step awaited; "Settings Saved" is shown
// only when each step succeeded (a mapping the store server did not take, or a record that was
// not written, is said so and the page stays), and after it closes the route stack is replaced
// by the home route.
class TerminalPageFooter : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 200;
  static constexpr int kButtonWidth = 350, kButtonHeight = 150;

  static inline const QString kMissingIp = QStringLiteral("The IP Address can not be empty for this payment terminal.");
  static inline const QString kMissingSerial =
      QStringLiteral("The Hardware Serial Number can not be empty for this payment terminal.");
  static inline const QString kMissingLocalServer = QStringLiteral("The Local Server can not be empty.");
  static inline const QString kLocalServerNotAnAddress =
      QStringLiteral("The Local Server must be an IP address, without a port or a path.");
  static inline const QString kBadEventKey =
      QStringLiteral("The Store Event Key must be the 44 Base64 characters of the store server's key.");
  static inline const QString kNotStored = QStringLiteral("The settings could not be stored on this terminal.");
  static inline const QString kMappingNotSaved =
      QStringLiteral("The settings are stored, but the store server did not take the shared printers. Save again to retry.");
  static inline const QString kSaved = QStringLiteral("Settings Saved");

  explicit TerminalPageFooter(QWidget* parent = nullptr);

  QPushButton* reloadButton() const { return _reload; }
  QPushButton* cancelButton() const { return _cancel; }
  QPushButton* saveButton() const { return _save; }

  // The checks of Save that need no server; the message of the first that fails.
  static std::optional<QString> checkPaymentSetting(const PosTerminalPaymentSetting& payment);
  static std::optional<QString> checkLocalServer(const PosTerminalServerSetting& server);
  static std::optional<QString> checkStoreEventKey(const std::optional<QString>& entered);
  static bool hasTerminalName(const PosTerminalSetting& setting);

  // The buttons' actions. Save runs one at a time: the checks, then the rename and the save under
  // the loading mask; a press meanwhile does nothing, and a save the store or the terminal did
  // not take is shown as a failure and never as "Settings Saved".
  QCoro::Task<> onSave();
  QCoro::Task<> reloadPOS();
  void cancel();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _build();
  QCoro::Task<bool> _checkTerminalName(PosTerminalSetting setting);
  QCoro::Task<> _showFailedAlert(QString message);
  QCoro::Task<ActionAnswer> _checkAndSave();
  QCoro::Task<ActionAnswer> _renameAndSave();
  QCoro::Task<ActionAnswer> _reloadAll();

  QPushButton* _reload = nullptr;
  QPushButton* _cancel = nullptr;
  QPushButton* _save = nullptr;
  GuardedAction* _saveAsk = nullptr;  // the press: the checks, the save, the outcome
  GuardedAction* _saveRun = nullptr;  // the rename and the save under the mask
  GuardedAction* _reloadRun = nullptr;  // Reload POS
  std::optional<QString> _saveFailure;
};

}  // namespace landscape
