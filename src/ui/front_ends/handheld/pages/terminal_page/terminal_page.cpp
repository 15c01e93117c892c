/*
 * Shows and saves the hand-held's settings for the store server, the receipt printer and the card
 * terminal. The constructor reads the stored choices into members, and build() makes the widgets
 * from them and then starts a search for servers and printers. Found servers arrive by signal and
 * are added to the drop-down while the page is open. A choice is written to storage first and
 * taken into the member only when that worked; on failure the box is filled again from the old
 * member. The card terminal's settings go through the settings provider instead.
 */
#include "ui/front_ends/handheld/pages/terminal_page/terminal_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "platform/network_info.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/payment_terminal/terminal_type_utils.h"
#include "services/discover_ip_service/store_server_discovery.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_drop_down.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/settings_controls.h"
#include "utils/log_categories.h"

namespace handpos {
namespace {

QFont _terminalFont(double size, int weight = QFont::Normal) {
  return KitStyle::font(ThemeScope::current(), spi(size), weight);
}

// The first text of each pair is what gets stored and compared, the second is what the user sees.
// The list is static because it is returned by reference.
const QList<TerminalPage::Entry>& _printerTypes() {
  static const QList<TerminalPage::Entry> types{{QStringLiteral("localPrinter"), QStringLiteral("Local Printer")},
                                                {QStringLiteral("ipPrinter"), QStringLiteral("IP Printer")}};
  return types;
}

// A section: its header text above a white block.
QVBoxLayout* _terminalSection(QVBoxLayout* column, QWidget* host, const QString& header, const QString& name) {
  auto* title = new QLabel(header, host);
  // The header's object name comes from the section's own, so "TerminalPageGeneral" has the header
  // "TerminalPageGeneralHeader".
  title->setObjectName(name + QStringLiteral("Header"));
  title->setFont(_terminalFont(16, QFont::Bold));
  KitStyle::inkText(title, KitStyle::Ink::primaryDark);
  column->addWidget(title);
  auto* block = new QWidget(host);
  block->setObjectName(name);
  block->setAutoFillBackground(true);
  KitStyle::fill(block, KitStyle::Ink::cardFill);
  auto* inner = new QVBoxLayout(block);
  inner->setContentsMargins(wi(16), hi(8), wi(16), hi(8));
  inner->setSpacing(hi(8));
  column->addWidget(block);
  // Callers get the inner layout; its parentWidget() is the white block, which build() uses as the
  // parent for the section's rows.
  return inner;
}

// A row: a label at the left, the given widget at the right.
QWidget* _terminalRow(QWidget* host, const QString& label, QWidget* right) {
  auto* row = new QWidget(host);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, hi(4), 0, hi(4));
  auto* text = new QLabel(label, row);
  text->setFont(_terminalFont(15));
  KitStyle::inkText(text, KitStyle::Ink::text);
  line->addWidget(text, 1);
  // The labels and boxes are made without a parent, so this is where they get an owner that
  // deletes them with the row.
  right->setParent(row);
  // The same stretch as the label, so both sides share the row's width equally.
  line->addWidget(right, 1);
  return row;
}

// A drop-down of the kit: the chosen text in the selection ink with the expand-more glyph in the
// primary colour.
QComboBox* _terminalBox(const QString& name) {
  // Made without a parent; _terminalRow gives it one.
  auto* box = new KitDropDown;
  box->setObjectName(name);
  box->setFont(_terminalFont(15));
  box->setMinimumHeight(hi(40));
  return box;
}

// Fills a drop-down with entries (value as item data) and shows `value`, or nothing (its
// placeholder) when no entry has it; no choice is signalled while filling.
void _fillBox(QComboBox* box, const QList<TerminalPage::Entry>& entries, const QString& value) {
  // Clearing and refilling change the current index, and the blocker keeps those signals in until
  // the function returns.
  const QSignalBlocker quiet(box);
  box->clear();
  for (const auto& [v, label] : entries) box->addItem(label, v);
  // Centring is set on each item through its alignment role, because it belongs to the item data
  // and is lost with clear().
  for (int i = 0; i < box->count(); ++i) box->setItemData(i, Qt::AlignCenter, Qt::TextAlignmentRole);
  // An index of -1 means no current item. findData() also returns -1 for a value that is not in
  // the list, so an empty and an unknown value end the same way.
  box->setCurrentIndex(value.isEmpty() ? -1 : box->findData(value));
}

}  // namespace

