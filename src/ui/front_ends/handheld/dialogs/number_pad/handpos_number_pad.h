#pragma once

#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/number_entry/money_entry.h"
#include "ui/shared_widgets/virtual_number_key.h"

namespace handpos {

// One key of the hand-held number pad: a bold label (a text key) or the outlined backspace
// glyph on a rounded face, painted from the theme of the moment.
class HandposNumberPadButton : public QPushButton {
  Q_OBJECT
 public:
  struct Look {
    int textSize = 35;
    int iconSize = 35;
    KitStyle::Ink fill = KitStyle::Ink::primary;
    KitStyle::Ink text = KitStyle::Ink::onPrimary;
    double fillOpacity = 1.0;
    KitStyle::Ink backspaceFill = KitStyle::Ink::secondaryText;
    KitStyle::Ink backspaceIcon = KitStyle::Ink::onPrimary;
    double backspaceFillOpacity = 1.0;
  };
  HandposNumberPadButton(VirtualNumberKey key, std::function<void(const VirtualNumberKey&)> onTap, Look look,
                         QWidget* parent = nullptr);
  const VirtualNumberKey& key() const { return _key; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  VirtualNumberKey _key;
  Look _look;
};

// The hand-held number pad: 1 to 9, "00", 0 and backspace, three keys to a row, `gap` apart. Each
// key runs the callback with itself. The keys' object names are the pad's key followed by
// "Key_" and the key's text ("Key_backspace" for backspace).
class HandposNumberPad : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QString key = QStringLiteral("HandposNumberPad");
    std::function<void(const VirtualNumberKey&)> onKey;
    int height = 200;
    int width = 300;
    int gap = 4;  // between keys and between rows
    HandposNumberPadButton::Look look;
  };
  explicit HandposNumberPad(Options options, QWidget* parent = nullptr);

  // The keys in their order: the text keys "1" … "9", "00", "0", then backspace.
  static QList<VirtualNumberKey> genNumberPads();
  const QList<VirtualNumberKey>& keys() const { return _keys; }

  // The amount entry of the pop-ups, a MoneyEntry of the field: a text key appends its digits to
  // the value's cents, refused past the field's limit (a percentage never passes 100), backspace
  // drops the last digit of the cents; other keys leave the value as it is. Values are dollars
  // (or per cent) rounded to cents.
  static double enterKey(double value, const VirtualNumberKey& key, MoneyEntry::Field field);

 private:
  Options _o;
  QList<VirtualNumberKey> _keys;
};

}  // namespace handpos
