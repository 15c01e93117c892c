#pragma once

#include <QColor>
#include <QFrame>
#include <QMargins>
#include <QPointer>
#include <QString>

#include <functional>

#include "ui/shared_widgets/kit_style.h"

class QAbstractButton;
class QLabel;
class QVBoxLayout;
class IconButton;

// The card of every dialog: a frame in the theme's dialog colour with rounded corners and inner
// padding, and an optional title row above the content. The row is either a band in the primary
// colour with the title centred in white (the landscape dialogs), or the title in the dark
// primary colour on the card itself; a close glyph of the icon set sits at its end when the
// dialog can be closed from there. Card and band are painted from the theme of the moment;
// the content goes into body().
class DialogCard : public QFrame {
  Q_OBJECT
 public:
  // The close glyph of the dialogs in the icon set.
  static constexpr char32_t kCloseGlyph = 62138;

  enum class TitleLook { none, band, plain };
  struct Options {
    QString key;                     // object name of the card
    TitleLook titleLook = TitleLook::band;
    QString title;
    int titleHeight = 50;            // logical pixels, like every length here
    int titleFontSize = 25;
    int titleWeight = 400;
    KitStyle::Ink plainTitleInk = KitStyle::Ink::primaryDark;  // the title's colour in the plain look
    KitStyle::Ink bandInk = KitStyle::Ink::primary;             // the band's fill
    std::function<void()> onClose;   // shows the close glyph when given
    int closeSize = 0;               // 0: half the title row's height
    int closeInset = -1;             // room right of the close glyph; below 0: a quarter of the row's height
    int radius = 4;
    QColor fill;                     // invalid: the theme's dialog colour
    int width = 0;                   // 0: as wide as the content
    QMargins padding;                // around the content
    int spacing = 0;                 // between the content's rows
  };
  explicit DialogCard(Options options, QWidget* parent = nullptr);

  QVBoxLayout* body() const { return _body; }
  QLabel* titleLabel() const { return _title; }
  IconButton* closeButton() const { return _close; }
  TitleLook titleLook() const { return _o.titleLook; }
  void setTitle(const QString& text);
  // A new height of the title row and size of its text (the design scale changed …); the close
  // glyph keeps its size.
  void setTitleMetrics(int height, int fontSize);
  void setRadius(int radius);
  // Turns the title row into the band or the plain look (a supervisor step …).
  void setTitleLook(TitleLook look);
  int radius() const { return _o.radius; }
  // Keeps that much free room below the card inside the widget (the card keeps its height), so
  // that a dialog frame centring the widget shows the card higher up by half of it.
  void setRoomBelow(int room);
  int roomBelow() const { return _roomBelow; }

  // The keys of a dialog: Escape presses the cancel button (without one, the close glyph's
  // action); Enter and Return press the default button while it is enabled. The card takes the
  // keyboard focus when it is shown and no field of it has it.
  void setDefaultButton(QAbstractButton* button);
  void setCancelButton(QAbstractButton* button);
  QAbstractButton* defaultButton() const { return _default; }
  QAbstractButton* cancelButton() const { return _cancel; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  int _roomBelow = 0;
  void _restyle();
  void _placeTitle();

  Options _o;
  QWidget* _row = nullptr;
  QLabel* _title = nullptr;
  IconButton* _close = nullptr;
  QVBoxLayout* _body = nullptr;
  QPointer<QAbstractButton> _default;
  QPointer<QAbstractButton> _cancel;
};
