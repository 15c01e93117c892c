/*
 * Lays out the printer tab as two halves, each kept read-only by its own lock until the user
 * confirms the edit. The left half reads and writes the local printer section of
 * PosTerminalSettings directly. The right half first fetches the shared mapping, sorts its records
 * by receipt type into a map owned jointly with the tab, and hands the flattened map to the
 * settings on each change. In both halves _refresh() pushes the current state into the widgets,
 * and it runs again after an unlock or a change of the watched holders.
 */
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/terminal_page_local_printer_setting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/terminal_page_local_printer_setting_printer_list.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_setting_row.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_switch.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialogs/print_queue_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

std::shared_ptr<PosTerminalSettings> _printerTabSettings() { return PosTerminalSettings::read(); }

const QString kPrinterTabKeys = QStringLiteral("pos.terminalSettingPage.printerSetting.");

// The key is the part after the common prefix. Texts are looked up again on each refresh rather
// than kept.
QString _printerTabText(const char* key) { return i18n(kPrinterTabKeys + QString::fromLatin1(key)); }

// The shared types in the order their lists are shown and a record is placed.
constexpr qint64 kSharedTypesInPlacingOrder[] = {ReceiptTypeId::label, ReceiptTypeId::kitchen, ReceiptTypeId::packer,
                                                 ReceiptTypeId::sales};
// The keys of the shared map, in their order.
constexpr qint64 kSharedMapKeys[] = {ReceiptTypeId::sales, ReceiptTypeId::label, ReceiptTypeId::kitchen,
                                     ReceiptTypeId::packer};

// The lists are static members of the right half, filled by _firstLoad(); a type not named here
// falls to the sales list.
const StorePrinters& _sharedPrintersOf(qint64 type) {
  using R = TerminalPageLocalPrinterSettingRight;
  switch (type) {
    case ReceiptTypeId::label: return R::labelPrinters;
    case ReceiptTypeId::kitchen: return R::kitchenPrinters;
    case ReceiptTypeId::packer: return R::packerPrinters;
    default: return R::salesPrinters;
  }
}

}  // namespace

// A printer has no receipt type of its own: it points at a virtual receipt, and that receipt has
// the type. So the ids of the receipts of the wanted type are gathered first, then the printers
// that point at one of them. If r1 is a kitchen receipt and r2 a sales one, asking for kitchen
// gives the printers on r1 whose printToLocal equals the flag.
StorePrinters getPrintersByType(qint64 receiptType, bool isPrintToLocal) {
  const std::shared_ptr<const Data> data = DataService::storeData();
  StorePrinters out;
  // Without store data the answer is an empty list, not an error.
  if (!data) return out;
  QSet<QString> receipts;
  for (const VirtualReceipt& receipt : data->virtualReceipts)
    if (receipt.receiptTypeID == receiptType && receipt.id) receipts.insert(*receipt.id);
  // A printer without a virtual receipt matches no type and is left out.
  for (const std::shared_ptr<Printer>& printer : data->printers)
    if (printer && printer->printToLocal == isPrintToLocal && printer->virtualReceiptID &&
        receipts.contains(*printer->virtualReceiptID))
      out.append(printer);
  return out;
}

// `unlocked` is called after the user has confirmed; the owner uses it to redraw its half with the
// fields enabled.
TerminalPagePrinterLock::TerminalPagePrinterLock(const QString& key, QString title, std::function<void()> unlocked,
                                                 QWidget* parent)
    : QWidget(parent), _key(key), _unlocked(std::move(unlocked)) {
  setObjectName(key);
  setFixedWidth(TerminalPageSettingRow::rowWidth());
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(wi(20), hi(20), wi(20), hi(20));
  row->setSpacing(wi(20));
  _title = new QLabel(std::move(title), this);
  _title->setObjectName(key + "Title");
  _title->setFont(KitStyle::boldFont(ThemeScope::current(), spi(34)));
  KitStyle::inkText(_title, KitStyle::Ink::primaryDark);
  row->addWidget(_title);
  _edit = new BrelmIconTextButton({.key = key + "Edit",
                                   .icon = AppIcons::brelmEdit,
                                   .onPressed = [this] { spawn(_confirmEdit(), this); },
                                   .iconFontSize = spi(40),
                                   .width = ri(70),
                                   .height = ri(70),
                                   .borderRadius = ri(10),
                                   .borderWidth = 0},
                                  this);
  row->addWidget(_edit);
  row->addStretch(1);
}

void TerminalPagePrinterLock::setTitle(const QString& title) { _title->setText(title); }

