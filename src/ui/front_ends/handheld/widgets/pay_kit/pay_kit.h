#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "ui/shared_widgets/kit_style.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

#include <QWidget>

namespace handpos {

// A panel that is tapped as a whole (a tap on a button inside it stays the button's).
class PayTapArea : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

 signals:
  void tapped();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool _pressed = false;
};

// The few parts the hand-held's card, receipt, gift-card and split pages are made of, in design
// units of the hand-held canvas and the colours of the theme.
namespace PayKit {

enum class Look {
  filled,    // the primary colour, white text
  outlined,  // white, outlined and labelled in the primary colour
  quiet,     // white, outlined in the theme's outline colour, dark text
  selected,  // the primary colour's light tint, outlined in the primary colour
};

QFont font(int designPx, bool bold = false);
QLabel* label(const QString& text, const QString& key, int designPx, bool bold = false,
              KitStyle::Ink ink = KitStyle::Ink::text, QWidget* parent = nullptr);
QPushButton* button(const QString& text, const QString& key, Look look, int designPx = 15, int designHeight = 44,
                    QWidget* parent = nullptr);
// The keys of the pad that types an amount.
inline const QStringList kAmountKeys = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "00", "0", "back"};
// The keys of a number pad, three to a row, in the quiet look: each named `keyPrefix` and its
// text ("back" shows the backspace glyph; an empty key leaves its cell empty); a tap hands its
// text to `onKey`.
QGridLayout* keypad(const QStringList& keys, const QString& keyPrefix, int designPx, int designHeight, int spacing,
                    QWidget* parent, std::function<void(const QString&)> onKey);
// Gives a button made by button() another look.
void setLook(QPushButton* button, Look look);
// The tint of money that adds up (a remaining amount of zero): the paid colour of the theme.
QColor doneColor();
// Closes the route that holds the page, with that result (also from under a dialog it opened).
void closePage(QWidget* page, const QVariant& result = {});

}  // namespace PayKit

}  // namespace handpos
