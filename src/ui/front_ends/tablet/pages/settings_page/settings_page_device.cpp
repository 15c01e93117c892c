#include "ui/front_ends/tablet/pages/settings_page/settings_page_device.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "extensions/string_extension.h"
#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/device_setting_service/device_setting_service.h"
#include "services/payment_terminal/terminal_type_utils.h"
#include "services/store/payment/payment_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_widgets.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/magtek_reader_row.h"
#include "ui/shared_widgets/settings_controls.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"
#include "utils/async/clock.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "platform/firebase_analytics_utils.h"
#include "utils/async/providers.h"

namespace tablet {
namespace {

std::shared_ptr<DeviceSettingService> _deviceSettings() {
  const QString name = QString::fromLatin1(DeviceSettingService::kProviderName);
  if (!Providers::exists(name)) DeviceSettingService::defineProvider();
  return Providers::read<DeviceSettingService>(name);
}

QList<SettingsControls::Entry> _selfOrderPrinters() {
  QList<SettingsControls::Entry> printers;
  if (const std::shared_ptr<const Data> data = DataService::storeData())
    for (const std::shared_ptr<Printer>& p : data->printers)
      if (p && p->selfOrderPrinter.value_or(false)) printers.append({p->id, p->name.value_or(QString())});
  return printers;
}

bool _showsTerminalIp(const QString& type) { return TerminalTypeUtils::usesAddress(type); }

AddressField* _addressField(const QString& key, const QString& tag, const std::optional<QString>& value,
                            std::function<void(const QString&)> onAddress) {
  AddressField::Options o;
  o.key = key;
  o.value = value.value_or(QString());
  o.fontPx = spi(32);
  o.width = wi(560);
  o.height = hi(90);
  o.restMs = 300;
  o.debounceTag = tag;
  o.onAddress = std::move(onAddress);
  return new AddressField(o);
}

}  // namespace

const QStringList& SettingsPageDevice::terminalTypes() {
  // The Adyen card reader is never offered (TerminalTypeUtils::supportAdyenCardReader).
  static const QStringList types{QStringLiteral("pax"), QStringLiteral("dejavoo"), QStringLiteral("adyenTerminal"),
                                 QStringLiteral("magtek")};
  return types;
}

QString SettingsPageDevice::notSaved() { return QStringLiteral("Not saved: "); }

SettingsPageDevice::SettingsPageDevice(std::function<void(bool)> setHasUnsaved, bool branded, QWidget* parent)
    : QWidget(parent), _branded(branded), _unsaved(std::move(setHasUnsaved), this) {
  setObjectName("SettingsPageDevice");
  spawn(FirebaseAnalyticsUtils::logTab(QStringLiteral("DeviceTab")), nullptr);
  _stored = _deviceSettings()->state();
  _copy = _stored;
  if (!_copy.creditCardTerminal) _copy.creditCardTerminal = DeviceSettingCCTerminal{};

  // A stored sales printer the store no longer prints the tablet's receipts on goes, address too.
  const QList<SettingsControls::Entry> printers = _selfOrderPrinters();
  if (!printers.isEmpty() && _copy.salesPrinter) {
    const QString id = _copy.salesPrinter->printerId.value_or(QString());
    if (std::none_of(printers.begin(), printers.end(), [&](const auto& p) { return p.first == id; })) _copy.salesPrinter.reset();
  }

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("SettingsPageDeviceList");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* list = new QWidget(scroll);
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // System.
  column->addWidget(SettingsPageParts::heading(QStringLiteral("System Setting"), list));
  _serverField = _addressField(QStringLiteral("TabletSettingLocalServerIp"), QStringLiteral("localServerIp"), _copy.localServerIp,
                               [this](const QString& address) {
                                 _edit([&](DeviceSetting& s) { s.localServerIp = address; });
                               });
  column->addWidget(SettingsPageParts::row(QStringLiteral("TabletSettingLocalServerIp"), QStringLiteral("Local Server IP"), _serverField, list));
  if (!branded) {
  // The terminal's test mode is offered only where a sale can run in it (the test programs): in a
  // shipped program a "test" sale would charge the card for real.
  if (PaymentService::testModeAllowed())
    column->addWidget(_toggle([](const DeviceSetting& s) { return s.isTesting; }, new SettingsPageToggleWidget(QStringLiteral("TabletSettingCreditCardTestMode"),
                                                   QStringLiteral("Credit Card Terminal Testing Mode"), _copy.isTesting,
                                                   [this](bool on) { _edit([&](DeviceSetting& s) { s.isTesting = on; }); }, std::nullopt, list)));
  column->addWidget(_toggle([](const DeviceSetting& s) { return s.enableLocalServer; }, new SettingsPageToggleWidget(QStringLiteral("TabletSettingEnableLocalServer"), QStringLiteral("Enable Local Server"),
                                                 _copy.enableLocalServer,
                                                 [this](bool on) { _edit([&](DeviceSetting& s) { s.enableLocalServer = on; }); },
                                                 std::nullopt, list)));
  }
  column->addSpacing(20);
  column->addWidget(KitStyle::divider(Qt::Horizontal, list));

  // Printer.
  column->addWidget(SettingsPageParts::heading(QStringLiteral("Printer Setting"), list));
  column->addWidget(_toggle([](const DeviceSetting& s) { return s.isBOPrinterFormat; }, new SettingsPageToggleWidget(
      QStringLiteral("TabletSettingBOPrinterFormat"), QStringLiteral("Printing Format Follow BO Setting"), _copy.isBOPrinterFormat,
      [this](bool on) { _edit([&](DeviceSetting& s) { s.isBOPrinterFormat = on; }); },
      QStringLiteral("When ON, the target receipt will follow BO setting instead of local printer setting."), list)));
  _printerBox = SettingsControls::comboBox(QStringLiteral("TabletSettingSalesPrinter"), spi(32), wi(560), hi(90));
  SettingsControls::fill(_printerBox, printers, _copy.salesPrinter ? _copy.salesPrinter->printerId.value_or(QString()) : QString());
  connect(_printerBox, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) _choosePrinter(_printerBox->itemData(index).toString());
  });
  column->addWidget(SettingsPageParts::row(QStringLiteral("TabletSettingSalesPrinter"), QStringLiteral("Sales Receipt Printer"), _printerBox, list));
  _printerIpField = _addressField(QStringLiteral("TabletSettingSalesPrinterIp"), QStringLiteral("salesPrinterIp"),
                                  _copy.salesPrinter ? _copy.salesPrinter->printerIp : std::nullopt, [this](const QString& address) {
                                    _edit([&](DeviceSetting& s) {
                                      if (s.salesPrinter) s.salesPrinter->printerIp = address;
                                    });
                                  });
  _printerIpRow = SettingsPageParts::row(QStringLiteral("TabletSettingSalesPrinterIp"), QStringLiteral("Sales Receipt Printer IP"),
                                         _printerIpField, list);
  column->addWidget(_printerIpRow);
  column->addWidget(KitStyle::divider(Qt::Horizontal, list));

  // Payment (the branded tab has none: its rows stay out of the layout, hidden).
  auto* payment = new QWidget(list);
  payment->setObjectName("SettingsPageDevicePaymentSetting");
  payment->setVisible(!branded);
  auto* paymentColumn = new QVBoxLayout(payment);
  paymentColumn->setContentsMargins(0, 0, 0, 0);
  paymentColumn->setSpacing(0);
  column->addWidget(payment);
  {
    QVBoxLayout* column = paymentColumn;
    QWidget* list = payment;
    // Payment.
    column->addWidget(SettingsPageParts::heading(QStringLiteral("Payment Setting"), list));
    _typeBox = SettingsControls::comboBox(QStringLiteral("TabletSettingTerminalType"), spi(32), wi(560), hi(90));
    QList<SettingsControls::Entry> types;
    for (const QString& t : terminalTypes()) types.append({t, TerminalTypeUtils::getSelfOrderDisplayTerminalType(t)});
    SettingsControls::fill(_typeBox, types, _copy.creditCardTerminal->ccTerminalType.value_or(QString()));
    connect(_typeBox, &QComboBox::activated, this, [this](int index) {
      if (index < 0) return;
      const QString type = _typeBox->itemData(index).toString();
      _edit([&](DeviceSetting& s) { s.creditCardTerminal->ccTerminalType = type; });
    });
    column->addWidget(SettingsPageParts::row(QStringLiteral("TabletSettingTerminalType"), QStringLiteral("Credit Card Terminal Type"), _typeBox, list));
    _terminalIpField = _addressField(QStringLiteral("TabletSettingTerminalIp"), QStringLiteral("terminalIp"),
                                     _copy.creditCardTerminal->terminalIp, [this](const QString& address) {
                                       _edit([&](DeviceSetting& s) { s.creditCardTerminal->terminalIp = address; });
                                     });
    _terminalIpRow = SettingsPageParts::row(QStringLiteral("TabletSettingTerminalIp"), QStringLiteral("Credit Card Terminal IP Address"),
                                            _terminalIpField, list);
    column->addWidget(_terminalIpRow);
    _paymentColumn = column;
    _readerAt = column->count();
    column->addWidget(_toggle([](const DeviceSetting& s) { return s.creditCardTerminal && s.creditCardTerminal->requestSignature; }, new SettingsPageToggleWidget(
        QStringLiteral("TabletSettingRequestSignature"), QStringLiteral("Request Signature"), _copy.creditCardTerminal->requestSignature,
        [this](bool on) { _edit([&](DeviceSetting& s) { s.creditCardTerminal->requestSignature = on; }); }, std::nullopt, list)));
    // The card sales the terminal did not confirm: their guests have gone, and a manager settles
    // them here after looking at the terminal. It acts at once, outside the copy.
    PrimaryColorButton::Options settle;
    settle.key = QStringLiteral("TabletSettingSettleCardSales");
    settle.fontSize = spi(28);
    settle.width = wi(240);
    settle.height = hi(80);
    auto* settleButton = UnconfirmedSaleDialog::settleAllButton(settle, list, this);
    column->addWidget(SettingsPageParts::row(QStringLiteral("TabletSettingSettleCardSales"),
                                             i18n(UnconfirmedSaleDialog::kSettleRowKey), settleButton, list));
  }
  column->addSpacing(80);
  column->addStretch(1);
  scroll->setWidget(list);
  KitStyle::clearScroll(scroll);
  outer->addWidget(scroll, 1);

  // Save: every address is checked again, then the setting is applied.
  _addresses = {_serverField, _printerIpField, _terminalIpField};
  QPushButton* saveButton = nullptr;
  outer->addWidget(SettingsPageParts::saveBar(QStringLiteral("TabletSettingDeviceSave"), this, &saveButton));
  GuardedAction::Options save;
  save.name = QStringLiteral("TabletSettingDeviceSave");
  save.work = [this](GuardedRun&) -> QCoro::Task<ActionAnswer> {
    for (AddressField* field : _addresses) {
      if (!field->isVisibleTo(this)) continue;
      if (!field->commit()) co_return ActionAnswer::refused(notSaved() + field->errorText());
    }
    // Applying the device setting stores the terminal settings too, whose server address then
    // becomes "serverIp": they get the address saved here first, so that it is the one kept.
    const QString server = _copy.localServerIp.value_or(QString());
    if (StringExtension::isIpAddress(server)) {
      const std::shared_ptr<PosTerminalSettings> terminal = PosTerminalSettings::read();
      terminal->setServerSetting(PosTerminalServerSetting{server});
      if (std::optional<PosTerminalSetting> stored = LocalStorage::posTerminalSetting()) {
        stored->serverSetting.localServer = server;
        if (!LocalStorage::setPosTerminalSetting(stored)) LocalStorage::logNotStored(LocalStorage::Keys::posTerminalSetting);
      }
    }
    _deviceSettings()->setDeviceSetting(_copy);
    co_return ActionAnswer::accepted();
  };
  save.onAccepted = [this]() -> QCoro::Task<> {
    _stored = _copy;
    _unsaved.set(false);
    LoadingWidget::showMessage(QStringLiteral("Save setting successful"), 3000, LoadingWidget::Position::center);
    co_return;
  };
  _save = GuardedAction::onClick(saveButton, this, save);
  _sync();
  // The first check: a printer cleared above already counts as an edit.
  _edit([](DeviceSetting&) {});
}

