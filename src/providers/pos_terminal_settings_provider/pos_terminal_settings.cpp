/*
 * Holds the terminal's settings record in memory and moves it between the pages, local storage,
 * the customer display relay and the printer API. The section setters change parts of the record
 * through _edit, and save() takes a whole record and carries it to its destinations. An entered
 * event key and a changed printer list wait in members until save() handles them or discardEdits()
 * drops them. The server address is also stored apart from the record, and that separate value
 * wins when the record is loaded.
 */
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"

#include <QLoggingCategory>
#include <QPointer>

#include <exception>
#include <utility>

#include "extensions/string_extension.h"
#include "local_storage/local_storage.h"
#include "models/store/print/printer_mapper.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "services/http/api_service/printer_api/printer_api.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"

Q_LOGGING_CATEGORY(lcPosSettings, "pos.settings")

namespace {

PosTerminalSettings::Relay& _relay() {
  // A function-local static is created at first use and shared by all instances, so the relay can
  // be set before a settings object exists.
  static PosTerminalSettings::Relay relay;
  return relay;
}

// The stored "serverIp" when it is an address; none for the built-in default, which is not one.
std::optional<QString> _storedServerAddress() {
  const QString ip = LocalStorage::serverIp();
  if (!StringExtension::isIpAddress(ip)) return std::nullopt;
  return ip;
}

PosTerminalSetting _defaults() {
  PosTerminalSetting s;
  const std::optional<Branch> branch = LocalStorage::branch();
  s.generalSetting.general.branchName = branch ? branch->name.value_or(QString()) : QString();
  s.generalSetting.general.terminalName = LocalStorage::terminalName();
  s.serverSetting.localServer = _storedServerAddress();
  return s;
}

}  // namespace

// Loading can also write: on a terminal with no stored record, getPosTerminalSetting() stores the
// defaults.
PosTerminalSettings::PosTerminalSettings() : _state(getPosTerminalSetting()) {}

void PosTerminalSettings::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<PosTerminalSettings>(); });
}

std::shared_ptr<PosTerminalSettings> PosTerminalSettings::read() {
  return Providers::read<PosTerminalSettings>(providerName);
}

void PosTerminalSettings::setCustomerDisplayRelay(Relay relay) { _relay() = std::move(relay); }

PosTerminalSetting PosTerminalSettings::initPosTerminalSetting() {
  PosTerminalSetting s = _defaults();
  // A failed write is only logged. The defaults are returned either way, and the next load finds
  // no record and tries again.
  if (!LocalStorage::setPosTerminalSetting(s)) LocalStorage::logNotStored(LocalStorage::Keys::posTerminalSetting);
  return s;
}

PosTerminalSetting PosTerminalSettings::getPosTerminalSetting() {
  std::optional<PosTerminalSetting> stored;
  try {
    stored = LocalStorage::posTerminalSetting();
  } catch (const std::exception& e) {
    // Kept as stored, so that nothing is lost; the defaults serve until the next save.
    qCWarning(lcPosSettings).noquote() << "The stored terminal settings do not read:" << e.what();
    return _defaults();
  }
  // Defaults are written only when nothing is stored. A record that exists but does not read was
  // handled above without a write, which would have overwritten it.
  if (!stored) return initPosTerminalSetting();
  const std::optional<QString> serverIp = _storedServerAddress();
  // The separately stored address overrides the record's. If the record names one address and
  // serverIp another, the caller gets a copy with the serverIp one; if serverIp is not an address,
  // the copy has none. The stored record itself is not rewritten here.
  if (stored->serverSetting.localServer == serverIp) return *stored;
  return stored->copyWith([&](PosTerminalSetting& s) { s.serverSetting = PosTerminalServerSetting{serverIp}; });
}

