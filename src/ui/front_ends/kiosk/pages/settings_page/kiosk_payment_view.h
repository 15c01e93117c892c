#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "models/pos_terminal_setting.h"

class AddressField;
class QComboBox;
class QLineEdit;
class QVBoxLayout;
class ToggleSwitch;

namespace kiosk {

// The "Payment" tab of the kiosk's settings: whether guests may pay by card (only switchable
// while the store takes cash at the kiosk), the card terminal's type and, by type, its address,
// an Adyen terminal's serial number or the MagTek reader, and whether guests sign. The type and
// the address go into the payment section of the terminal's settings (stored whole); the rest
// into their own preferences. An address is trimmed and checked before it is stored.
class PaymentView : public QWidget {
  Q_OBJECT
 public:
  explicit PaymentView(QWidget* parent = nullptr);

  // The terminal types offered, in order.
  static const QStringList& terminalTypes();
  // The rows each type shows.
  static bool showsAddress(const QString& type);
  static bool showsSerialNumber(const QString& type) { return type == QLatin1String("adyenTerminal"); }
  static bool showsReader(const QString& type) { return type == QLatin1String("magtek"); }

  // Stores a payment section whose type (or address) was changed, with the rest as it stands.
  static void storePaymentSetting(PosTerminalPaymentSetting section);

  void pickTerminalType(const QString& type);

 private:
  void _showTypeRows();

  QString _type;
  QVBoxLayout* _column = nullptr;
  QComboBox* _typeBox = nullptr;
  QWidget* _addressRow = nullptr;
  QWidget* _addressDivider = nullptr;
  QWidget* _serialRow = nullptr;
  QWidget* _serialDivider = nullptr;
  QPointer<QWidget> _readerRow;
  QPointer<QWidget> _readerDivider;
  int _readerAt = 0;
};

}  // namespace kiosk