SettingsPageDevice::~SettingsPageDevice() {
  // A text still resting when the tab goes belongs to the working copy, which goes with it: the
  // fields must not hand it to a tab that is already being taken apart.
  for (const char* tag : {"localServerIp", "salesPrinterIp", "terminalIp"}) Debouncer::cancel(QString::fromLatin1(tag));
}

void SettingsPageDevice::_choosePrinter(const QString& id) {
  QString name;
  for (const auto& [pid, pname] : _selfOrderPrinters())
    if (pid == id) {
      name = pname;
      break;
    }
  const bool same = _copy.salesPrinter && _copy.salesPrinter->printerId == id;
  _edit([&](DeviceSetting& s) {
    DeviceSettingPrinter printer;
    printer.printerId = id;
    printer.printerName = name;
    // The same printer keeps its address; another one starts without one, and its field with it,
    // so that the field never shows one printer's address while another is chosen.
    if (same) printer.printerIp = s.salesPrinter->printerIp;
    s.salesPrinter = printer;
  });
  if (!same) _printerIpField->field()->clear();
}

void SettingsPageDevice::_edit(const std::function<void(DeviceSetting&)>& change) {
  DeviceSetting next = _copy;
  change(next);
  _copy = next;
  _sync();
  _unsaved.reportSoon([this] { return !(_copy == _stored); });
}

