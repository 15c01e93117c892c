#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "models/pos_terminal_setting.h"
#include "ui/front_ends/landscape/pages/terminal_page/payment_setting/terminal_page_payment_setting_magtek.h"

class QVBoxLayout;

namespace landscape {

class TerminalPageDropdown;
class TerminalPageSwitch;
class TerminalPageTextInput;
class TerminalPagePrinterHealthStatus;

// The terminal's address with its reachability dot, from the device health check.
class TerminalPagePaymentSettingTerminalStatus : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPagePaymentSettingTerminalStatus(QString ip, QWidget* parent = nullptr);
  TerminalPagePrinterHealthStatus* dot() const { return _dot; }
  QString ip() const { return _ip; }

 private:
  QString _ip;
  TerminalPagePrinterHealthStatus* _dot = nullptr;
};

// The fields of one terminal type (PAX, Dejavoo, Clover, CardConnect, Adyen, SPIn, CodePay),
// each written alone into the held payment section.
class TerminalPagePaymentSettingPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPagePaymentSettingPanel(QString terminalType, QWidget* parent = nullptr);
  QString terminalType() const { return _type; }
  void refresh(const PosTerminalPaymentSetting& payment);

  TerminalPageTextInput* ipInput() const { return _ip; }
  TerminalPageTextInput* serialInput() const { return _serial; }
  TerminalPageSwitch* signatureSwitch() const { return _signature; }
  TerminalPageSwitch* tipSwitch() const { return _tip; }
  TerminalPageSwitch* clover2ndDisplaySwitch() const { return _clover; }
  TerminalPageDropdown* modeDropdown() const { return _mode; }
  TerminalPagePaymentSettingTerminalStatus* status() const { return _status; }
  // PAX only: renews the terminal's pinned certificate (a manager's right), and says the new
  // fingerprint. A terminal swapped at the same address is refused on every sale until then.
  QCoro::Task<> renewPin();
  static QString pinRenewedMessage(const QString& ip, const std::optional<QString>& fingerprint);

 private:
  QWidget* _gap();

  QString _type;
  QVBoxLayout* _column = nullptr;
  TerminalPageTextInput* _ip = nullptr;
  QWidget* _statusSlot = nullptr;
  TerminalPagePaymentSettingTerminalStatus* _status = nullptr;
  TerminalPageTextInput* _serial = nullptr;
  TerminalPageSwitch* _signature = nullptr;
  TerminalPageSwitch* _tip = nullptr;
  TerminalPageSwitch* _clover = nullptr;
  TerminalPageDropdown* _mode = nullptr;
};

// The Payment tab: the terminal-type dropdown and under it the panel of the chosen type (none
// for "none", "local" and unknown codes); the right column is empty.
class TerminalPagePaymentSetting : public QWidget {
  Q_OBJECT
 public:
  static const QStringList& terminalTypes();

  explicit TerminalPagePaymentSetting(QWidget* parent = nullptr);
  TerminalPageDropdown* typeDropdown() const { return _type; }
  TerminalPagePaymentSettingPanel* panel() const { return _panel; }
  TerminalPagePaymentSettingMagtek* magtekPanel() const { return _magtek; }

 private:
  void _refresh();

  TerminalPageDropdown* _type = nullptr;
  QVBoxLayout* _panelSlot = nullptr;
  QString _shownType;
  QPointer<TerminalPagePaymentSettingPanel> _panel;
  QPointer<TerminalPagePaymentSettingMagtek> _magtek;
};

}  // namespace landscape
