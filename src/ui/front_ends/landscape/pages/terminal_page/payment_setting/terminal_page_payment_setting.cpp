/*
 * Shows a dropdown of payment terminal types and, in a slot below it, the panel that belongs to
 * the chosen type. Picking a type writes it to PosTerminalSettings; the followed change then runs
 * the page's _refresh, which swaps the panel if the type differs from the one shown and otherwise
 * refreshes the existing panel. A panel assembles its rows from the type code, and its edits go
 * back one field at a time through _writePayment. For PAX there is also a coroutine that renews
 * the terminal's certificate pin after a permission check.
 */
#include "ui/front_ends/landscape/pages/terminal_page/payment_setting/terminal_page_payment_setting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "ui/front_ends/landscape/pages/terminal_page/payment_setting/terminal_page_payment_setting_magtek.h"
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/terminal_page_printer_health_status.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_dropdown.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_setting_row.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_switch.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_text_input.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"

namespace landscape {

namespace {

QString _paymentText(const char* key) { return i18n(QStringLiteral("pos.terminalSettingPage.paymentSetting.") + key); }

// Reads the state at the moment of the write, so the change lands on the current payment setting
// and fields written meanwhile by other rows survive.
void _writePayment(std::function<void(PosTerminalPaymentSetting&)> change) {
  const auto s = PosTerminalSettings::read();
  s->setPaymentSetting(s->state().paymentSetting.copyWith(change));
}

// Serves two purposes: the suffix of the panel's object name, and the test for whether a type has
// a panel of this kind. "none", "local" and "magtek" give an empty name. A new type needs an entry
// here, a branch in the panel's constructor and a code in terminalTypes; without the entry here
// _refresh builds no panel for it.
QString _paymentPanelName(const QString& type) {
  if (type == "pax") return "Pax";
  if (type == "dejavoo") return "Dejavoo";
  if (type == "clover") return "Clover";
  if (type == "cardconnect") return "CardConnect";
  if (type == "adyenTerminal") return "Adyen";
  if (type == "spin") return "SPin";
  if (type == "codepay") return "Codepay";
  return {};
}

}  // namespace

// The row is bound to one address for its whole life. When the address changes, the panel replaces
// the row instead of updating it.
TerminalPagePaymentSettingTerminalStatus::TerminalPagePaymentSettingTerminalStatus(QString ip, QWidget* parent)
    : QWidget(parent), _ip(std::move(ip)) {
  setObjectName("TerminalPagePaymentSettingTerminalStatus");
  setFixedSize(TerminalPageSettingRow::rowWidth(), hi(80));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(wi(20), 0, wi(40), 0);
  auto* label = new QLabel(_paymentText("terminalStatus"), this);
  label->setObjectName("TerminalStatusLabel");
  label->setFont(KitStyle::font(ThemeScope::current(), spi(30)));
  KitStyle::inkText(label, KitStyle::Ink::text);
  row->addWidget(label);
  row->addStretch(1);
  // Uses the member, because the parameter ip was moved from in the initializer list.
  _dot = new TerminalPagePrinterHealthStatus(_ip, this);
  row->addWidget(_dot, 0, Qt::AlignVCenter);
}

TerminalPagePaymentSettingPanel::TerminalPagePaymentSettingPanel(QString terminalType, QWidget* parent)
    : QWidget(parent), _type(std::move(terminalType)) {
  setObjectName("TerminalPagePaymentSetting" + _paymentPanelName(_type));
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(0, 0, 0, 0);
  _column->setSpacing(0);
  // These helpers each create one row and append it to the column, so the order in which the
  // branches below call them is the order on screen. Rows that a type does not use are never
  // created, and refresh tests each pointer before touching it.
  const auto ipInput = [this] {
    _ip = new TerminalPageTextInput({.key = "PaymentIpAddress",
                                     .title = _paymentText("ipAddress"),
                                     .value = PosTerminalSettings::read()->state().paymentSetting.ipAddress,
                                     .onChanged = [](const QString& ip) {
                                       _writePayment([ip](PosTerminalPaymentSetting& p) { p.ipAddress = ip; });
                                     },
                                     .hintText = _paymentText("ipAddress")},
                                    this);
    _column->addWidget(_ip);
  };
  // An empty holder that keeps the place of the status row, so refresh can add or remove that row
  // later without disturbing the order of the column.
  const auto statusSlot = [this] {
    _statusSlot = new QWidget(this);
    auto* slot = new QVBoxLayout(_statusSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    _column->addWidget(_statusSlot);
  };
  // Title and hint vary by type, but the value always goes to hardwareSerialNumber. A number typed
  // under cardconnect as HSN therefore appears under spin as TPN after switching the type.
  const auto serial = [this](const QString& title, const QString& hint) {
    _serial = new TerminalPageTextInput(
        {.key = "PaymentHardwareSerialNumber",
         .title = title,
         .value = PosTerminalSettings::read()->state().paymentSetting.hardwareSerialNumber,
         .onChanged = [](const QString& hsn) { _writePayment([hsn](PosTerminalPaymentSetting& p) { p.hardwareSerialNumber = hsn; }); },
         .hintText = hint},
        this);
    _column->addWidget(_serial);
  };
  // Created with just a key; title, value and callback come from the refresh at the end of the
  // constructor.
  const auto signature = [this] {
    _signature = new TerminalPageSwitch({.key = "PaymentRequestSignature"}, this);
    _column->addWidget(_signature);
  };
  const auto tip = [this] {
    _tip = new TerminalPageSwitch({.key = "PaymentRequestTip"}, this);
    _column->addWidget(_tip);
  };
  if (_type == "pax" || _type == "dejavoo") {
    ipInput();
    statusSlot();
    // The coroutine is started with this panel as its context; renewPin guards itself against the
    // panel being deleted while it waits.
    if (_type == "pax")
      _column->addWidget(new TerminalPageButton({.key = "PaymentRenewPaxPin",
                                                 .title = QStringLiteral("Terminal certificate"),
                                                 .buttonText = QStringLiteral("Renew pin"),
                                                 .onPressed = [this] { spawn(renewPin(), this); }},
                                                this));
    _column->addWidget(_gap());
    signature();
    tip();
  } else if (_type == "clover") {
    _column->addWidget(_gap());
    signature();
    tip();
    _clover = new TerminalPageSwitch({.key = "PaymentClover2ndDisplay"}, this);
    _column->addWidget(_clover);
  } else if (_type == "cardconnect") {
    serial("Hardware Serial Number", "HSN");
    _column->addWidget(_gap());
    signature();
    tip();
  } else if (_type == "adyenTerminal") {
    // This type has an address row but no status slot, so no health dot is shown for it.
    ipInput();
    serial(_paymentText("hardwareSerialNumber"), "HSN");
    tip();
  } else if (_type == "spin") {
    serial("TPN", "TPN");
    signature();
  } else if (_type == "codepay") {
    ipInput();
    statusSlot();
    _column->addWidget(_gap());
    _mode = new TerminalPageDropdown({.key = "PaymentTipAndSignatureSetting"}, this);
    _column->addWidget(_mode);
  }
  // Must stay last: it fills the switches and the dropdown and creates the status row, and it can
  // do so only for rows that exist by now.
  refresh(PosTerminalSettings::read()->state().paymentSetting);
}

// An absent fingerprint means the terminal gave no answer, which is reported as a message of its
// own and not as an empty fingerprint.
QString TerminalPagePaymentSettingPanel::pinRenewedMessage(const QString& ip, const std::optional<QString>& fingerprint) {
  if (!fingerprint)
    return QStringLiteral("The old pin of the PAX terminal at %1 is forgotten, but the terminal did not answer: the "
                          "certificate it shows next is pinned.")
        .arg(ip);
  // In groups of eight, so that the alert can wrap it.
  QStringList groups;
  // mid stops at the end of the string, so a length that is no multiple of eight works too: 20
  // characters give groups of 8, 8 and 4.
  for (qsizetype at = 0; at < fingerprint->size(); at += 8) groups.append(fingerprint->mid(at, 8));
  // Both values are passed in a single arg call, so a percent sign followed by a digit inside the
  // first value is not taken for a placeholder.
  return QStringLiteral("The PAX terminal at %1 is pinned anew. Certificate fingerprint (SHA-256): %2")
      .arg(ip, groups.join(u' '));
}

QCoro::Task<> TerminalPagePaymentSettingPanel::renewPin() {
  // Each co_await below gives the page a chance to delete this panel, for instance when the
  // terminal type changes. The pointer turns null in that case and is tested before members or
  // this are used again.
  QPointer<TerminalPagePaymentSettingPanel> self(this);
  // Copied into the coroutine, so the request and the message name the same address even if the
  // setting is edited meanwhile. An absent or blank address ends the call here, before any
  // passcode is asked for.
  const QString ip = PosTerminalSettings::read()->state().paymentSetting.ipAddress.value_or(QString()).trimmed();
  if (ip.isEmpty()) co_return;
  QList<StaffPermission> rights;
  rights.append(StaffPermission::fullAccessOrder);
  const bool granted = co_await PosStaffPasscode::checkPermission(this, rights);
  if (!self || !granted) co_return;
  LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
  const std::optional<QString> fingerprint = co_await PaymentTerminalService::renewPaxPin(ip);
  // Comes before the test of self, so that the loading mask is also taken down when the panel is
  // gone by the time the answer arrives.
  LoadingWidget::dismiss();
  if (!self) co_return;
  const QString message = pinRenewedMessage(ip, fingerprint);
  if (fingerprint) co_await InfoAlert::show(this, message);
  else co_await FailedAlert::show(this, message);
}

QWidget* TerminalPagePaymentSettingPanel::_gap() {
  auto* gap = new QWidget(this);
  gap->setFixedHeight(hi(40));
  return gap;
}

// Called at the end of the constructor and again by the page for settings changes that leave the
// type alone. The address and serial rows keep their text, so an edit in progress is not
// overwritten.
void TerminalPagePaymentSettingPanel::refresh(const PosTerminalPaymentSetting& payment) {
  if (_ip) {
    _ip->setTitle(_paymentText("ipAddress"));
    _ip->field()->setPlaceholderText(_paymentText("ipAddress"));
  }
  if (_statusSlot) {
    const QString ip = payment.ipAddress.value_or(QString());
    // The status row is rebuilt only for a new address, so toggling a switch leaves the running
    // one in place. Going from one address to another deletes and recreates it; clearing the
    // address just deletes it. With no address from the start, deleting the null pointer does
    // nothing and no row is made.
    if (!_status || _status->ip() != ip) {
      delete _status;
      _status = nullptr;
      if (!ip.isEmpty()) {
        _status = new TerminalPagePaymentSettingTerminalStatus(ip, _statusSlot);
        _statusSlot->layout()->addWidget(_status);
      }
    }
  }
  // The other types give this row a fixed title that needs no new lookup.
  if (_serial && _type == "adyenTerminal") _serial->setTitle(_paymentText("hardwareSerialNumber"));
  if (_signature)
    _signature->update({.key = "PaymentRequestSignature",
                        .title = _paymentText("requestSignature"),
                        .value = payment.requestSignature,
                        .onChanged = [](bool on) { _writePayment([on](PosTerminalPaymentSetting& p) { p.requestSignature = on; }); }});
  if (_tip)
    _tip->update({.key = "PaymentRequestTip",
                  .title = _paymentText("requestTip"),
                  .value = payment.requestTip,
                  .onChanged = [](bool on) { _writePayment([on](PosTerminalPaymentSetting& p) { p.requestTip = on; }); }});
  if (_clover)
    _clover->update({.key = "PaymentClover2ndDisplay",
                     .title = _paymentText("clover2ndDisplay"),
                     .value = payment.clover2ndDisplay,
                     .onChanged = [](bool on) { _writePayment([on](PosTerminalPaymentSetting& p) { p.clover2ndDisplay = on; }); }});
  // This choice is held in magtekSetting although the row belongs to the codepay panel, and the
  // display strings are themselves the stored values.
  if (_mode)
    _mode->update({.key = "PaymentTipAndSignatureSetting",
                   .title = "Tip and Signature Setting",
                   .items = {QStringLiteral("None"), QStringLiteral("Current Screen"), QStringLiteral("On Terminal"),
                             QStringLiteral("On Terminal (Except Dinein)")},
                   .value = payment.magtekSetting,
                   .onChanged = [](const QVariant& mode) {
                     const QString m = mode.toString();
                     _writePayment([m](PosTerminalPaymentSetting& p) { p.magtekSetting = m; });
                   }});
}

// The codes are the stored values, and their order is the order in the dropdown.
const QStringList& TerminalPagePaymentSetting::terminalTypes() {
  static const QStringList types{"none", "pax", "dejavoo", "clover", "cardconnect", "adyenTerminal",
                                 "magtek", "spin", "local", "codepay"};
  return types;
}

TerminalPagePaymentSetting::TerminalPagePaymentSetting(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalPagePaymentSetting");
  auto* left = new TerminalPageContentLeftPart("TerminalPagePaymentSettingLeft");
  auto* right = new TerminalPageContentRightPart("TerminalPagePaymentSettingRight");
  _type = new TerminalPageDropdown({.key = "PaymentTerminalType"});
  left->add(_type);
  // The slot fixes the panel's place under the dropdown, so panels can be exchanged without
  // touching the column around them.
  auto* slot = new QWidget;
  slot->setObjectName("PaymentPanelSlot");
  _panelSlot = new QVBoxLayout(slot);
  _panelSlot->setContentsMargins(0, 0, 0, 0);
  left->add(slot);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(terminalPageTwoColumns("TerminalPagePaymentSettingColumns", left, right));
  ScreenWatch::follow(this, {.holders = {PosTerminalSettings::providerName}}, [this] { _refresh(); }, [] {});
  _refresh();
}

void TerminalPagePaymentSetting::_refresh() {
  const PosTerminalPaymentSetting payment = PosTerminalSettings::read()->state().paymentSetting;
  QList<QVariant> items;
  for (const QString& t : terminalTypes()) items.append(t);
  // The row's title is looked up, so the dropdown names the codes by their display names only
  // where the label reads "Terminal Type".
  _type->update({.key = "PaymentTerminalType",
                 .title = _paymentText("terminalType"),
                 .items = items,
                 .value = payment.terminalType,
                 .onChanged = [](const QVariant& type) {
                   // What a panel still has to report belongs to the type it was typed for.
                   TerminalPageTextInput::flushAll();
                   // The write has to stay behind the flush: once the type has changed, _refresh
                   // deletes the panel together with its input rows.
                   const QString t = type.toString();
                   _writePayment([t](PosTerminalPaymentSetting& p) { p.terminalType = t; });
                 }});
  // The panel is replaced only when the type really changes, so a change to another payment field
  // does not throw away the rows being edited. From "pax" to "local", the old panel goes and the
  // slot stays empty; to "magtek", its own widget takes the place.
  if (payment.terminalType != _shownType) {
    _shownType = payment.terminalType;
    delete _panel;
    delete _magtek;
    if (payment.terminalType == "magtek") {
      _magtek = new TerminalPagePaymentSettingMagtek;
      _panelSlot->addWidget(_magtek);
    } else if (!_paymentPanelName(payment.terminalType).isEmpty()) {
      _panel = new TerminalPagePaymentSettingPanel(payment.terminalType);
      _panelSlot->addWidget(_panel);
    }
    // Nothing is left to refresh, since a new panel has already filled itself from the held
    // settings in its constructor.
    return;
  }
  if (_panel) _panel->refresh(payment);
}

}  // namespace landscape
