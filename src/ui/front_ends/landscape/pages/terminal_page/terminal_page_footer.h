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

  // The refusals and the outcome of Save, in the language on screen.
  static QString missingIpText();
  static QString missingSerialText();
  static QString missingLocalServerText();
  static QString localServerNotAnAddressText();
  static QString badEventKeyText();
  static QString notStoredText();
  static QString mappingNotSavedText();
  static QString savedText();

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
