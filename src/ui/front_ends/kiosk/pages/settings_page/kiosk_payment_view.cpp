/*
 * Builds the rows for taking card payments at the kiosk and writes each change through as soon as
 * it is made. The terminal type and address live in one payment section, so every change to either
 * reads the section afresh, alters one field and hands the whole back to storePaymentSetting. The
 * other values go to LocalStorage, where a failed write is logged. The constructor creates the
 * rows in a fixed order and remembers where the reader row belongs; _showTypeRows then shows,
 * hides, creates or removes the rows that depend on _type, and pickTerminalType runs it again
 * after each choice.
 */
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_payment_view.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/payment_terminal/terminal_type_utils.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_setting_rows.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/magtek_reader_row.h"
#include "ui/shared_widgets/settings_controls.h"
#include "ui/shared_widgets/toggle_switch.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"

namespace kiosk {
namespace {

// Looked up at each call, so a switch tapped later goes by the store data of that moment. No store
// data, no self-order settings and an unset cash flag all count as no cash.
bool _storeTakesCash() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  return data && data->selfOrderSetting && data->selfOrderSetting->acceptCashPmt.value_or(false);
}

}  // namespace

// These strings are the values that are stored and that showsSerialNumber and showsReader compare
// with, so a changed spelling here must be changed there too. The texts the guest-side staff see
// come from TerminalTypeUtils instead.
const QStringList& PaymentView::terminalTypes() {
  static const QStringList types{QStringLiteral("pax"), QStringLiteral("dejavoo"), QStringLiteral("adyenTerminal"),
                                 QStringLiteral("magtek")};
  return types;
}

bool PaymentView::showsAddress(const QString& type) { return TerminalTypeUtils::usesAddress(type); }

void PaymentView::storePaymentSetting(PosTerminalPaymentSetting section) {
  PosTerminalSettings::storePaymentSetting(std::move(section));
}

PaymentView::PaymentView(QWidget* parent) : QWidget(parent) {
  setObjectName("PaymentView");
  // A copy taken once to fill the rows. The handlers below read the section again rather than use
  // this one, which is out of date after the first change.
  const PosTerminalPaymentSetting stored = PosTerminalSettings::read()->state().paymentSetting;
  _type = stored.terminalType;
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(0, 0, 0, 0);
  _column->setSpacing(0);

  // 1. Card payment, only switchable while the store takes cash at the kiosk.
  ToggleSwitch* accept = SettingRows::toggle(QStringLiteral("KioskSettingAcceptCreditCard"), LocalStorage::acceptCreditCardPayment(), {});
  // A change that may not stand is undone by setting the opposite of the new value: switching off
  // in a store without cash arrives as on = false, and the switch goes back to true with nothing
  // stored. A failed write is put back the same way, so the switch keeps matching the stored
  // value.
  accept->setOnChanged([accept](bool on) {
    if (!_storeTakesCash()) {
      accept->setValue(!on);
      return;
    }
    if (!LocalStorage::setAcceptCreditCardPayment(on)) {
      LocalStorage::logNotStored(LocalStorage::Keys::acceptCreditCardPayment);
      accept->setValue(!on);
    }
  });
  SettingRows::add(_column, this, QStringLiteral("KioskSettingAcceptCreditCardRow"), QStringLiteral("Accept Credit Card Payment"),
                   accept);

  // 2. The terminal type.
  _typeBox = SettingsControls::comboBox(QStringLiteral("KioskSettingTerminalType"), SettingRows::labelPx(), wi(322), hi(42));
  QList<SettingsControls::Entry> types;
  for (const QString& t : terminalTypes()) types.append({t, TerminalTypeUtils::getSelfOrderDisplayTerminalType(t)});
  SettingsControls::fill(_typeBox, types, _type);
  // QComboBox emits activated for a choice by the user and not when the program sets the index, so
  // refilling the box in pickTerminalType does not come back here.
  connect(_typeBox, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) pickTerminalType(_typeBox->itemData(index).toString());
  });
  SettingRows::add(_column, this, QStringLiteral("KioskSettingTerminalTypeRow"), QStringLiteral("Credit Card Terminal Type"),
                   _typeBox);

  // 3. The terminal's address: trimmed and checked once the text has rested.
  AddressField::Options address;
  address.key = QStringLiteral("KioskSettingTerminalIp");
  address.value = stored.ipAddress.value_or(QString());
  address.fontPx = spi(20);
  address.width = wi(322);
  address.height = hi(50);
  address.restMs = 300;
  address.debounceTag = QStringLiteral("terminalIp");
  address.keypad = true;  // a kiosk screen has no keyboard of its own
  address.keypadHeight = hi(300);
  // The section is read when the address arrives, not when the view was built, so a terminal type
  // picked in the meantime is kept. An empty text replaces the stored address with an empty one.
  address.onAddress = [](const QString& typed) {
    PosTerminalPaymentSetting section = PosTerminalSettings::read()->state().paymentSetting;
    if (typed.isEmpty()) section.ipAddress = QString();
    else section.ipAddress = typed;
    storePaymentSetting(std::move(section));
  };
  _addressRow = SettingRows::add(_column, this, QStringLiteral("KioskSettingTerminalIpRow"),
                                 QStringLiteral("Credit Card Terminal IP Address"), new AddressField(address), &_addressDivider);

  // 4. An Adyen terminal's serial number, stored once its text has rested.
  auto* serial = new QLineEdit(LocalStorage::hardwareSerialNumber());
  serial->setObjectName("KioskSettingHardwareSerialNumber");
  serial->setAlignment(Qt::AlignCenter);
  serial->setFont(KitStyle::font(ThemeScope::current(), spi(20)));
  serial->setFixedSize(wi(322), hi(50));
  // textEdited reports the user's edits only; a setText from the program would store nothing.
  connect(serial, &QLineEdit::textEdited, serial, [serial] {
    // The inner handler reads the field when it runs, 500 ms on, so it stores the text as it then
    // stands and not the one that started the wait. Passing the field as context ties the pending
    // call to it.
    Debouncer::debounce(QStringLiteral("hardwareSerialNumber"), 500, serial, [serial] {
      if (!LocalStorage::setHardwareSerialNumber(serial->text().trimmed()))
        LocalStorage::logNotStored(LocalStorage::Keys::hardwareSerialNumber);
    });
  });
  _serialRow = SettingRows::add(_column, this, QStringLiteral("KioskSettingsPagePaymentHsn"), QStringLiteral("Hardware Serial number"),
                                serial, &_serialDivider);

  // 5. The MagTek reader goes here while the type is "magtek".
  _readerAt = _column->count();

  // 6. The signature.
  SettingRows::add(_column, this, QStringLiteral("KioskSettingRequestSignatureRow"), QStringLiteral("Request Signature"),
                   SettingRows::toggle(QStringLiteral("KioskSettingRequestSignature"), LocalStorage::requestSignature(), [](bool on) {
                     if (!LocalStorage::setRequestSignature(on)) LocalStorage::logNotStored(LocalStorage::Keys::requestSignature);
                   }));

  // 7. The card sales the terminal did not confirm: their guests have gone, and a manager settles
  // them here after looking at the terminal.
  PrimaryColorButton::Options settle;
  settle.key = QStringLiteral("KioskSettingSettleCardSales");
  settle.fontSize = spi(18);
  settle.width = wi(160);
  settle.height = hi(42);
  auto* settleButton = UnconfirmedSaleDialog::settleAllButton(settle, this, this);
  SettingRows::add(_column, this, QStringLiteral("KioskSettingSettleCardSalesRow"), i18n(UnconfirmedSaleDialog::kSettleRowKey),
                   settleButton);
  _column->addStretch(1);
  // Has to come after the rows, their dividers and _readerAt are set, since it uses all of them
  // without checking.
  _showTypeRows();
}

