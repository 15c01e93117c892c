#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>

// The program's icon font: code points mapped to our own SVG drawings
// (assets/icons/icon_font.json). Store data may name any code point, so an
// unknown one draws the fallback glyph.
namespace AppIcons {
constexpr char32_t errorRounded = 0xe000;
constexpr char32_t checkCircle = 0xe001;
constexpr char32_t backspaceOutlined = 0xe002;
constexpr char32_t infoOutlined = 0xe003;
constexpr char32_t close = 0xe004;
constexpr char32_t backspaceFilled = 0xe005;
constexpr char32_t keyboardReturn = 0xe006;
constexpr char32_t check = 0xe007;
constexpr char32_t arrowUpward = 0xe008;
constexpr char32_t spaceBar = 0xe009;
constexpr char32_t cancelRounded = 0xe00a;
constexpr char32_t arrowDropDown = 0xe00b;
constexpr char32_t arrowBack = 0xe00c;
constexpr char32_t email = 0xe00d;
constexpr char32_t key = 0xe00e;
constexpr char32_t refresh = 0xe00f;
constexpr char32_t search = 0xe010;
constexpr char32_t deleteOutlined = 0xe011;
constexpr char32_t visibility = 0xe013;
constexpr char32_t visibilityOff = 0xe014;
constexpr char32_t deleteBin = 0xe015;
// Code points of the brand's icon set (BrelmIcons) that the start pages use.
constexpr char32_t brelmClose = 0xf2ba;  // the close glyph of the dialogs and pages
constexpr char32_t brelmMark = 0xf355;
constexpr char32_t brelmCreditCard = 0xf351;  // the card prompt of the customer screens
constexpr char32_t brelmRemoveCircle = 0xf2c6;
constexpr char32_t brelmEdit = 0xf2f3;
constexpr char32_t brelmBack = 0xf358;   // the back glyph of the tablet's headers
constexpr char32_t brelmEmail = 0xf34b;  // the envelope of the e-mail receipt page
// The waits of the payment pages: the customer pays on the card terminal; the receipt prints.
constexpr char32_t brelmPayOnDevice = 62383;
constexpr char32_t brelmPrinting = 62384;
}  // namespace AppIcons

class IconProvider {
 public:
  static IconProvider& instance();

  // The SVG asset that draws the code point (the fallback for unknown ones).
  QString fileFor(char32_t codePoint) const;
  bool isKnown(char32_t codePoint) const { return _files.contains(codePoint); }
  char32_t codePointOf(const QString& name) const { return _byName.value(name, 0); }

  // A square icon of that many logical pixels, tinted (an invalid colour keeps
  // the drawing's own colours).
  QPixmap glyph(char32_t codePoint, int size, const QColor& tint = {}, qreal dpr = 1.0) const;
  // Any SVG asset at its path ("assets/icons/…"), tinted the same way.
  static QPixmap svg(const QString& assetPath, QSize size, const QColor& tint = {}, qreal dpr = 1.0);

  // Re-reads the map (tests).
  void reload();

 private:
  IconProvider();
  QHash<char32_t, QString> _files;
  QHash<QString, char32_t> _byName;
  QString _fallback = "fallback.svg";
};

// A label that shows one glyph of the icon font.
class IconLabel : public QLabel {
 public:
  IconLabel(char32_t codePoint, int size, const QColor& tint, QWidget* parent = nullptr);
  char32_t codePoint() const { return _codePoint; }
  QColor tint() const { return _tint; }

 private:
  char32_t _codePoint;
  QColor _tint;
};