QCoro::Task<> TerminalPagePrinterLock::_confirmEdit() {
  QPointer<TerminalPagePrinterLock> self(this);
  Navigator* nav = Navigator::rootOf(this);
  // Without a navigator no question can be asked, so the lock stays closed.
  if (!nav) co_return;
  DialogOptions options;
  options.name = QStringLiteral("ConfirmAlert");
  auto* confirm = new ConfirmAlert(QStringLiteral("Please confirm if you want to edit the Printer Setting."));
  const QVariant answer = co_await nav->showDialog(confirm, options);
  // An answer that does not equal true leaves the lock closed, and the button stays for another
  // try.
  if (!self || answer != QVariant(true)) co_return;
  // The flag must change before the callback, because the owner's _refresh() asks isLocked() to
  // decide what to enable.
  _locked = false;
  _edit->hide();
  if (_unlocked) _unlocked();
}

// ---- left half ----

TerminalPageLocalPrinterSettingLeft::TerminalPageLocalPrinterSettingLeft(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalPageLocalPrinterSettingLeft");
  auto* part = new TerminalPageContentLeftPart("TerminalPageLocalPrinterSettingLeftPart", this);
  auto* fill = new QHBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(part);
  // Made before the first _refresh(), which reads the lock's state and sets its title.
  _lock = new TerminalPagePrinterLock("LocalPrinterLock", _printerTabText("localPrinterSetting"), [this] { _refresh(); });
  part->add(_lock);
  {
    // What waits at the printers, and taking a ticket out by hand.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(wi(20), hi(6), wi(20), hi(6));
    line->addStretch(1);
    // The button's callback holds a guarded pointer, so a press that arrives after this half is
    // gone does nothing.
    QPointer<TerminalPageLocalPrinterSettingLeft> self(this);
    line->addWidget(new PrimaryColorButton({.key = "PrintQueueButton",
                                            .text = QStringLiteral("Print Queue"),
                                            .fontSize = spi(26),
                                            .width = wi(220),
                                            .height = hi(56),
                                            .onPressed = [self] {
                                              if (self) spawn(PrintQueueDialog::open(self), self.data());
                                            }},
                                           row));
    part->add(row);
  }
  _format = new TerminalPageSwitch({.key = "LocalPrinterBOFormat", .title = _printerTabText("isBOFormat")});
  part->add(_format);
  // The order must match specs[] in _refresh(), which pairs the lists by index; a swapped key
  // would show and save the rows of another printer type.
  const char* keys[] = {"LocalSalesPrinters", "LocalRunnerPrinters", "LocalPackerPrinters", "LocalReportPrinters"};
  for (const char* key : keys) {
    auto* list = new TerminalPageLocalPrinterSettingPrinterList({.key = key, .locked = true});
    part->add(list);
    _lists.append(list);
  }
  // The store data is watched too, since this half works out its offered printers from it on each
  // refresh.
  ScreenWatch::follow(this, {.holders = {PosTerminalSettings::providerName, DataService::providerName}},
                      [this] { _refresh(); }, [] {});
  _refresh();
}

