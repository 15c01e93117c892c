#pragma once

// The short way to build a page: a themed label, the kit's button looks and a column of rows.
// Every length here is in design units of the front end on screen (scaled with wi/hi/ri/spi), so a
// page names the sizes its design gives and never scales them itself.

#include <QFont>
#include <QMargins>
#include <QString>

#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"

class QLabel;
class QVBoxLayout;
class QWidget;

namespace kit {

// A line of text: `size` in design text units, a weight, a role of the theme; centred and
// wrapping unless told otherwise. `key` is the label's object name.
struct Text {
  QString key;
  QString text;
  int size = 0;  // 0: the front end's body text size
  int weight = QFont::Normal;
  KitStyle::Ink ink = KitStyle::Ink::text;
  Qt::Alignment align = Qt::AlignCenter;
  bool wrap = true;
};
// The label of that text, in the theme's font; taps go through it to what is under it.
QLabel* label(const Text& text, QWidget* parent);

// The kit's faces of a text button, each a pair of theme roles:
//   primary      the primary fill, its text ink (done, confirm)
//   primaryDark  the dark primary fill (the kiosk's next and confirm)
//   outlined     the card fill outlined in the text ink (back, cancel drawn round)
//   plain        the card fill with the quiet outline (back, cancel)
//   danger       the danger fill (void, delete)
enum class Look { primary, primaryDark, outlined, plain, danger };
struct Shape {
  int width = 0;  // 0: as wide as the layout makes it
  int height = 0;  // 0: the front end's button height
  int fontSize = 0;  // 0: the front end's body text size
  int radius = -1;  // below 0: the front end's button radius
  int elevation = 2;
};
Button::Options button(const QString& key, const QString& text, Look look, Shape shape = {});

// Empties a page before it is built again: the content of the build before (all but `keep`) is
// gone from the screen at once and deleted once the event that asked for the new build (a tap on
// a language, whose button is part of that content) is over.
void emptyPage(QWidget* page, QWidget* keep = nullptr);

// A column of rows laid on a page (or any widget): texts, gaps, stretches and widgets, top to
// bottom, in the order they are added.
//   kit::Column(page).add(top).stretch().text({...}).gap(30).add(card).stretch().add(bottom);
class Column {
 public:
  // The column becomes the widget's layout; `margins` in design units.
  explicit Column(QWidget* on, QMargins margins = {});
  // A column inside another one (Column::nest), drawing into `parent`'s widgets.
  Column(QVBoxLayout* layout, QWidget* parent);

  Column& text(const Text& text, Qt::Alignment align = {});
  Column& gap(int designHeight);
  // A gap already in pixels (a share of the screen's height …).
  Column& space(int pixels);
  Column& stretch(int factor = 1);
  Column& add(QWidget* widget, Qt::Alignment align = Qt::AlignHCenter, int stretch = 0);
  // A column of its own in the next row, `margins` and `spacing` in design units.
  Column nest(QMargins margins = {}, int spacing = 0, int stretch = 0);

  QVBoxLayout* layout() const { return _layout; }
  QWidget* parent() const { return _parent; }

 private:
  QVBoxLayout* _layout = nullptr;
  QWidget* _parent = nullptr;
};

}  // namespace kit