// Like the setters below, this replaces the whole section, so a caller that changes one field must
// start from the current section or it loses the others.
void PosTerminalSettings::setGeneralSettingGeneral(PosTerminalGeneralSettingGeneral section) {
  _edit([&](PosTerminalSetting& s) { s.generalSetting.general = std::move(section); });
}
void PosTerminalSettings::setGeneralSettingMenu(PosTerminalGeneralSettingMenu section) {
  _edit([&](PosTerminalSetting& s) { s.generalSetting.menu = std::move(section); });
}
void PosTerminalSettings::setGeneralSettingOrder(PosTerminalGeneralSettingOrder section) {
  _edit([&](PosTerminalSetting& s) { s.generalSetting.order = std::move(section); });
}
void PosTerminalSettings::setGeneralSettingNotification(PosTerminalGeneralSettingNotification section) {
  _edit([&](PosTerminalSetting& s) { s.generalSetting.notification = std::move(section); });
}
void PosTerminalSettings::setGeneralSettingOther(PosTerminalGeneralSettingOther section) {
  _edit([&](PosTerminalSetting& s) { s.generalSetting.other = std::move(section); });
}
void PosTerminalSettings::setGeneralSettingHome(PosTerminalGeneralSettingHome section) {
  _edit([&](PosTerminalSetting& s) { s.generalSetting.home = std::move(section); });
}
void PosTerminalSettings::setDeviceSetting(PosTerminalDeviceSetting section) {
  _edit([&](PosTerminalSetting& s) { s.deviceSetting = std::move(section); });
}
void PosTerminalSettings::setPaymentSetting(PosTerminalPaymentSetting section) {
  _edit([&](PosTerminalSetting& s) { s.paymentSetting = std::move(section); });
}
void PosTerminalSettings::setServerSetting(PosTerminalServerSetting section) {
  _edit([&](PosTerminalSetting& s) { s.serverSetting = std::move(section); });
}
void PosTerminalSettings::setLocalPrinterSetting(PosTerminalLocalPrinterSetting section) {
  _edit([&](PosTerminalSetting& s) { s.localPrinterSetting = std::move(section); });
}
void PosTerminalSettings::setSharedPrinterSetting(QList<PosTerminalLocalPrinterSettingOption> printers) {
  // Makes the next save() send the printer mapping to the server. The lists are not compared, so
  // setting the same printers again counts as a change too.
  _sharedPrintersChanged = true;
  _edit([&](PosTerminalSetting& s) { s.sharedPrinterSetting = std::move(printers); });
}

// The result tells only whether the text was an IP address: a failed write is logged and still
// gives true.
bool PosTerminalSettings::storeServerIp(const QString& address) {
  if (!StringExtension::isIpAddress(address)) {
    qCWarning(lcPosSettings) << "The server address is not an IP address; it is not stored";
    return false;
  }
  if (!LocalStorage::setServerIp(address)) LocalStorage::logNotStored(LocalStorage::Keys::serverIp);
  return true;
}

// The local steps all come before the one co_await, so the record, relay, address and event key
// are dealt with even when the server cannot be reached. A failing step does not stop the later
// ones; it is noted in the outcome or in the log.
QCoro::Task<PosTerminalSettings::SaveOutcome> PosTerminalSettings::save(PosTerminalSetting setting) {
  QPointer<PosTerminalSettings> self(this);
  SaveOutcome outcome;
  _state = std::move(setting);
  emit changed();
  if (!LocalStorage::setPosTerminalSetting(_state)) {
    LocalStorage::logNotStored(LocalStorage::Keys::posTerminalSetting);
    outcome.stored = false;
  }
  if (_relay()) _relay()(_state);
  const std::optional<QString>& localServer = _state.serverSetting.localServer;
  // A missing or empty local server leaves the stored address as it was.
  if (localServer && !localServer->isEmpty()) storeServerIp(*localServer);
  if (_enteredEventKey) {
    // The exchange empties the entry before it is tried, so a rejected key is reported once and
    // not tried again by the next save. storeKey() runs only for a key that passed isValidKey().
    const QString key = *std::exchange(_enteredEventKey, std::nullopt);
    if (!StoreEventCipher::isValidKey(key) || !StoreEventCipher::storeKey(key)) {
      qCWarning(lcPosSettings) << "The entered store event key is not a valid key; it is not stored";
      outcome.eventKeyStored = false;
    }
  }
  if (_sharedPrintersChanged) {
    // Cleared before the request and not after it: a printer edit made while the request runs sets
    // the flag again, and clearing it afterwards would lose that edit.
    _sharedPrintersChanged = false;
    bool sent = false;
    try {
      // The request works on its own copies, because _state and _unshownMappings may change while
      // it is in flight.
      QList<PosTerminalLocalPrinterSettingOption> rows = _state.sharedPrinterSetting.list();
      QList<PrinterMapper> unshown = _unshownMappings;
      sent = co_await saveSharedPrintersMapping(std::move(rows), std::move(unshown));
    } catch (const std::exception& e) {
      qCWarning(lcPosSettings).noquote() << "The shared printer mapping was not sent:" << e.what();
    }
    // Nothing but the local outcome may be used once the object is gone.
    if (!self) co_return outcome;
    if (!sent) {
      // Sent again by the next save.
      _sharedPrintersChanged = true;
      outcome.mappingSaved = false;
    }
  }
  co_return outcome;
}

QCoro::Task<> PosTerminalSettings::setPosTerminalSetting(PosTerminalSetting setting) {
  co_await save(std::move(setting));
}

