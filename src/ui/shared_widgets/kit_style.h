#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

#include "platform/app_theme.h"

class QWidget;
class QAbstractButton;
class QImage;
class QPainter;
class QRect;
class QRectF;
class QLineEdit;
class QScrollArea;

// The shared style helpers of the controls: fonts of a pixel size, colour
// texts for style sheets and the one style sheet of a filled key.
namespace KitStyle {

// The theme's family at a pixel size and weight.
QFont font(const AppTheme& theme, int pixelSize, int weight = QFont::Normal);
inline QFont boldFont(const AppTheme& theme, int pixelSize) { return font(theme, pixelSize, QFont::Bold); }
// The same with the theme of the widget's nearest themed ancestor.
QFont boldFont(const QWidget* context, int pixelSize);

// "rgba(r, g, b, a)" for a style sheet.
QString css(const QColor& color);
inline QString css(quint32 argb) { return css(AppTheme::color(argb)); }
// The colour at 60 % opacity (alpha 153).
QColor dimmed(const QColor& color);

// A filled, rounded key or button face. An invalid border colour draws no
// outline; an invalid disabled colour keeps the fill when disabled.
struct FaceStyle {
  QColor background;
  QColor text;
  QColor border;
  int radius = 8;
  int borderWidth = 1;
  int padding = 0;
  QColor pressed;   // invalid: the background darkened a little
  QColor disabledBackground;
  QColor disabledText;
};
QString faceSheet(const QString& selector, const FaceStyle& style);
// A corner radius that fits a face of that size: style sheets draw square
// corners for a radius above half the shorter side, where a rounded face is
// meant (a radius of 50 on a 75-high key is a round key). A side of 0 is
// unknown and does not limit.
int fitRadius(int radius, int width, int height);
// Applies the face sheet to a button by its object name (or its class when
// it has none).
void applyFace(QAbstractButton* button, const FaceStyle& style);

// The face worked out from the theme of the moment, applied now and after every theme change
// (with `extraSheet` appended, a margin rule …).
using ThemedFace = std::function<FaceStyle(const AppTheme&)>;
void applyThemedFace(QAbstractButton* button, ThemedFace face, QString extraSheet = {});
// Paints a face as faceSheet draws it, with no style sheet: the fill (the pressed fill while held
// down, the disabled fill when switched off), the outline and the corners inside `box` (corners
// too round for the box are drawn square, as a style sheet draws them). For controls that paint
// themselves: a page of many of them opens without matching style sheets.
void paintFace(QPainter& painter, const QRect& box, const FaceStyle& style, bool down, bool enabled);
// The text colour of such a face in that state.
QColor faceText(const FaceStyle& style, bool enabled);
// The rectangle inside a face's outline and padding, where its text or icon is centred.
QRect faceContents(const QRect& box, const FaceStyle& style);

// A card's face: `fill` in a rectangle with corners of `radius`, over a shade of `shade` in the same
// shape `drop` pixels lower. Where the painter only moves by whole pixels (no scale, no turn, full
// opacity, drawing over), the face is drawn once per size and colours into a kept picture and
// copied: the painter hands the spans of a large filled shape to its pool of threads, and waits
// for them to wake at every fill. Under any other transformation it is drawn directly. The kept
// faces are shared by every control, painted on the UI thread.
void paintShadedCard(QPainter& painter, const QRect& card, double radius, const QColor& fill, const QColor& shade,
                     double drop);
// The same with no shade: a rounded fill kept and copied alike (a raised button's shadow).
void paintRoundedFill(QPainter& painter, const QRect& box, double radius, const QColor& fill);
// A picture scaled to cover `box` whole, its middle kept (what runs past the box is cut by the
// painter's clip or the widget's edge).
void paintCover(QPainter& painter, const QRectF& box, const QImage& picture);

// A glyph of the icon set on the button, tinted from the theme now and after every theme change.
void themedGlyph(QAbstractButton* button, char32_t glyph, int size, std::function<QColor(const AppTheme&)> tint);

// A plain frame: fill, outline and radius.
QString frameSheet(const QString& selector, const QColor& background, const QColor& border, int borderWidth,
                   int radius);

// Texts of painted controls, laid out once per text and font and kept in a bounded cache shared by
// every control (a page built again draws the same labels without laying them out again).
// The size of a text as QFontMetrics::boundingRect measures it from the top start corner.
QSize textSize(const QString& text, const QFont& font);
// Draws the text in `box` as QPainter::drawText(box, flags, text) does, in the painter's pen,
// from the kept layout when the text is one line aligned in the centre (other texts and texts
// with a mnemonic are drawn as they come).
void drawText(QPainter& painter, const QRect& box, int flags, const QString& text, const QFont& font);

// The colours of the theme that texts, lines and fills are drawn in, each named for its use (see
// AppTheme for the values). A screen names a role, never a value.
enum class Ink {
  primary, primaryLight, primaryDark, onPrimary, text, secondaryText, mutedText, hintText, selection,
  cardFill,        // cards, panels, rows and lists
  pageBackground,  // the page behind its cards
  dialogFill,      // a dialog card
  disabledFill,    // a disabled face
  divider,         // a rule between rows and sections
  outline,         // the outline of a field, card or quiet button
  barrier,         // the shade behind a dialog
  shadow,          // a drop shadow
  danger,          // void, delete, remove; errors in the page
  onDanger,        // text on the danger fill
  tagFill,         // a small tag, chip or sum box on a card
  accent,          // the mark of a combo and its added prices
  pressedVeil,     // the shade over a painted face while it is held down
  strongText,      // full black: names, entries and break rules on light fills, a black face
  alert,           // a required star, a count badge, a remove mark
  itemFace,        // a menu item's face drawn without its picture
  soldOutVeil,     // the veil over a sold-out menu item
  orderLineText,   // the text of an order's lines
  sentLineFill,    // an order line already sent
  delayedSend,     // the time a line is held back to
  refusedLine,     // the line the store server refused
  panelFill,       // the tinted fill behind the option and combo panels (the scheme's surface container)
  panelRule,       // the rule under an option panel's back row (the scheme's secondary colour)
  menuRule,        // the rules between the menu's rows (the scheme's tertiary colour)
  listFill,        // the fill of the order's line list (the scheme's surface)
  orderBand,       // the band of the order's header over its lines (the scheme's tertiary colour)
  strongRule,      // the dark rules of a table of records
  listRule,        // the light rule under each line of a list of chosen cards
  bandFill,        // a grey band or quiet face
  failure,         // the mark of a failure
  popoverOutline,  // the faint outline of a pop-over list or menu
  choiceFill,      // the chosen entry of a pop-over list (the scheme's tertiary colour)
  voidMark,        // the void stamp, the counts of refused and void orders
  combinedMark,    // the combined stamp
  warning,         // a warning glyph
  passed,          // the mark of a check that passed
  badge,           // the count badge on a bar button
  chosenRow,       // the chosen row of a table of records
  readOnlyFill,    // a field that shows a value and takes none
  quietRowFill,    // a settings row without a frame of its own
  busyVeil,        // the dark veil over the whole screen while it waits
  unknownStatus,   // an order status the overview's board has no colour for
  fadedDanger,     // the faded red of an outlined refusing action
  raisedShadow,    // the deeper shadow under a panel raised over the page
  totalFigure,     // the money totals of a summary report
  declineFace,     // the dark grey face of a declining answer
  removedLine,     // a line taken off an order, in the order's history
  scaffold,        // the ground of a page shown whole (an embedded site)
  lightBand,       // a light grey band or face: a tender button, a preview's header, the held amount's band
  totalsFill,      // the box of an order's total and balance over a tender's keypad
  tenderBoxOutline,  // the outline of a tender view's box
  quietFill,       // a soft grey row or face: a line already sent in a read-only list, a choice not taken
  quietText,       // the text on that soft grey
  choiceFace,      // the grey face of a customer step's choice
  waitingFace,     // a customer step's button before it can be used
  cardGlyph,       // a quiet glyph on a card
  disabledText,    // the text of a switched-off face or field, a day outside the month
  disabledVeil,    // the fill of a switched-off flat button
  buttonShadow,    // the shadow painted under the kit's raised button
  adjustmentMark,  // an order preview's delayed-send marks and price adjustments
  unavailableDay,  // a day of a calendar that cannot be chosen
};
QColor ink(const AppTheme& theme, Ink ink);
QColor ink(Ink which);  // of the current theme

// Draws the widget's text in a colour of the theme, now and after every theme change; the one
// place where a label's colour sheet is written.
void inkText(QWidget* label, Ink which);
// A fixed colour that no theme changes (white on a primary band …).
void inkText(QWidget* label, const QColor& color);
// The same through the widget's palette instead of a style sheet (its text, the text of a field
// and of a button), now and after every theme change; the colour comes back when an ancestor's
// style sheet is set again. A page of many labels opens faster without their sheets. A second
// call changes the colour.
void paletteText(QWidget* widget, Ink which);
void paletteText(QWidget* widget, const QColor& color);

// The read-only field of the number pads and passcode pads: not editable, never focused,
// no input method, centred, its entry in the theme's text-selection colour on white, outlined in
// the primary colour (all round, or only below). Restyled after every theme change.
struct ReadOnlyFieldStyle {
  int borderWidth = 1;
  int radius = 4;
  bool underlineOnly = false;
  bool filled = true;    // white fill; false: transparent
  Ink text = Ink::selection;
  Ink outline = Ink::primary;
};
void readOnlyField(QLineEdit* field, ReadOnlyFieldStyle style = {});
// The same field with its outline and fill painted under the entry (no style sheet; the fill is
// the theme's card fill), restyled after every theme change.
void paintedReadOnlyField(QLineEdit* field, ReadOnlyFieldStyle style = {});

// --- Helpers that restyle themselves after every theme change -------------------------------

// Fills the widget's background with a role (its palette; no style sheet), now and after every
// theme change. A second call changes the role.
void fill(QWidget* widget, Ink role);
// The white card of the pages: fill(widget, Ink::cardFill).
inline void cardFill(QWidget* widget) { fill(widget, Ink::cardFill); }
// A scroll area that shows what is behind it: the area, its viewport and its content clear.
void clearScroll(QScrollArea* area);
// A scroll area that shows what is behind it where its content paints nothing (the area and its
// viewport clear), and whose scroll bars keep the toolkit's plain grey look (not the theme's
// button colour). Its content's own fill is the caller's (setAutoFillBackground(false) after
// setWidget to let the page show through).
void seeThroughScroll(QScrollArea* area);
// A scroll area that shows what is behind it with no style sheet: no frame, the area and its
// viewport unfilled, its scroll bars in the toolkit's plain look. Its content's own fill is the
// caller's (setAutoFillBackground(false) after setWidget lets the page show through).
void bareScroll(QScrollArea* area);
// A scroll area, its viewport and its content filled with a role (a white list …).
void filledScroll(QScrollArea* area, Ink role = Ink::cardFill);
// A button with no face of its own: no fill, no border (a glyph, a row that is a button).
void flatButton(QAbstractButton* button);
// A flat button whose text (and the glyph of a text-coloured icon font) is drawn in a role of the
// theme, now and after every theme change; `rules` go into its rule as they stand (text-align,
// padding …).
void flatTextButton(QAbstractButton* button, Ink text, QString rules = {});
// A frame of the theme on the widget itself (its children keep their own look): its fill, an
// outline (none: no line) and the radius, with `rules` added to its rule as they stand (a text
// colour is `text`), restyled after every theme change. A second call changes the frame. A plain
// container is marked to paint its styled background; a button or a frame (label, field) paints
// its own.
struct FrameStyle {
  std::optional<Ink> fill = Ink::cardFill;  // none: no fill
  std::optional<Ink> border;
  int borderWidth = 1;
  int radius = 0;
  std::optional<Ink> text;  // the text colour of the widget itself (a field's entry …)
  QString rules;
  std::optional<Ink> disabledFill;    // a disabled widget's fill (none: as enabled)
  std::optional<Ink> disabledBorder;  // a disabled widget's outline colour (none: as enabled)
  Qt::Edges borderEdges = {};         // the sides the outline is drawn on (none given: all four)
  std::optional<Ink> pressedFill;     // a pressed button's fill (none: as unpressed)
  // An outline colour worked out from the theme of the moment (an order status colour, a faded
  // primary …); wins over `border`. The same for the text colour (wins over `text`) and the fill
  // (wins over `fill`).
  std::function<QColor(const AppTheme&)> borderColour;
  std::function<QColor(const AppTheme&)> textColour;
  std::function<QColor(const AppTheme&)> fillColour;
};
void frame(QWidget* widget, FrameStyle style);
// The same frame painted under the widget's own drawing, with no style sheet: its fill, its
// outline (all round or on the sides chosen), the radius and the text colour (through the
// palette), restyled after every theme change; a second call changes it. Neither `rules` nor the
// disabled and pressed fills apply. For a container, a label or a field; a field draws no frame
// of its own under it.
void paintedFrame(QWidget* widget, FrameStyle style);
// A rounded swatch of a colour worked out from the theme of the moment (a role, or a status
// colour that no theme changes), restyled after every theme change.
void swatch(QWidget* widget, std::function<QColor(const AppTheme&)> colour, int radius);
// A text field drawn by what is behind it (no fill, no border), its entry in a role of the
// theme, restyled after every theme change.
void bareField(QWidget* field, Ink text);
// A rule between rows (horizontal) or columns (vertical) in the divider colour, as thick as the
// front end's divider; restyled after every theme change.
QWidget* divider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
// A drop shadow in the theme's shadow colour under the widget (lengths in pixels).
void shadow(QWidget* widget, int blurRadius = 8, QPoint offset = {0, 2});

// The colour of an order status on the order boards: "open", "paid", "void" and "combined" have
// theme roles; any other status (or none) gives `otherwise`.
QColor orderStatusColor(const AppTheme& theme, const QString& status, const QColor& otherwise);
QColor orderStatusColor(const QString& status, const QColor& otherwise);  // of the current theme
// The colour of a table's or a party's status on the floor plans, opaque, from the store's fixed
// table of statuses (no theme changes them); any other status (or none) gives `otherwise`.
QColor tableStatusColor(const QString& status, const QColor& otherwise);

}  // namespace KitStyle