TerminalPage::TerminalPage(QWidget* parent) : PageBase(parent) {
  setObjectName("TerminalPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  // The members are loaded before shows() is called, because build() fills the drop-downs from
  // them and not from storage.
  _chosenServer = LocalStorage::serverIp();
  _chosenPrinter = LocalStorage::printerId();
  _printerType = LocalStorage::printerType();
  _cardTerminalType = PosTerminalSettings::read()->state().paymentSetting.terminalType;
  _discovery = new StoreServerDiscovery(this);
  // Connected in the constructor and not in build(), which can run more than once; connecting
  // there would handle each found host several times.
  connect(_discovery, &StoreServerDiscovery::serverFound, this, [this](const QString& host) {
    // One entry per host, across every scan of this opening.
    if (_foundServers.contains(host)) return;
    // The list belongs to the page and not to the box, so hosts found earlier are still offered
    // after a rebuild.
    _foundServers.append(host);
    _fillServers();
  });
  shows({});
}

bool TerminalPage::isScanning() const { return _discovery && _discovery->runningScans() > 0; }

// Keeps the printers whose virtual receipt carries a sales receipt. A printer linked to virtual
// receipt 7 is listed if receipt 7 is in the data and has a salesReceiptID; one without a link is
// left out.
QList<TerminalPage::Entry> TerminalPage::salesReceiptPrinters(const Data& data) {
  QList<Entry> entries;
  for (const std::shared_ptr<Printer>& printer : data.printers) {
    if (!printer || !printer->virtualReceiptID) continue;
    const bool printsSales = std::any_of(data.virtualReceipts.begin(), data.virtualReceipts.end(), [&](const VirtualReceipt& v) {
      // The id is tested before it is read, so a virtual receipt without an id matches no printer.
      return v.id && *v.id == *printer->virtualReceiptID && v.salesReceiptID;
    });
    // A printer without a name is still listed, with an empty label.
    if (printsSales) entries.append({printer->id, printer->name.value_or(QString())});
  }
  return entries;
}

// Runs at the end of build() and again after a server or printer was saved. Each run gives the
// printer list another chance if the store data was not there before.
bool TerminalPage::_discover() {
  _discoverServer();
  _genPrintersFromPos();
  return false;
}

void TerminalPage::_discoverServer() {
  // One scan at a time: a choice made while hosts are still being tried starts no second set of
  // 255 connections beside it.
  if (isScanning()) return;
  // refresh() returning false is only logged; the page stays usable with the stored server shown.
  if (!_discovery->refresh()) qCInfo(lcUi) << "hand-held terminal page: no network to look for store servers on";
}

// Fills the printer list once. Missing data or a list without sales printers leaves the flag
// unset, so the next _discover() tries again; after a success the list stays as it is for the life
// of the page.
void TerminalPage::_genPrintersFromPos() {
  if (_storePrintersListed) return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data) return;
  const QList<Entry> printers = salesReceiptPrinters(*data);
  if (printers.isEmpty()) return;
  _storePrinters = printers;
  _storePrintersListed = true;
  _fillPrinters();
}

void TerminalPage::_fillServers() {
  // A host may be reported before the box has been built. It is kept in _foundServers, and build()
  // calls this again once the box exists.
  if (!_serverBox) return;
  QList<Entry> entries;
  // A host serves as both its value and its label, since nothing else is known about it here.
  for (const QString& host : _foundServers) entries.append({host, host});
  _fillBox(_serverBox, entries, _chosenServer);
  // The stored server shows until it is found (or another is chosen).
  _serverBox->setPlaceholderText(_chosenServer);
}

