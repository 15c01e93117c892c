#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

#include "ui/runtime/page_base.h"

class QComboBox;
class QVBoxLayout;
class QWidget;
class StoreServerDiscovery;
struct Data;

namespace handpos {

// "/terminal": the hand-held's own settings: its branch and name, the store server (chosen among
// the hosts of this device's subnet that answer on the store server's port), how receipts are
// printed and, for network printing, which of the store's receipt printers; the card terminal's
// type and, for a terminal on the network, its address (the settings' payment section, as the
// kiosk's Payment tab stores it); on PAX devices its address with a "Set Static IP" button.
// Every choice is stored at once in the preferences.
class TerminalPage : public PageBase {
  Q_OBJECT
 public:
  using Entry = QPair<QString, QString>;  // value, label

  explicit TerminalPage(QWidget* parent = nullptr);

  // Starts the server scan and the listing of the store's printers without waiting for either.
  bool _discover();
  void _discoverServer();
  void _genPrintersFromPos();

  // The store's printers that print sales receipts: bound to a virtual receipt that has a sales
  // receipt. In the store's order.
  static QList<Entry> salesReceiptPrinters(const Data& data);

  const QStringList& foundServers() const { return _foundServers; }
  const QList<Entry>& storePrinters() const { return _storePrinters; }
  QString printerType() const { return _printerType; }
  // The card terminal types offered: none, a PAX terminal (on a PAX hand-held, its own reader),
  // a Dejavoo terminal.
  static const QList<Entry>& cardTerminalTypes();
  bool isScanning() const;

 protected:
  void build() override;

 private:
  void _chooseServer(const QString& host);
  void _choosePrinterType(const QString& type);
  void _choosePrinter(const QString& id);
  void _fillServers();
  void _fillPrinters();
  void _showPrinterRow();
  void _chooseCardTerminalType(const QString& type);
  void _showCardTerminalAddress();

  QString _chosenServer;
  QString _chosenPrinter;
  QString _printerType;
  bool _storePrintersListed = false;
  QStringList _foundServers;
  QList<Entry> _storePrinters;
  StoreServerDiscovery* _discovery = nullptr;
  QPointer<QComboBox> _serverBox;
  QPointer<QComboBox> _printerTypeBox;
  QPointer<QComboBox> _printerBox;
  QPointer<QWidget> _printerRow;
  QString _cardTerminalType;
  QPointer<QComboBox> _cardTerminalTypeBox;
  QPointer<QWidget> _cardTerminalAddressRow;
};

}  // namespace handpos
