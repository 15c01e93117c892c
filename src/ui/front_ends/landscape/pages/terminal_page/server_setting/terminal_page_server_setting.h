#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace landscape {

class TerminalPageTextInput;

// The Server tab: the store server's address ("local server") with the link that sets it to
// this machine, the store event key, and "Upload Logs" on the left; the note on the right.
//
// The store event key is entered here as a secret: the row starts empty (a stored key is never
// shown, only said to be there), masks what is typed, and hands it to the held settings, whose
// Save checks and stores it under "storeEventKey". It never reaches a log.
class TerminalPageServerSetting : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPageServerSetting(QWidget* parent = nullptr);

  TerminalPageTextInput* localServerRow() const { return _localServer; }
  TerminalPageTextInput* eventKeyRow() const { return _eventKey; }
  int localServerKeyVersion() const { return _keyVersion; }

  QCoro::Task<> uploadLogs();

 private:
  void _makeLocalServerRow();
  void _refresh();

  QVBoxLayout* _serverSlot = nullptr;
  TerminalPageTextInput* _localServer = nullptr;
  TerminalPageTextInput* _eventKey = nullptr;
  QPushButton* _localhost = nullptr;
  QPushButton* _upload = nullptr;
  QLabel* _note = nullptr;
  int _keyVersion = 0;
};

}  // namespace landscape
