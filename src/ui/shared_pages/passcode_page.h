#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/runtime/page_base.h"

class IconButton;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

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
  // The key's side and face at the design scale of the moment.
  void fitToScale();

 protected:
  // A true circle: a style sheet's radius of half the side flattens the sides.
  void paintEvent(QPaintEvent* event) override;

 private:
  static constexpr int kShadow = 3;
  QString _value;
};

// The keypad of the passcode page: four rows of three keys.
class PasscodePageKeyboard : public QWidget {
  Q_OBJECT
 public:
  static QList<QStringList> rows() {
    return {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"backspace", "0", "enter"}};
  }
  PasscodePageKeyboard(QLineEdit* controller, PasscodeCallback callback, QWidget* parent = nullptr);
  // The pad's width, row gaps and keys at the design scale of the moment.
  void fitToScale();

 private:
  QVBoxLayout* _column = nullptr;
  QList<PasscodePageButton*> _keys;
};

// A full page on which a code of up to four digits is typed. It does not
// judge the code: "enter" hands the entry field to the callback, which
// decides; the back glyph closes the page without calling it.
// The page follows the language (its default title), the design scale and the theme.
class PasscodePage : public PageBase {
  Q_OBJECT
 public:
  PasscodePage(std::optional<QString> title, PasscodeCallback callback, QWidget* parent = nullptr);
  QLineEdit* controller() const { return _field; }

 protected:
  void build() override;
  void restyle() override;

 private:
  std::optional<QString> _title;
  QWidget* _header = nullptr;
  QHBoxLayout* _headerRow = nullptr;
  IconButton* _back = nullptr;
  QLabel* _heading = nullptr;
  QSpacerItem* _headingBalance = nullptr;
  QSpacerItem* _aboveField = nullptr;
  QSpacerItem* _belowField = nullptr;
  QLineEdit* _field = nullptr;
  PasscodePageKeyboard* _keyboard = nullptr;
};
