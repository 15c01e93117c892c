#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "models/store/print/printer_mapper.h"
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/printer_list_edits.h"

class BrelmIconTextButton;
class QLabel;

namespace landscape {

class TerminalPageContentPart;
class TerminalPageLocalPrinterSettingPrinterList;
class TerminalPageLocalPrinterSettingLabelList;
class TerminalPageSwitch;

// Receipt types of the store's virtual receipts.
namespace ReceiptTypeId {
constexpr qint64 sales = 1, kitchen = 2, report = 3, label = 4, packer = 5;
}

// The shared rows by receipt type, always with the keys 1, 4, 2 and 5 in this order once loaded.
using SharedPrinterMap = QList<std::pair<qint64, PrinterRows>>;

// The store printers of a receipt type: those whose virtual receipt has that type and whose
// print-to-local flag is `isPrintToLocal`, in store-data order.
StorePrinters getPrintersByType(qint64 receiptType, bool isPrintToLocal = false);

// A half's edit lock and its header: the bold title and, while locked, the edit button whose
// confirmation ("Please confirm if you want to edit the Printer Setting.") lifts the lock.
class TerminalPagePrinterLock : public QWidget {
  Q_OBJECT
 public:
  TerminalPagePrinterLock(const QString& key, QString title, std::function<void()> unlocked, QWidget* parent = nullptr);
  bool isLocked() const { return _locked; }
  BrelmIconTextButton* editButton() const { return _edit; }
  void setTitle(const QString& title);

 private:
  QCoro::Task<> _confirmEdit();

  QString _key;
  bool _locked = true;
  QLabel* _title = nullptr;
  BrelmIconTextButton* _edit = nullptr;
  std::function<void()> _unlocked;
};

// The left half: this terminal's own sales, runner, packer and report printers and the
// back-office format, written into the held setting (nothing is sent).
class TerminalPageLocalPrinterSettingLeft : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPageLocalPrinterSettingLeft(QWidget* parent = nullptr);
  TerminalPagePrinterLock* lock() const { return _lock; }
  TerminalPageSwitch* formatSwitch() const { return _format; }
  TerminalPageLocalPrinterSettingPrinterList* list(int index) const { return _lists.value(index); }

 private:
  void _refresh();

  TerminalPagePrinterLock* _lock = nullptr;
  TerminalPageSwitch* _format = nullptr;
  QList<TerminalPageLocalPrinterSettingPrinterList*> _lists;  // sales, runner, packer, report
};

// The right half: the shared printers that the store server maps to this terminal (label,
// kitchen, packer, sales) and its print method, which is sent at once.
class TerminalPageLocalPrinterSettingRight : public QWidget {
  Q_OBJECT
 public:
  // The printers each shared list offers, filled anew by every first load.
  static inline StorePrinters labelPrinters, kitchenPrinters, packerPrinters, salesPrinters;

  TerminalPageLocalPrinterSettingRight(std::shared_ptr<SharedPrinterMap> map, QWidget* parent = nullptr);

  TerminalPagePrinterLock* lock() const { return _lock; }
  TerminalPageSwitch* methodSwitch() const { return _method; }
  TerminalPageLocalPrinterSettingLabelList* labelList() const { return _label; }
  // kitchen, packer, sales
  TerminalPageLocalPrinterSettingPrinterList* list(int index) const { return _lists.value(index); }
  bool isLoaded() const { return _loaded; }
  // The store server's mapping did not load: the lists are locked (nothing of them can be
  // saved, so the mapping is never replaced by what a blank list shows) and the tab says so.
  bool mappingFailed() const { return _mappingFailed; }

  // The shared map of a mapping: its records put under the first type whose printers hold the
  // printer (label, kitchen, packer, sales), skipping records of printers the store does not
  // know or of no shared type (kept in `unshown`), and one blank row for each empty type.
  static SharedPrinterMap mapOf(const QList<PrinterMapper>& mapping, QList<PrinterMapper>* unshown);
  static PrinterRows flatten(const SharedPrinterMap& map);

 private:
  QCoro::Task<> _firstLoad();
  void _change(qint64 type, const PrinterRows& rows);
  void _refresh();
  PrinterRows _rowsOf(qint64 type) const;

  std::shared_ptr<SharedPrinterMap> _map;
  TerminalPagePrinterLock* _lock = nullptr;
  TerminalPageSwitch* _method = nullptr;
  bool _methodOn = true;
  bool _loaded = false;
  bool _mappingFailed = false;
  bool _loading = false;
  QWidget* _notLoaded = nullptr;
  TerminalPageLocalPrinterSettingLabelList* _label = nullptr;
  QList<TerminalPageLocalPrinterSettingPrinterList*> _lists;
};

// The Printer tab: the two halves side by side; it keeps the shared map for its lifetime.
class TerminalPageLocalPrinterSetting : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPageLocalPrinterSetting(QWidget* parent = nullptr);
  TerminalPageLocalPrinterSettingLeft* left() const { return _left; }
  TerminalPageLocalPrinterSettingRight* right() const { return _right; }
  const SharedPrinterMap& sharedMap() const { return *_map; }

 private:
  std::shared_ptr<SharedPrinterMap> _map;
  TerminalPageLocalPrinterSettingLeft* _left = nullptr;
  TerminalPageLocalPrinterSettingRight* _right = nullptr;
};

}  // namespace landscape
