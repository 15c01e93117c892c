#pragma once

#include <QColor>
#include <QList>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/virtual_number_key.h"

using OnNumberKey = std::function<void(const VirtualNumberKey&)>;

// One digit key: a filled, rounded button with its text in bold, painted by the key itself (no
// style sheet). Lengths are logical pixels; absent ones take the defaults (radius 8, label 70
// (sp)).
class PinpadNumber : public QPushButton {
  Q_OBJECT
 public:
  struct Options {
    int height = 0, width = 0;
    std::optional<int> radius;
    std::optional<int> fontSize;
    QColor textColor;        // invalid: the theme's text on primary (white by default)
    QColor backgroundColor;  // invalid: primary
    QColor borderColor;      // invalid: no outline
    int margin = 0;
    // Colours of the theme, read again after every theme change; each wins over its fixed colour.
    std::optional<KitStyle::Ink> textInk, backgroundInk;
  };
  PinpadNumber(VirtualNumberKey numberKey, std::function<void(const QString&)> onPressed, Options options,
               QWidget* parent = nullptr);
  static QString keyName(const QString& text) { return "PinpadNumber-" + text; }

  const VirtualNumberKey& numberKey() const { return _key; }
  int radius() const { return _radius; }
  int labelSize() const { return font().pixelSize(); }
  QColor face() const { return _face; }
  QColor labelColor() const { return _label; }
  bool hasOutline() const { return _outline; }
  int margin() const { return _margin; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void _restyle();
  VirtualNumberKey _key;
  Options _o;
  int _radius;
  QColor _face, _label;
  bool _outline;
  int _margin;
  KitStyle::FaceStyle _style;
};

// The backspace key of the number keyboard, painted by the key itself (no style sheet).
class BackSpaceButton : public QPushButton {
  Q_OBJECT
 public:
  struct Options {
    int height = 0, width = 0, iconSize = 24;
    QColor backgroundColor;  // invalid: primary (the filled-button face)
    QColor borderColor;
    QColor iconColor;        // invalid: the theme's text on primary (white by default)
    int margin = 0;
    std::optional<KitStyle::Ink> backgroundInk, iconInk;  // of the theme; win over the fixed colours
  };
  BackSpaceButton(OnNumberKey onPressed, Options options, QWidget* parent = nullptr);
  // The face as drawn in the theme of the moment.
  const KitStyle::FaceStyle& faceStyle() const { return _style; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void _restyle();
  Options _o;
  KitStyle::FaceStyle _style;
};

// The enter key: a plain icon button in the theme's dark primary colour.
class EnterButton : public QPushButton {
  Q_OBJECT
 public:
  struct Options {
    int height = 0, width = 0, iconSize = 24, margin = 0;
  };
  EnterButton(OnNumberKey onPressed, Options options, QWidget* parent = nullptr);
};

// A compact pad: "1" "2" "3"; "4" "5" "6"; "7" "8" "9"; "00" "0" backspace,
// each row centred. A string key reports the place's own key record.
class NumberKeyboard : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    int keyHeight = 60, keyWidth = 60, iconSize = 24, fontSize = 20;
    QColor textColor, backgroundColor, borderColor;
    int margin = 0;
    std::optional<KitStyle::Ink> textInk, backgroundInk;  // of the theme; win over the fixed colours
  };
  NumberKeyboard(OnNumberKey onKey, Options options, QWidget* parent = nullptr);
  // The rows of keys, as laid out.
  static QList<QList<VirtualNumberKey>> rows();
};

// A wide band: a blank column, four rows of white digit keys, and a column
// holding the backspace key at its top. Blank places are no keys.
class NumberKeyPad : public QWidget {
  Q_OBJECT
 public:
  explicit NumberKeyPad(OnNumberKey onKey, QWidget* parent = nullptr);
  static QList<QList<VirtualNumberKey>> rows();

 private:
  OnNumberKey _onKey;
};

// Pure geometry of the keypad's cells.
struct KeypadGeometry {
  double width = 0, spacing = 0, childAspectRatio = 1;
  double cellWidth() const { return (width - 2 * spacing) / 3; }
  double cellHeight() const { return cellWidth() / childAspectRatio; }
  double height() const { return 4 * cellHeight() + 3 * spacing; }
};

// A three-column grid of text keys and a backspace key, reporting texts.
class Keypad : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    double childAspectRatio = 1;
    int spacing = 8;
  };
  Keypad(std::function<void()> onBackspace, std::function<void(const QString&)> onKey, Options options,
         QWidget* parent = nullptr);
  static QStringList labels() { return {"1", "2", "3", "4", "5", "6", "7", "8", "9", "00", "0"}; }
  KeypadGeometry geometryFor(int width) const { return {double(width), double(_o.spacing), _o.childAspectRatio}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  Options _o;
  QList<QPushButton*> _cells;
};
