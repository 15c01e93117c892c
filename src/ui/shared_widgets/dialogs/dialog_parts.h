#pragma once

#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_style.h"

class QLabel;
class QVariantAnimation;

// The pieces that the landscape dialogs repeat: a themed label, a flat button face and an
// outlined box, each restyled from the theme of the moment.
namespace DialogParts {

// The height of a title band whose title of `fontSize` has an inset of 16.
inline int bandHeight(int fontSize) { return fontSize * 6 / 5 + 32; }

// Room kept free below a dialog while one of its fields is typed into, so that an on-screen
// keyboard does not cover it: on every focus change `typing` is asked, and the room grows to
// kRoom over kMs (easing in and out) when it turns true and back to 0 when it turns false;
// `apply` lays each step out. It goes with `owner`.
class KeyboardRoom : public QObject {
 public:
  static constexpr int kRoom = 200;
  static constexpr int kMs = 250;
  KeyboardRoom(QWidget* owner, std::function<bool()> typing, std::function<void(int)> apply);
  bool shown() const { return _shown; }
  int room() const { return _room; }

 private:
  void _focusMoved();

  std::function<bool()> _typing;
  std::function<void(int)> _apply;
  QVariantAnimation* _animation = nullptr;
  bool _shown = false;
  int _room = 0;
};

// The card of a dialog with a title band: the title at 20, demibold, corners of 4, `width` wide
// (0: as wide as the content). A given `onClose` shows the close glyph at 40, 8 in from the
// right edge.
DialogCard::Options bandCard(QString key, QString title, int width, std::function<void()> onClose = {},
                             int spacing = 0, QMargins padding = QMargins(32, 32, 32, 32));

// A button face: a fill of the theme (none: the card fill), a label colour and an optional outline.
struct Face {
  std::optional<KitStyle::Ink> fill = KitStyle::Ink::primary;
  KitStyle::Ink text = KitStyle::Ink::onPrimary;
  std::optional<KitStyle::Ink> border;
  int radius = 4;
  int borderWidth = 1;
};
inline Face filled(int radius = 4) { return {.radius = radius}; }
inline Face outlined(int radius = 4) {
  return {.fill = std::nullopt, .text = KitStyle::Ink::primary, .border = KitStyle::Ink::primary, .radius = radius};
}

// A flat push button with that face; `height` 0 keeps the content's height.
QPushButton* button(QWidget* parent, const QString& key, const QString& text, int fontSize, int weight, Face face,
                    std::function<void()> onPressed, int height = 0);
// Gives a button a new face (a selected row …).
void setFace(QPushButton* button, Face face);
// A row of a label on the left and its value on the right (object names key + "Label" and
// key + "Value"), both in one colour of the theme, `vertical` of room above and below.
QWidget* valueRow(QWidget* parent, const QString& key, const QString& label, const QString& value, int fontSize,
                  int weight, KitStyle::Ink ink, int vertical = 0);
// A label in a colour of the theme.
QLabel* label(QWidget* parent, const QString& key, const QString& text, int fontSize, int weight, KitStyle::Ink ink,
              Qt::Alignment align = Qt::AlignCenter);
// An outlined box: the card fill (or another fill of the theme) inside an outline of the theme.
void box(QWidget* widget, KitStyle::Ink outline, int borderWidth, int radius,
         std::optional<KitStyle::Ink> fill = std::nullopt);

// The label inside an outlined box of its own, so that the box's sheet and the label's colour
// never replace each other; gives the box.
QWidget* boxed(QWidget* parent, const QString& key, QWidget* content, KitStyle::Ink outline, int borderWidth, int radius,
               std::optional<KitStyle::Ink> fill = std::nullopt);

}  // namespace DialogParts