void TerminalPageLocalPrinterSettingLeft::_refresh() {
  const std::shared_ptr<PosTerminalSettings> settings = _printerTabSettings();
  // A copy of the section, so the widgets below are all filled from one state.
  const PosTerminalLocalPrinterSetting section = settings->state().localPrinterSetting;
  const bool locked = _lock->isLocked();
  _lock->setTitle(_printerTabText("localPrinterSetting"));
  _format->update({.key = "LocalPrinterBOFormat",
                   .title = _printerTabText("isBOFormat"),
                   .value = section.isBOPrinterFormat,
                   .onChanged = [](bool on) {
                     // The section is read again when the switch moves. Writing back the copy from
                     // the refresh would undo what was edited since.
                     const auto s = _printerTabSettings();
                     s->setLocalPrinterSetting(s->state().localPrinterSetting.copyWith(
                         [&](PosTerminalLocalPrinterSetting& c) { c.isBOPrinterFormat = on; }));
                   },
                   .disabled = locked});
  using Field = ReadOnlyList<PosTerminalLocalPrinterSettingOption> PosTerminalLocalPrinterSetting::*;
  // The member pointer `field` names the list inside the section, so one loop body can both read
  // its rows and write them back.
  struct ListSpec {
    const char* key;
    const char* title;
    Field field;
    qint64 type;
    bool printToLocal;
    bool beep;
  };
  // The runner list draws on printers of the kitchen type. Runner and packer take printers with
  // printToLocal set, sales and report those without, and report alone shows no beep setting.
  const ListSpec specs[] = {
      {"LocalSalesPrinters", "salesPrinter", &PosTerminalLocalPrinterSetting::salesPrinters, ReceiptTypeId::sales, false, true},
      {"LocalRunnerPrinters", "runnerPrinter", &PosTerminalLocalPrinterSetting::runnerPrinters, ReceiptTypeId::kitchen, true, true},
      {"LocalPackerPrinters", "packerPrinter", &PosTerminalLocalPrinterSetting::packerPrinters, ReceiptTypeId::packer, true, true},
      {"LocalReportPrinters", "reportPrinter", &PosTerminalLocalPrinterSetting::reportPrinters, ReceiptTypeId::report, false, false},
  };
  for (int i = 0; i < 4; ++i) {
    // Copied, because the callback captures it and runs long after the array has gone.
    const ListSpec spec = specs[i];
    _lists[i]->update({.key = spec.key,
                       .title = _printerTabText(spec.title),
                       .printers = getPrintersByType(spec.type, spec.printToLocal),
                       .rows = (section.*spec.field).list(),
                       .onChange = [spec](const PrinterRows& rows) {
                         // The editor hands over the whole new list, which replaces this one field
                         // in a copy of the section as it stands now.
                         const auto s = _printerTabSettings();
                         s->setLocalPrinterSetting(s->state().localPrinterSetting.copyWith(
                             [&](PosTerminalLocalPrinterSetting& c) { c.*spec.field = rows; }));
                       },
                       .showBeep = spec.beep,
                       .locked = locked});
  }
}

// ---- right half ----

TerminalPageLocalPrinterSettingRight::TerminalPageLocalPrinterSettingRight(std::shared_ptr<SharedPrinterMap> map,
                                                                           QWidget* parent)
    : QWidget(parent), _map(std::move(map)) {
  setObjectName("TerminalPageLocalPrinterSettingRight");
  auto* part = new TerminalPageContentRightPart("TerminalPageLocalPrinterSettingRightPart", this);
  auto* fill = new QHBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(part);
  _lock = new TerminalPagePrinterLock("SharedPrinterLock", _printerTabText("sharedPrinterSetting"), [this] { _refresh(); });
  part->add(_lock);
  // Hidden until a fetch fails; _refresh() shows or hides it by _mappingFailed.
  _notLoaded = new QWidget;
  _notLoaded->setObjectName("SharedPrinterMappingNotLoaded");
  {
    auto* row = new QHBoxLayout(_notLoaded);
    row->setContentsMargins(wi(20), hi(10), wi(20), hi(10));
    row->setSpacing(wi(16));
    auto* text = new QLabel(i18n("printerSetting.mappingNotLoaded"),
                            _notLoaded);
    text->setObjectName("SharedPrinterMappingNotLoadedText");
    text->setWordWrap(true);
    text->setFont(KitStyle::font(ThemeScope::current(), spi(26), QFont::Normal));
    KitStyle::inkText(text, KitStyle::Ink::danger);
    row->addWidget(text, 1);
    QPointer<TerminalPageLocalPrinterSettingRight> self(this);
    row->addWidget(new PrimaryColorButton({.key = "SharedPrinterMappingRetry",
                                           .text = i18n("printerSetting.retry"),
                                           .fontSize = spi(26),
                                           .width = wi(140),
                                           .height = hi(56),
                                           .onPressed = [self] {
                                             // A press during a running load is ignored, so two
                                             // fetches cannot overlap.
                                             if (self && !self->_loading) spawn(self->_firstLoad(), self.data());
                                           }},
                                          _notLoaded));
  }
  _notLoaded->hide();
  part->add(_notLoaded);
  _method = new TerminalPageSwitch({.key = "SharedPrintMethod", .title = _printerTabText("isBOFormat")});
  part->add(_method);
  _label = new TerminalPageLocalPrinterSettingLabelList({.key = "SharedLabelPrinters", .locked = true});
  part->add(_label);
  // The same order as specs[] in _refresh(), which pairs the lists by index.
  for (const char* key : {"SharedKitchenPrinters", "SharedPackerPrinters", "SharedSalesPrinters"}) {
    auto* list = new TerminalPageLocalPrinterSettingPrinterList({.key = key, .locked = true});
    part->add(list);
    _lists.append(list);
  }
  ScreenWatch::follow(this, {.holders = {PosTerminalSettings::providerName}}, [this] { _refresh(); }, [] {});
  // The map may still be empty here. The lists then get no rows until _firstLoad() has filled it.
  _refresh();
  // After the first frame, once per map.
  QPointer<TerminalPageLocalPrinterSettingRight> self(this);
  // Queued, so the load starts after the constructor has returned. An empty map means that no load
  // has succeeded yet, since mapOf() gives four entries even for no records. A map that is already
  // filled is kept as it is, with the edits in it.
  QMetaObject::invokeMethod(this, [self] {
    if (self && self->_map->isEmpty()) spawn(self->_firstLoad(), self.data());
  }, Qt::QueuedConnection);
}