// Starts from the section as stored now, so the address and the other fields survive the change of
// type. _type is set before the box is refilled and the rows are chosen, because both go by it.
void PaymentView::pickTerminalType(const QString& type) {
  PosTerminalPaymentSetting section = PosTerminalSettings::read()->state().paymentSetting;
  section.terminalType = type;
  storePaymentSetting(std::move(section));
  _type = type;
  QList<SettingsControls::Entry> types;
  for (const QString& t : terminalTypes()) types.append({t, TerminalTypeUtils::getSelfOrderDisplayTerminalType(t)});
  SettingsControls::fill(_typeBox, types, _type);
  _showTypeRows();
}

// Works from _type alone and can be run any number of times. The address and serial rows are kept
// and merely hidden, each with its divider so that no stray line remains; the reader row exists
// only while its type is picked. Going from "adyenTerminal" to "magtek" hides the serial row and
// creates the reader row; going back removes the reader and shows the serial row again.
void PaymentView::_showTypeRows() {
  _addressRow->setVisible(showsAddress(_type));
  _addressDivider->setVisible(showsAddress(_type));
  _serialRow->setVisible(showsSerialNumber(_type));
  _serialDivider->setVisible(showsSerialNumber(_type));
  if (showsReader(_type) && !_readerRow) {
    MagtekReaderRow::Options reader;
    reader.key = QStringLiteral("KioskSettingsPagePaymentMagtek");
    reader.labelPx = SettingRows::labelPx();
    reader.boxWidth = wi(322);
    reader.boxHeight = hi(42);
    reader.rowHeight = hi(69);
    reader.rowWidth = SettingRows::rowWidth();
    _readerRow = new MagtekReaderRow(reader, this);
    _readerDivider = KitStyle::divider(Qt::Horizontal, this);
    _readerDivider->setFixedWidth(SettingRows::rowWidth());
    // _readerAt was the column's item count before the signature row was added, so the reader
    // lands just above that row. The index stays right because the rows before it are hidden,
    // never taken out of the layout.
    _column->insertWidget(_readerAt, _readerRow);
    _column->insertWidget(_readerAt + 1, _readerDivider);
  } else if (!showsReader(_type) && _readerRow) {
    // deleteLater waits for the event loop, so the row is hidden first to vanish at once.
    _readerRow->hide();
    _readerRow->deleteLater();
    _readerDivider->hide();
    _readerDivider->deleteLater();
    // Cleared here rather than when the deletion happens: if "magtek" is picked again before then,
    // the test above must find no row and make a new one.
    _readerRow = nullptr;
    _readerDivider = nullptr;
  }
}

}  // namespace kiosk
