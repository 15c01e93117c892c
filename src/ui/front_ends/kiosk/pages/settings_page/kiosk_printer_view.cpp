/*
 * Lets staff choose the kiosk's receipt printer and paper width, and shows the title and version
 * on a second small view. The printer choice lives in two places: LocalStorage keeps the id and
 * name, and a holder registered under selectPrinterProvider carries the id that the drop-down
 * shows. Storage is written first and the holder follows only on success, so the drop-down can be
 * put back from the holder after a refusal. The paper width goes through the app-wide receipt size
 * holder instead.
 */
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_printer_view.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_setting_rows.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/providers.h"
#include "utils/async/state_holder.h"

namespace kiosk {
namespace {

// Defines the provider on first use and reuses it afterwards, so views opened later share one
// holder. The stored printer id is only its starting value; later changes must be set on the
// holder as well as stored.
std::shared_ptr<ValueHolder<QString>> _selectedPrinter() {
  if (!Providers::exists(PrinterView::selectPrinterProvider))
    Providers::define(PrinterView::selectPrinterProvider, [] { return std::make_shared<ValueHolder<QString>>(LocalStorage::printerId()); });
  return Providers::read<ValueHolder<QString>>(PrinterView::selectPrinterProvider);
}

// True only when both writes succeed. The name is not tried when the id could not be written.
bool _storePrinter(const QString& id, const QString& name) {
  const bool stored = LocalStorage::setPrinterId(id) && LocalStorage::setPrinterName(name);
  if (!stored) LocalStorage::logNotStored(LocalStorage::Keys::printerId);
  return stored;
}

}  // namespace

// The first text of each pair is the value handed to pickPaperSize, the second is what the
// drop-down shows.
const QList<SettingsControls::Entry>& PrinterView::paperSizes() {
  static const QList<SettingsControls::Entry> sizes{{QStringLiteral("80mm"), QStringLiteral("80 mm (3 1/8 inches)")},
                                                    {QStringLiteral("58mm"), QStringLiteral("58 mm (2 1/4 inches)")},
                                                    {QStringLiteral("48mm"), QStringLiteral("48 mm")}};
  return sizes;
}

// Null entries are skipped and an unset kiosk flag counts as false; a printer without a name stays
// in the list with an empty one. From A (flag true), B (unset) and C (true) the result is A, C.
QList<SettingsControls::Entry> PrinterView::kioskPrinters(const Data& data) {
  QList<SettingsControls::Entry> printers;
  for (const std::shared_ptr<Printer>& p : data.printers)
    if (p && p->selfOrderPrinter.value_or(false)) printers.append({p->id, p->name.value_or(QString())});
  return printers;
}

PrinterView::PrinterView(QWidget* parent) : QWidget(parent) {
  setObjectName("PrinterView");
  // Must run before the printer box is filled: it sets _printers and may change the selected id.
  loadPrinter();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _printerBox = SettingsControls::comboBox(QStringLiteral("KioskSettingReceiptPrinter"), SettingRows::labelPx(), wi(322), hi(42));
  SettingsControls::fill(_printerBox, _printers, _selectedPrinter()->state());
  connect(_printerBox, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) pickPrinter(_printerBox->itemData(index).toString());
  });
  SettingRows::add(column, this, QStringLiteral("KioskSettingReceiptPrinterRow"), QStringLiteral("Receipt Printer"), _printerBox);

  _sizeBox = SettingsControls::comboBox(QStringLiteral("KioskSettingReceiptSize"), SettingRows::labelPx(), wi(322), hi(42));
  SettingsControls::fill(_sizeBox, paperSizes(), AppWideProviders::holder<ReceiptSize>(AppWideProviders::receiptSize)->state());
  connect(_sizeBox, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) pickPaperSize(_sizeBox->itemData(index).toString());
  });
  SettingRows::add(column, this, QStringLiteral("KioskSettingReceiptSizeRow"), QStringLiteral("Receipt Size"), _sizeBox);
  column->addStretch(1);
}

// Without store data, or with no kiosk printer in it, the list stays empty and the stored choice
// is left alone. A default is stored only when no id is stored yet: with p1 and p2 on offer and
// nothing stored, p1 becomes the choice, while a stored p2 is kept.
void PrinterView::loadPrinter() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data) return;
  const QList<SettingsControls::Entry> printers = kioskPrinters(*data);
  if (printers.isEmpty()) return;
  if (LocalStorage::printerId().isEmpty() && _storePrinter(printers.first().first, printers.first().second)) {
    // The drop-down shows the printer just stored, whatever the holder was first read with.
    _selectedPrinter()->setState(printers.first().first);
  }
  // Set whether or not a default was stored, so the drop-down offers the printers even if the
  // write failed.
  _printers = printers;
}

bool PrinterView::pickPrinter(const QString& id) {
  // The name stored is the one of the store's kiosk printer of that id, now: a printer the store
  // no longer lists for the kiosk is not stored at all.
  QString name;
  // Kept apart from the name, since a listed printer may have an empty name and must still count
  // as found.
  bool known = false;
  if (const std::shared_ptr<const Data> data = DataService::storeData()) {
    for (const auto& [pid, pname] : kioskPrinters(*data))
      if (pid == id) {
        name = pname;
        known = true;
      }
  }
  if (!known || !_storePrinter(id, name)) {
    LoadingWidget::showMessage(QStringLiteral("This printer is no longer offered for the kiosk; it is not saved"), 3000,
                               LoadingWidget::Position::center);
    // The user's tap has already moved the drop-down, so it is filled again with the holder's id,
    // which has not changed.
    SettingsControls::fill(_printerBox, _printers, _selectedPrinter()->state());
    return false;
  }
  // Reached only after both writes succeeded, so the holder does not take on a refused id.
  _selectedPrinter()->setState(id);
  SettingsControls::fill(_printerBox, _printers, id);
  return true;
}

// Uses the same holder the constructor fills the box from, so a view made later starts with this
// width.
void PrinterView::pickPaperSize(const QString& size) {
  AppWideProviders::holder<ReceiptSize>(AppWideProviders::receiptSize)->setPaperSize(size);
  SettingsControls::fill(_sizeBox, paperSizes(), size);
}

QString AboutView::versionText() { return QStringLiteral("Version ") + QCoreApplication::applicationVersion() + QStringLiteral(".1"); }

AboutView::AboutView(QWidget* parent) : QWidget(parent) {
  setObjectName("AboutView");
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  // This stretch and the equal one at the end keep the two labels in the middle of the height.
  column->addStretch(1);
  auto* title = new QLabel(QStringLiteral("BrelmPOS Self Order"), this);
  title->setObjectName("AboutViewTitle");
  title->setAlignment(Qt::AlignCenter);
  title->setFont(KitStyle::font(theme, spi(30), QFont::Medium));
  KitStyle::inkText(title, KitStyle::Ink::text);
  column->addWidget(title);
  auto* version = new QLabel(versionText(), this);
  version->setObjectName("AboutViewVersion");
  version->setAlignment(Qt::AlignCenter);
  version->setFont(KitStyle::font(theme, spi(24), QFont::Medium));
  KitStyle::inkText(version, KitStyle::Ink::primary);
  column->addWidget(version);
  column->addStretch(1);
}

}  // namespace kiosk
