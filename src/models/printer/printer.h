#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

#include "models/receipt/virtual_receipt.h"
#include "utils/record.h"

// An order type code outside the known six, asked of a printer. Print dispatch catches it per
// printer so that one bad code does not stop the other printers.
struct InvalidOrderTypeError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// One order type that a printer serves.
struct PrinterOrderType {
  std::optional<QString> printerID;
  std::optional<qint64> orderTypeID;  // 1 delivery, 2 pickup, 3 to go, 4 bar, 5 stay, 6 sale
  POS_RECORD(PrinterOrderType)
};

// One language in which a printer prints names and captions. The id is the catalogue's
// language id; the receipt captions know 1 English, 2 traditional Chinese, 3 Spanish and
// 4 simplified Chinese.
struct PrinterLanguage {
  std::optional<QString> printerID;
  qint64 languageID = 0;
  std::optional<qint64> orderIndex;  // carried only
  POS_RECORD(PrinterLanguage)
};

// A printer of the store. Compared by identity; its lists are plain lists.
struct Printer {
  QString id;
  std::optional<QString> branchID;  // carried only
  std::optional<QString> name;
  std::optional<QString> virtualReceiptID;
  std::optional<qint64> copies;  // carried only
  std::optional<bool> selfOrderPrinter;
  bool printToLocal = false;  // kitchen tickets are printed by the terminals themselves
  std::optional<VirtualReceipt> virtualReceipt;  // carried only
  QList<PrinterLanguage> languages;
  QList<PrinterOrderType> orderTypes;

  // Whether one of `orderTypes` has the id of this order type code. With at least one entry, a
  // code that is not an order type throws InvalidOrderTypeError ("Not a valid order type");
  // with none the answer is false whatever the code.
  bool hasOrderType(const QString& orderType) const;

  POS_IDENTITY_RECORD(Printer)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<PrinterLanguage>);
POS_FIELD_KIND(QList<PrinterOrderType>);
POS_FIELD_KIND(QList<std::shared_ptr<Printer>>);
POS_FIELD_KIND(std::shared_ptr<Printer>);
