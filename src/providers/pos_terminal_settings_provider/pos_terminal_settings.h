#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "models/general/pos_terminal_setting.h"
#include "utils/async/state_holder.h"

// This terminal's own settings (provider "posTerminalSettingsProvider"). Built from the stored
// "posTerminalSetting" (or the defaults, then stored), with the server section following the
// stored "serverIp". The section setters edit the state only; setPosTerminalSetting stores the
// record, passes it to the customer-facing window, sends the shared-printer mapping when it
// changed, and makes the local server the terminal's server address. UI thread only.
class PosTerminalSettings : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("posTerminalSettingsProvider");

  PosTerminalSettings();

  static void defineProvider();
  static std::shared_ptr<PosTerminalSettings> read();

  const PosTerminalSetting& state() const { return _state; }

  // The stored record with `localServer` set to the stored "serverIp" (not stored); the
  // defaults, stored, when none is. A stored record that does not read is logged and left in
  // place; the defaults are used without storing them.
  static PosTerminalSetting getPosTerminalSetting();
  // The default record, stored.
  static PosTerminalSetting initPosTerminalSetting();

  void setGeneralSettingGeneral(PosTerminalGeneralSettingGeneral section);
  void setGeneralSettingMenu(PosTerminalGeneralSettingMenu section);
  void setGeneralSettingOrder(PosTerminalGeneralSettingOrder section);
  void setGeneralSettingNotification(PosTerminalGeneralSettingNotification section);
  void setGeneralSettingOther(PosTerminalGeneralSettingOther section);
  void setGeneralSettingHome(PosTerminalGeneralSettingHome section);
  void setDeviceSetting(PosTerminalDeviceSetting section);
  void setPaymentSetting(PosTerminalPaymentSetting section);
  void setServerSetting(PosTerminalServerSetting section);
  void setLocalPrinterSetting(PosTerminalLocalPrinterSetting section);
  // Also marks the shared printers changed, so the next save sends their mapping.
  void setSharedPrinterSetting(QList<PosTerminalLocalPrinterSettingOption> printers);

  // Replaces the state and saves it with its side effects (see the class comment). A local
  // server that is not an IP address is not stored as "serverIp" (logged; the record is).
  QCoro::Task<> setPosTerminalSetting(PosTerminalSetting setting);
  // Stores the state as it is, nothing else.
  void savePosTerminalSetting();
  // Drops unsaved edits (the shared-printers mark stays).
  void resetPosTerminalSetting();
  // Sends the mapping of the options with an id; true when the store server answered 200.
  static QCoro::Task<bool> saveSharedPrintersMapping(QList<PosTerminalLocalPrinterSettingOption> printers);
  bool sharedPrintersChanged() const { return _sharedPrintersChanged; }

  // Stores `address` as "serverIp" when it is an IP address; false (nothing stored) otherwise.
  // The one way the settings pages and the start-up settings file set the server address.
  static bool storeServerIp(const QString& address);

  // Passes a saved record to the customer-facing window; installed at start-up.
  using Relay = std::function<void(const PosTerminalSetting&)>;
  static void setCustomerDisplayRelay(Relay relay);

 private:
  template <class Change>
  void _edit(Change&& change) {
    _state = _state.copyWith(std::forward<Change>(change));
    emit changed();
  }

  PosTerminalSetting _state;
  bool _sharedPrintersChanged = false;
};