SettingsPageToggleWidget* SettingsPageDevice::_toggle(std::function<bool(const DeviceSetting&)> shows, SettingsPageToggleWidget* row) {
  _toggles.append({row, std::move(shows)});
  return row;
}

void SettingsPageDevice::_sync() {
  for (const auto& [row, shows] : _toggles) row->setValue(shows(_copy));
  const QString type = _copy.creditCardTerminal ? _copy.creditCardTerminal->ccTerminalType.value_or(QString()) : QString();
  _printerIpRow->setVisible(_copy.salesPrinter.has_value());
  _terminalIpRow->setVisible(_showsTerminalIp(type));
  const bool reader = !_branded && type == QLatin1String("magtek");
  if (reader && !_readerRow) {
    MagtekReaderRow::Options o;
    o.key = QStringLiteral("SettingsPageDeviceMagtek");
    o.labelPx = spi(32);
    o.boxWidth = wi(560);
    o.boxHeight = hi(90);
    o.rowHeight = SettingsPageParts::rowHeight();
    auto* row = new MagtekReaderRow(o);
    row->setContentsMargins(spi(48), 0, spi(48), 0);
    row->setMaximumWidth(SettingsPageParts::rowWidth());
    _readerRow = row;
    _paymentColumn->insertWidget(_readerAt, row);
  } else if (!reader && _readerRow) {
    _readerRow->hide();
    _readerRow->deleteLater();
    _readerRow = nullptr;
  }
}

}  // namespace tablet
