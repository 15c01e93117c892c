#pragma once

#include <QFont>
#include <QLineEdit>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QToolButton;

// A search field that reports the whole text after every change.
class InputBox : public QWidget {
  Q_OBJECT
 public:
  InputBox(std::function<void(const QString&)> onChanged, QString hintText, QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }

 private:
  QLineEdit* _field;
};

// Reads the entry of a number field: a decimal number, or none when the text
// is empty or not one number.
std::optional<double> parseDecimal(const QString& text);

// A numeric field with a unit box at its end. The text field (its controller)
// belongs to the caller.
class NumberInputBox : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QString unit;
    QFont font;
    bool enabled = true;
    int width = 200, height = 50;
    int borderRadius = 4;
    QMargins padding{8, 4, 8, 4};
  };
  NumberInputBox(QLineEdit* controller, std::function<void(std::optional<double>)> onChanged, Options options,
                 QWidget* parent = nullptr);
  QLabel* unitBox() const { return _unit; }

 private:
  QLabel* _unit = nullptr;
};

// The outlined text field of the forms. The field belongs to the caller; this
// control styles it and frames it with an optional menu button at its end.
class InputTextField : public QWidget {
  Q_OBJECT
 public:
  enum class KeyboardType { text, number, phone };
  struct Options {
    KeyboardType keyboardType = KeyboardType::text;
    std::function<void(const QString&)> onChanged;
    std::function<std::optional<QString>(const QString&)> validator;
    bool readOnly = false;
    bool autofocus = false;
    Qt::Alignment textAlign = Qt::AlignLeft;
    int fontSize = 16;
    QString hintText;
    QMargins contentPadding{8, 4, 8, 4};
    QToolButton* suffixMenu = nullptr;
    // Applied to every edit: takes the edited text, gives the text to keep.
    std::function<QString(const QString&)> inputFormatter;
  };
  InputTextField(QLineEdit* controller, Options options, QWidget* parent = nullptr);
  // Runs the validator; shows the error look and text when it answers one.
  bool validate();
  QString errorText() const { return _error; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void _restyle();
  QLineEdit* _field;
  Options _o;
  QString _error;
  QLabel* _errorLabel = nullptr;
};