void TerminalPage::_fillPrinters() {
  // Until the store's printers are listed this fills the box with nothing, and the stored printer
  // id stays in _chosenPrinter to be selected later.
  if (_printerBox) _fillBox(_printerBox, _storePrinters, _chosenPrinter);
}

void TerminalPage::_showPrinterRow() {
  if (_printerRow) _printerRow->setVisible(_printerType == QLatin1String("ipPrinter"));
}

// The box already shows the new host when this runs. If saving fails, refilling from the unchanged
// _chosenServer puts the display back to what is really stored.
void TerminalPage::_chooseServer(const QString& host) {
  if (!LocalStorage::setServerIp(host)) {
    LocalStorage::logNotStored(LocalStorage::Keys::serverIp);
    LoadingWidget::showMessage(QStringLiteral("The server could not be saved"));
    _fillServers();
    return;
  }
  _chosenServer = host;
  // Refilled after the member has changed, so that the selection and the placeholder both follow
  // the new host.
  _fillServers();
  _discover();
}

// Saves first and changes the member only on success, so the printer row follows a type that is
// really stored.
void TerminalPage::_choosePrinterType(const QString& type) {
  if (!LocalStorage::setPrinterType(type)) {
    LocalStorage::logNotStored(LocalStorage::Keys::printerType);
    LoadingWidget::showMessage(QStringLiteral("The printer type could not be saved"));
    if (_printerTypeBox) _fillBox(_printerTypeBox, _printerTypes(), _printerType.isEmpty() ? QStringLiteral("ipPrinter") : _printerType);
    return;
  }
  _printerType = type;
  _showPrinterRow();
}

// Built once on first use. The code is what gets stored, and the label comes from the shared
// terminal type helper, so the names match other users of that helper.
const QList<TerminalPage::Entry>& TerminalPage::cardTerminalTypes() {
  static const QList<Entry> types = [] {
    QList<Entry> out;
    for (const char* code : {"none", "pax", "dejavoo"}) {
      const QString c = QString::fromLatin1(code);
      out.append({c, TerminalTypeUtils::getPosDisplayTerminalType(c)});
    }
    return out;
  }();
  return types;
}

void TerminalPage::_chooseCardTerminalType(const QString& type) {
  // The whole payment section is stored at once, so it is read fresh and only the type is changed.
  // Starting from an empty section would wipe the saved address.
  PosTerminalPaymentSetting section = PosTerminalSettings::read()->state().paymentSetting;
  section.terminalType = type;
  PosTerminalSettings::storePaymentSetting(std::move(section));
  _cardTerminalType = type;
  // Has to follow the change of _cardTerminalType, which decides whether the address row is
  // visible.
  _showCardTerminalAddress();
}

void TerminalPage::_showCardTerminalAddress() {
  // The row is only hidden, not removed, so an address typed earlier is still there when a type
  // that needs one is chosen again.
  if (_cardTerminalAddressRow) _cardTerminalAddressRow->setVisible(PaymentTerminalService::asksAddress(_cardTerminalType));
}

// Follows the same save-then-take pattern as the server choice: a failed save refills the list,
// which selects the old printer again.
void TerminalPage::_choosePrinter(const QString& id) {
  if (!LocalStorage::setPrinterId(id)) {
    LocalStorage::logNotStored(LocalStorage::Keys::printerId);
    LoadingWidget::showMessage(QStringLiteral("The printer could not be saved"));
    _fillPrinters();
    return;
  }
  _chosenPrinter = id;
  _fillPrinters();
  _discover();
}