// Sorts the records into rows by receipt type. A record names a printer but no type, so it goes to
// the first type, in placing order, whose printer list has its id. A printer found under both
// kitchen and sales becomes one kitchen row. The static lists must be filled before the call, or
// no record finds a place.
SharedPrinterMap TerminalPageLocalPrinterSettingRight::mapOf(const QList<PrinterMapper>& mapping,
                                                             QList<PrinterMapper>* unshown) {
  SharedPrinterMap map;
  // All four types get an entry at once, so the order of the map, and of the flattened list, does
  // not depend on the records.
  for (qint64 key : kSharedMapKeys) map.append(std::make_pair(key, PrinterRows{}));
  const auto& known = LocalStorage::printers();
  for (const PrinterMapper& record : mapping) {
    bool placed = false;
    // An id that the local storage does not know is not looked up further and counts as unshown.
    if (known.contains(record.printerId)) {
      for (qint64 type : kSharedTypesInPlacingOrder) {
        if (!PrinterListEdits::checkIsIncluded(_sharedPrintersOf(type), record.printerId)) continue;
        // The server's sizes are in millimetres and the rows hold inches, so both are converted
        // here.
        for (auto& [key, rows] : map)
          if (key == type)
            rows.append(PosTerminalLocalPrinterSettingOption{.id = record.printerId,
                                                             .ip = record.printerIp,
                                                             .height = PrinterMapper::toInches(record.heightmm),
                                                             .width = PrinterMapper::toInches(record.widthmm),
                                                             .beep = record.beeps,
                                                             .commandSet = record.commandSet});
        placed = true;
        // Stopping at the first type keeps the record from appearing twice, which flatten() would
        // then pass on as two rows.
        break;
      }
    }
    // Collected for the caller when it asks for them, so that records without an editor are not
    // lost silently.
    if (!placed && unshown) unshown->append(record);
  }
  // A type without records gets one blank row to fill in. One kitchen record alone thus gives four
  // rows in all: that one and three blanks.
  for (auto& [key, rows] : map)
    if (rows.isEmpty()) rows.append(PosTerminalLocalPrinterSettingOption{});
  return map;
}

// Joins the rows in the order of the map. The type keys are dropped here; mapOf() finds the type
// again from the printer id on the next load.
PrinterRows TerminalPageLocalPrinterSettingRight::flatten(const SharedPrinterMap& map) {
  PrinterRows all;
  for (const auto& [key, rows] : map) all.append(rows);
  return all;
}

// Loads the mapping and the print method, both for the first showing and for the retry button.
// Each await is followed by a check that this half still exists.
QCoro::Task<> TerminalPageLocalPrinterSettingRight::_firstLoad() {
  QPointer<TerminalPageLocalPrinterSettingRight> self(this);
  if (_loading) co_return;
  _loading = true;
  // Clears the flag on each way out, early returns and exceptions included; otherwise one failed
  // load would block the retry for good.
  const auto done = qScopeGuard([self] {
    if (self) self->_loading = false;
  });
  // Filled before the fetch, because mapOf() places records by these lists and the editors offer
  // their printers from them.
  labelPrinters = getPrintersByType(ReceiptTypeId::label);
  kitchenPrinters = getPrintersByType(ReceiptTypeId::kitchen);
  packerPrinters = getPrintersByType(ReceiptTypeId::packer);
  salesPrinters = getPrintersByType(ReceiptTypeId::sales);
  const std::optional<QList<PrinterMapper>> mapping = co_await PosTerminalSettings::fetchSharedPrintersMapping();
  if (!self) co_return;
  // No value means that the fetch failed. An empty list is a success and gives four blank rows.
  if (!mapping) {
    // Nothing to show and nothing that may be saved over the store server's mapping.
    _mappingFailed = true;
    _loaded = true;
    _refresh();
    co_return;
  }
  // A retry that succeeds lifts the block that _refresh() puts on the editors after a failure.
  _mappingFailed = false;
  const QString method = co_await PosTerminalSettings::getPrintMethod();
  if (!self) co_return;
  // Any answer other than "text" turns the switch on, an unknown one included.
  _methodOn = method != QLatin1String("text");
  QList<PrinterMapper> unshown;
  *_map = mapOf(*mapping, &unshown);
  // The editors hand on just the rows they show, so the settings get the other records here,
  // before the rows are drawn and can be edited.
  _printerTabSettings()->keepUnshownPrinterMappings(unshown);
  _loaded = true;
  _refresh();
}

