#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "ui/shared_widgets/settings_controls.h"

class QComboBox;
struct Data;

namespace kiosk {

// The "Printers" tab of the kiosk's settings: the store printer the guest's receipt prints on
// (one of the store's printers marked for the kiosk) and the receipt paper width. The printer's
// id and name are stored together; with none stored, the first kiosk printer is stored when the
// tab opens.
class PrinterView : public QWidget {
  Q_OBJECT
 public:
  static inline const QString selectPrinterProvider = QStringLiteral("selectPrinterProvider");
  // The paper widths offered: value, label.
  static const QList<SettingsControls::Entry>& paperSizes();
  // The store's kiosk printers, in the store's order: id, name.
  static QList<SettingsControls::Entry> kioskPrinters(const Data& data);

  explicit PrinterView(QWidget* parent = nullptr);

  const QList<SettingsControls::Entry>& printers() const { return _printers; }
  // Stores the printer of that id with its name; an id that is not a kiosk printer of the store
  // is refused with a message and nothing is stored.
  bool pickPrinter(const QString& id);
  void pickPaperSize(const QString& size);

 private:
  void loadPrinter();
  QList<SettingsControls::Entry> _printers;
  QComboBox* _printerBox = nullptr;
  QComboBox* _sizeBox = nullptr;
};

// The "About" tab: the product's title and the program's version.
class AboutView : public QWidget {
  Q_OBJECT
 public:
  explicit AboutView(QWidget* parent = nullptr);
  static QString versionText();
};

}  // namespace kiosk
