#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// What a passcode key does to the entry, without widgets: up to four digits.
namespace PasscodeEntry {
constexpr int kMaxDigits = 4;
// The entry after the key ("0" … "9" or "backspace"); "enter" changes nothing.
QString press(const QString& entry, const QString& key);
}  // namespace PasscodeEntry

using PasscodeCallback = std::function<void(QLineEdit* controller)>;

// One circular key of the passcode page.
class PasscodePageButton : public QPushButton {
  Q_OBJECT
 public:
  PasscodePageButton(QLineEdit* controller, QString value, PasscodeCallback callback, QWidget* parent = nullptr);

 protected:
  // A true circle: a style sheet's radius of half the side flattens the sides.
  void paintEvent(QPaintEvent* event) override;

 private:
  static constexpr int kShadow = 3;
};

// The keypad of the passcode page: four rows of three keys.
class PasscodePageKeyboard : public QWidget {
  Q_OBJECT
 public:
  static QList<QStringList> rows() {
    return {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"backspace", "0", "enter"}};
  }
  PasscodePageKeyboard(QLineEdit* controller, PasscodeCallback callback, QWidget* parent = nullptr);
};

// A full page on which a code of up to four digits is typed. It does not
// judge the code: "enter" hands the entry field to the callback, which
// decides; the back glyph closes the page without calling it.
class PasscodePage : public QWidget {
  Q_OBJECT
 public:
  PasscodePage(std::optional<QString> title, PasscodeCallback callback, QWidget* parent = nullptr);
  QLineEdit* controller() const { return _field; }

 private:
  QLineEdit* _field = nullptr;
};