// Gives a copy of the type's rows, or an empty list while the map has not been filled.
PrinterRows TerminalPageLocalPrinterSettingRight::_rowsOf(qint64 type) const {
  for (const auto& [key, rows] : *_map)
    if (key == type) return rows;
  return {};
}

// Takes the new rows of one type and passes on the rows of all four, as the settings hold the
// shared printers as one flat list. With two kitchen rows and one row for each other type, five
// rows are handed over.
void TerminalPageLocalPrinterSettingRight::_change(qint64 type, const PrinterRows& changed) {
  SharedPrinterMap next;
  // The other types are still read from the old map, so it may be replaced only after this loop.
  for (qint64 key : kSharedMapKeys) next.append(std::make_pair(key, key == type ? changed : _rowsOf(key)));
  *_map = next;
  _printerTabSettings()->setSharedPrinterSetting(flatten(next));
}

void TerminalPageLocalPrinterSettingRight::_refresh() {
  // A failed load keeps the editors disabled even when the user has unlocked them; an edit would
  // otherwise replace the server's mapping with near-empty rows.
  const bool locked = _lock->isLocked() || _mappingFailed;
  _notLoaded->setVisible(_mappingFailed);
  _lock->setTitle(_printerTabText("sharedPrinterSetting"));
  QPointer<TerminalPageLocalPrinterSettingRight> self(this);
  _method->update({.key = "SharedPrintMethod",
                   .title = _printerTabText("isBOFormat"),
                   .value = _methodOn,
                   .onChanged = [self](bool on) {
                     if (!self) return;
                     // The switch is redrawn at once, without waiting for the save.
                     self->_methodOn = on;
                     self->_refresh();
                     // Spawned without an owner, so the save is not tied to this half of the tab.
                     spawn(PosTerminalSettings::setPrintMethod(on ? QStringLiteral("image") : QStringLiteral("text")), nullptr);
                   },
                   .disabled = locked});
  // Labels have an editor class of their own and no beep setting, so they stand outside the loop
  // below.
  _label->update({.key = "SharedLabelPrinters",
                  .title = _printerTabText("labelPrinter"),
                  .printers = labelPrinters,
                  .rows = _rowsOf(ReceiptTypeId::label),
                  .onChange = [self](const PrinterRows& rows) {
                    if (self) self->_change(ReceiptTypeId::label, rows);
                  },
                  .showBeep = false,
                  .locked = locked});
  struct ListSpec {
    const char* key;
    const char* title;
    qint64 type;
  };
  const ListSpec specs[] = {{"SharedKitchenPrinters", "kitchenPrinter", ReceiptTypeId::kitchen},
                            {"SharedPackerPrinters", "packerPrinter", ReceiptTypeId::packer},
                            {"SharedSalesPrinters", "salesPrinter", ReceiptTypeId::sales}};
  for (int i = 0; i < 3; ++i) {
    // Copied for the callback, which outlives this call.
    const ListSpec spec = specs[i];
    _lists[i]->update({.key = spec.key,
                       .title = _printerTabText(spec.title),
                       .printers = _sharedPrintersOf(spec.type),
                       .rows = _rowsOf(spec.type),
                       .onChange = [self, spec](const PrinterRows& rows) {
                         if (self) self->_change(spec.type, rows);
                       },
                       .showBeep = true,
                       .locked = locked});
  }
}

// ---- the tab ----

TerminalPageLocalPrinterSetting::TerminalPageLocalPrinterSetting(QWidget* parent)
    : QWidget(parent), _map(std::make_shared<SharedPrinterMap>()) {
  // The map was made in the initializer list and is passed to the right half, so tab and half hold
  // the same one.
  setObjectName("TerminalPageLocalPrinterSetting");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _left = new TerminalPageLocalPrinterSettingLeft(this);
  _right = new TerminalPageLocalPrinterSettingRight(_map, this);
  row->addWidget(_left);
  // The stretch takes up the spare width and pushes the halves to the two edges.
  row->addStretch(1);
  row->addWidget(_right);
}

}  // namespace landscape
