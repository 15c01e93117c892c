#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

// The controls of the settings pages of the kiosk, the tablet and the hand-held: a themed
// drop-down and the network-address field.
namespace SettingsControls {

using Entry = QPair<QString, QString>;  // value, label

// A drop-down drawn by the style from a palette of the theme, its entries centred.
QComboBox* comboBox(const QString& name, int fontPx, int width, int height, QWidget* parent = nullptr);
// Fills the drop-down with entries (value as item data) and shows `value`, or no value when no
// entry has it; nothing is reported while filling.
void fill(QComboBox* box, const QList<Entry>& entries, const QString& value);

// The typed address, trimmed: an empty text stays empty (no address); otherwise it must be an
// IPv4 or IPv6 address. Nullopt when it is not one.
std::optional<QString> checkedAddress(const QString& typed);
// The words shown for a typed text that is no address.
QString notAnAddressText(const QString& typed);

}  // namespace SettingsControls

// A one-line field for a network address (a card terminal, a printer). What is typed is trimmed
// and checked once the text has rested for `restMs` (at once with 0): an address, or an empty
// text when `allowEmpty`, goes to `onAddress`; anything else is refused with a message under
// the field and never handed on. The field's object name is the key, the message's the key
// followed by "Error". With `keypad`, a tap on the field opens the program's own number pad under
// it (for screens without a keyboard of their own), object name the key followed by "Keypad"; it
// closes when the focus goes elsewhere.
class AddressField : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QString key;
    QString value;
    int fontPx = 20;
    int width = 322;
    int height = 50;
    int restMs = 300;
    QString debounceTag;  // the rest's tag (the key when empty)
    bool allowEmpty = true;
    std::function<void(const QString&)> onAddress;
    std::function<void()> onRefused;  // after a refusal is shown
    bool keypad = false;
    int keypadHeight = 300;
  };
  explicit AddressField(Options options, QWidget* parent = nullptr);
  ~AddressField() override;

  QLineEdit* field() const { return _field; }
  QWidget* keypad() const { return _keypad; }
  QString errorText() const;
  // Checks the text now (a pending rest is dropped): true when it was handed on.
  bool commit();
  // Whether a typed text is still resting, not yet checked and handed on.
  bool isResting() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _check();
  void _textChanged();
  Options _o;
  QLineEdit* _field = nullptr;
  QLabel* _error = nullptr;
  QWidget* _keypad = nullptr;
};
