#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "models/pos_terminal_setting.h"
#include "models/store/print/printer_mapper.h"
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

  // What a save did: each step that ran and whether it succeeded.
  struct SaveOutcome {
    bool stored = true;          // the record was written under "posTerminalSetting"
    bool mappingSaved = true;    // the shared-printer mapping was sent and taken (or had not changed)
    bool eventKeyStored = true;  // a new store event key was stored (or none was entered)
    bool ok() const { return stored && mappingSaved && eventKeyStored; }
  };

  // Replaces the state and saves it with its side effects (see the class comment), awaiting
  // each one. A mapping the store server did not take stays marked changed, so the next save
  // sends it again. A local server that is not an IP address is not stored as "serverIp"
  // (logged; the record is). A store event key entered since the last save is stored when it is
  // a valid key (an invalid one is not stored and fails the outcome).
  QCoro::Task<SaveOutcome> save(PosTerminalSetting setting);
  // The same without the outcome.
  QCoro::Task<> setPosTerminalSetting(PosTerminalSetting setting);
  // Drops every unsaved edit: the stored record again (as getPosTerminalSetting gives it), the
  // shared-printers mark, the mapping rows kept from the last load and an entered event key.
  void discardEdits();

  // The store server's shared-printer mapping of this terminal; none when it could not be read.
  static QCoro::Task<std::optional<QList<PrinterMapper>>> fetchSharedPrintersMapping();
  // The store server's print method ("image" or "text"), and setting it; true when taken.
  static QCoro::Task<QString> getPrintMethod();
  static QCoro::Task<bool> setPrintMethod(QString method);
  // Mapping rows of the store server that the printer editors do not show (a printer this
  // terminal's store data does not know, or of no shared kind). A save of the mapping sends
  // them again after the shown rows, so that editing on this terminal never deletes them.
  void keepUnshownPrinterMappings(QList<PrinterMapper> mappings) { _unshownMappings = std::move(mappings); }
  const QList<PrinterMapper>& unshownPrinterMappings() const { return _unshownMappings; }

  // A store event key typed on the settings page, stored by the next save (never logged); an
  // empty text withdraws it.
  void setStoreEventKey(QString base64Key);
  const std::optional<QString>& enteredStoreEventKey() const { return _enteredEventKey; }
  // Stores the state as it is, nothing else.
  void savePosTerminalSetting();
  // Drops unsaved edits (the shared-printers mark stays).
  void resetPosTerminalSetting();
  // Sends the mapping of the options with an id, followed by `unshown` as they are; true when
  // the store server answered 200. Every failure gives false.
  static QCoro::Task<bool> saveSharedPrintersMapping(QList<PosTerminalLocalPrinterSettingOption> printers,
                                                     QList<PrinterMapper> unshown = {});
  // The mapping records of the options with an id, in list order.
  static QList<PrinterMapper> mappingOf(const QList<PosTerminalLocalPrinterSettingOption>& printers);
  bool sharedPrintersChanged() const { return _sharedPrintersChanged; }

  // Stores `address` as "serverIp" when it is an IP address; false (nothing stored) otherwise.
  // The one way the settings pages and the start-up settings file set the server address.
  static bool storeServerIp(const QString& address);
  // Stores a payment section (the card terminal's type or address changed) with the rest of the
  // terminal's settings as they stand, the stored server address among them: the card-terminal
  // settings of the kiosk and the hand-held.
  static void storePaymentSetting(PosTerminalPaymentSetting section);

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
  QList<PrinterMapper> _unshownMappings;
  std::optional<QString> _enteredEventKey;
};