void TerminalPage::build() {
  // A widget can hold only one layout and would not accept the new column beside the old one, so
  // the old layout goes first.
  delete layout();
  // Deleting the direct children takes their whole subtrees along. The stored choices and found
  // hosts live in members, so the new widgets can be filled from them.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  HandposHeaderBar::Options bar;
  bar.onBack = [this] { HandposHeaderBar::closePage(this); };
  bar.showClock = bar.showStaff = true;
  column->addWidget(new HandposHeaderBar(std::move(bar), this));

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("TerminalPageBody");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
  auto* body = new QWidget(scroll);
  auto* sections = new QVBoxLayout(body);
  sections->setContentsMargins(wi(16), hi(16), wi(16), hi(16));
  sections->setSpacing(hi(8));

  // 1. General settings.
  QString branchName;
  // Reading the stored branch can throw. It is caught here so that the page still opens, with an
  // empty branch name, and the other settings stay within reach.
  try {
    if (const std::optional<Branch> branch = LocalStorage::branch()) branchName = branch->name.value_or(QString());
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held terminal page: the stored branch does not read:" << e.what();
  }
  {
    QVBoxLayout* general = _terminalSection(sections, body, QStringLiteral("General Settings"), "TerminalPageGeneral");
    QWidget* host = general->parentWidget();
    auto* branch = new QLabel(branchName);
    branch->setObjectName("TerminalPageBranch");
    branch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    branch->setFont(_terminalFont(15));
    KitStyle::inkText(branch, KitStyle::Ink::secondaryText);
    general->addWidget(_terminalRow(host, QStringLiteral("Branch"), branch));
    auto* divider = new QWidget(host);
    // At least 1, because scaling on a small screen could round the line down to nothing.
    divider->setFixedHeight(std::max(1, hi(1)));
    divider->setAutoFillBackground(true);
    KitStyle::fill(divider, KitStyle::Ink::divider);
    general->addWidget(divider);
    auto* name = new QLabel(LocalStorage::terminalName());
    name->setObjectName("TerminalPageTerminalName");
    name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    name->setFont(_terminalFont(15));
    KitStyle::inkText(name, KitStyle::Ink::secondaryText);
    general->addWidget(_terminalRow(host, QStringLiteral("Terminal Name"), name));
  }

  // 2. Server settings.
  {
    QVBoxLayout* server = _terminalSection(sections, body, QStringLiteral("Server Settings"), "TerminalPageServerSettings");
    _serverBox = _terminalBox(QStringLiteral("TerminalPageServer"));
    // activated comes only from a choice by the user, unlike currentIndexChanged, so filling the
    // box from code does not save anything.
    connect(_serverBox, &QComboBox::activated, this, [this](int index) {
      if (_serverBox && index >= 0) _chooseServer(_serverBox->itemData(index).toString());
    });
    server->addWidget(_terminalRow(server->parentWidget(), QStringLiteral("Local Server"), _serverBox));
    // Called now that the box exists, so hosts already found and the stored server show at once,
    // without waiting for the scan.
    _fillServers();
  }

  // 3. Printer settings.
  {
    QVBoxLayout* printer = _terminalSection(sections, body, QStringLiteral("Printer Settings"), "TerminalPagePrinterSettings");
    QWidget* host = printer->parentWidget();
    _printerTypeBox = _terminalBox(QStringLiteral("TerminalPagePrinterType"));
    _fillBox(_printerTypeBox, _printerTypes(), _printerType.isEmpty() ? QStringLiteral("ipPrinter") : _printerType);
    connect(_printerTypeBox, &QComboBox::activated, this, [this](int index) {
      if (_printerTypeBox && index >= 0) _choosePrinterType(_printerTypeBox->itemData(index).toString());
    });
    printer->addWidget(_terminalRow(host, QStringLiteral("Receipt POS Printer"), _printerTypeBox));
    _printerBox = _terminalBox(QStringLiteral("TerminalPagePrinter"));
    // The item data holds the printer's id, so the id is what gets saved, not the name on show.
    connect(_printerBox, &QComboBox::activated, this, [this](int index) {
      if (_printerBox && index >= 0) _choosePrinter(_printerBox->itemData(index).toString());
    });
    _printerRow = _terminalRow(host, QStringLiteral("Printer Name"), _printerBox);
    _printerRow->setObjectName("TerminalPagePrinterRow");
    printer->addWidget(_printerRow);
    _fillPrinters();
    // Needs _printerRow, so it comes after the row is made; a row set up earlier would start out
    // visible whatever the type.
    _showPrinterRow();
  }

  // 4. The card terminal: its type and, for a terminal on the network, its address (trimmed and
  // checked once the text has rested).
  {
    QVBoxLayout* card = _terminalSection(sections, body, QStringLiteral("Card Terminal"), "TerminalPageCardTerminal");
    QWidget* host = card->parentWidget();
    _cardTerminalTypeBox = _terminalBox(QStringLiteral("TerminalPageCardTerminalType"));
    // Filled before the signal is connected, from the type read in the constructor.
    _fillBox(_cardTerminalTypeBox, cardTerminalTypes(), _cardTerminalType);
    connect(_cardTerminalTypeBox, &QComboBox::activated, this, [this](int index) {
      if (_cardTerminalTypeBox && index >= 0) _chooseCardTerminalType(_cardTerminalTypeBox->itemData(index).toString());
    });
    card->addWidget(_terminalRow(host, QStringLiteral("Card Terminal Type"), _cardTerminalTypeBox));
    AddressField::Options address;
    address.key = QStringLiteral("TerminalPageCardTerminalIp");
    address.value = PosTerminalSettings::read()->state().paymentSetting.ipAddress.value_or(QString());
    address.fontPx = spi(15);
    address.width = wi(320);
    address.height = hi(44);
    // The text has to rest for 300 ms before it is handed on, so a half-typed address is not
    // stored at each key.
    address.restMs = 300;
    address.debounceTag = QStringLiteral("handheldCardTerminalIp");
    address.onAddress = [](const QString& typed) {
      // Reads the settings when the address arrives, not when the page was built. A terminal type
      // chosen in between is therefore kept when the section is written back.
      PosTerminalPaymentSetting section = PosTerminalSettings::read()->state().paymentSetting;
      section.ipAddress = typed;
      PosTerminalSettings::storePaymentSetting(std::move(section));
    };
    _cardTerminalAddressRow = _terminalRow(host, QStringLiteral("Card Terminal IP Address"), new AddressField(address));
    _cardTerminalAddressRow->setObjectName("TerminalPageCardTerminalIpRow");
    card->addWidget(_cardTerminalAddressRow);
    // Sets the first visibility from the stored type, so a terminal that asks for no address
    // starts without the row.
    _showCardTerminalAddress();
  }

  // 5. The device's address, on PAX devices.
  if (LocalStorage::deviceBrand() == QLatin1String("pax")) {
    // The address is part of the header text, read once here, so it changes only when the page is
    // built again.
    QVBoxLayout* device =
        _terminalSection(sections, body, QStringLiteral("Device IP: ") + LocalStorage::deviceIP(), "TerminalPageDeviceIp");
    auto* setStatic = new QPushButton(QStringLiteral("Set Static IP"), device->parentWidget());
    setStatic->setObjectName("TerminalPageSetStaticIp");
    setStatic->setFont(_terminalFont(15, QFont::Bold));
    setStatic->setMinimumHeight(hi(44));
    // The face is given as a function of the theme, so its colours come from the theme handed in
    // and not from one fixed now.
    KitStyle::applyThemedFace(setStatic, [](const AppTheme& theme) {
      KitStyle::FaceStyle face;
      face.background = face.border = face.pressed = KitStyle::ink(theme, KitStyle::Ink::primary);
      face.text = KitStyle::ink(theme, KitStyle::Ink::onPrimary);
      face.radius = 6;
      return face;
    });
    connect(setStatic, &QPushButton::clicked, this, [] {
      // Only read: the address and the gateway are what a static setting would start from.
      const NetworkInfoSource& network = NetworkInfoSource::instance();
      const QString address = network.wifiIpAddress();
      const QString gateway = network.wifiGateway();
      qCInfo(lcUi) << "hand-held terminal page: Wi-Fi address" << address << "gateway" << gateway;
    });
    device->addWidget(setStatic);
  }
  // Takes up the spare height below, which keeps the sections together at the top when they do not
  // fill the view.
  sections->addStretch(1);
  scroll->setWidget(body);
  KitStyle::clearScroll(scroll);
  column->addWidget(scroll, 1);
  // Comes last because printers already in the store data are put into their box at once, and that
  // box has to exist by then.
  _discover();
}

}  // namespace handpos