void PosTerminalSettings::discardEdits() {
  // The pending flags and entries are cleared first, because the reset emits changed() and
  // listeners should then find no edits left.
  _sharedPrintersChanged = false;
  _unshownMappings.clear();
  _enteredEventKey.reset();
  resetPosTerminalSetting();
}

// Keeps the text as entered; it is checked and stored only by save().
void PosTerminalSettings::setStoreEventKey(QString base64Key) {
  // An emptied field keeps the stored key.
  if (base64Key.isEmpty()) {
    _enteredEventKey.reset();
  } else {
    _enteredEventKey = std::move(base64Key);
  }
  emit changed();
}

// nullopt means the mapping could not be read, while an empty list means the server answered with
// no mappings. Callers should keep the two apart.
QCoro::Task<std::optional<QList<PrinterMapper>>> PosTerminalSettings::fetchSharedPrintersMapping() {
  try {
    const PrinterApi api;
    QList<PrinterMapper> mapping = co_await api.getPrintersMapping();
    co_return mapping;
  } catch (const std::exception& e) {
    qCWarning(lcPosSettings).noquote() << "The shared printer mapping was not read:" << e.what();
    co_return std::nullopt;
  }
}

// A failed read gives "image", so a caller cannot tell it from a server that answered "image".
QCoro::Task<QString> PosTerminalSettings::getPrintMethod() {
  try {
    const PrinterApi api;
    const QString method = co_await api.getPrintMethod();
    co_return method;
  } catch (const std::exception& e) {
    qCWarning(lcPosSettings).noquote() << "The print method was not read:" << e.what();
    co_return QStringLiteral("image");
  }
}

QCoro::Task<bool> PosTerminalSettings::setPrintMethod(QString method) {
  try {
    const PrinterApi api;
    // False can mean that the call answered false or that it failed; only the failure is logged.
    const bool taken = co_await api.setPrintMethod(method);
    co_return taken;
  } catch (const std::exception& e) {
    qCWarning(lcPosSettings).noquote() << "The print method was not set:" << e.what();
    co_return false;
  }
}

// Writes the record and nothing else: the relay, the separate server address, the event key and
// the printer mapping are left to save().
void PosTerminalSettings::savePosTerminalSetting() {
  if (!LocalStorage::setPosTerminalSetting(_state)) LocalStorage::logNotStored(LocalStorage::Keys::posTerminalSetting);
}

void PosTerminalSettings::resetPosTerminalSetting() {
  _state = getPosTerminalSetting();
  emit changed();
}

QList<PrinterMapper> PosTerminalSettings::mappingOf(const QList<PosTerminalLocalPrinterSettingOption>& printers) {
  QList<PrinterMapper> mappings;
  for (const PosTerminalLocalPrinterSettingOption& option : printers) {
    // An option without an id gives no mapping, so the result can be shorter than the input: three
    // options, one of them without an id, give two mappings.
    if (option.id.isEmpty()) continue;
    mappings.append(PrinterMapper{.printerId = option.id,
                                  .printerIp = option.ip,
                                  .heightmm = PrinterMapper::fromInches(option.height),
                                  .widthmm = PrinterMapper::fromInches(option.width),
                                  .beeps = option.beep,
                                  .commandSet = option.commandSet});
  }
  return mappings;
}

// Sends the shown printers and the unshown mappings as one list, shown ones first: two options
// with ids and one unshown mapping make three entries. It has no handler of its own, so a failed
// call throws into save(), which catches it and keeps the change pending.
QCoro::Task<bool> PosTerminalSettings::saveSharedPrintersMapping(QList<PosTerminalLocalPrinterSettingOption> printers,
                                                                 QList<PrinterMapper> unshown) {
  QList<PrinterMapper> mappings = mappingOf(printers);
  mappings.append(unshown);
  const PrinterApi api;
  const bool taken = co_await api.saveSharedPrintersMapping(mappings);
  co_return taken;
}

void PosTerminalSettings::storePaymentSetting(PosTerminalPaymentSetting section) {
  const std::shared_ptr<PosTerminalSettings> settings = read();
  settings->setPaymentSetting(std::move(section));
  // Taken after the payment section was set, so it includes it. It is the whole state, so edits
  // pending in other sections are stored along with it.
  PosTerminalSetting whole = settings->state();
  // Storing the record makes its local server the server address: it is the stored one, never
  // an address the record was built with before another was picked.
  whole.serverSetting.localServer = LocalStorage::serverIp();
  // The caller does not wait for the save and gets no outcome; setPosTerminalSetting() drops it.
  spawn(settings->setPosTerminalSetting(std::move(whole)), nullptr);
}
