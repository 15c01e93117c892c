#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

struct ComboSection;
struct ModifierGroup;
struct OrderDetail;

namespace landscape {

// The painted button of the option panels (variants, modifiers, combo-free choices, special
// requests, prefixes and prices): a rounded face, an optional thin border and a bold centred
// label of up to `maxLines` lines cut with an ellipsis.
class OptionButton : public QAbstractButton {
  Q_OBJECT
 public:
  struct Look {
    QColor fill;  // none: the theme's card fill
    QColor ink;   // none: the theme's dark text
    std::optional<QColor> border;  // none: no visible border
    int fontSize = 14;
    int maxLines = 2;
    int radius = 4;
  };
  static constexpr int kHeight = 71;

  OptionButton(QString key, QString label, Look look, QSize size, QWidget* parent = nullptr);
  const Look& look() const { return _look; }
  QSize sizeHint() const override { return _size; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look _look;
  QSize _size;
};

// The option text size of the terminal's menu settings (14 when unset or unreadable), kept
// within what a button can show.
int optionFontSize();
// The language in use: 1 primary, 2 second.
qint64 optionLanguage();
// A group colour: "#" and six hexadecimal digits read as an opaque colour; an invalid colour
// for an absent, empty or unreadable text.
QColor optionGroupColor(const std::optional<QString>& color);

// The pick limits of the option panels. The store server refuses a pick past a group's or
// a section's maximum; the panels refuse it first, visibly, so that no such request is sent.
namespace OptionLimits {
// Whether a tap on `modifierItemId` would add one option past the group's maximum: the item
// is not yet on the line, the group sets a maximum and the line already holds that many of the
// group's options. Removing an option (a tap on a chosen one) is never refused.
bool modifierPickRefused(const ModifierGroup& group, const QList<qint64>& chosenModifierIds, qint64 modifierItemId);
// Whether the combo line already holds the section's maximum of chosen items.
bool comboPickRefused(const ComboSection& section, const OrderDetail* comboLine);
// The message shown for a refused pick.
QString limitMessage(const QString& groupName, qint64 maxSelections);
}  // namespace OptionLimits

}  // namespace landscape
