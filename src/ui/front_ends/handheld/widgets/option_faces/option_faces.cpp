/*
 * Makes the buttons for the choice pages and supplies the option rules and wording that go with
 * them. Both kinds of face get an empty press handler, and the caller adds the real one to the
 * returned button. The rules combine an item's prices on one menu with the hand-held policy, while
 * limits and refusals are turned into translated text here.
 */
#include "ui/front_ends/handheld/widgets/option_faces/option_faces.h"

#include <QHBoxLayout>
#include <QLabel>

#include "local_storage/local_storage.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/modifier_group.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/option_refusal_text.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"

namespace handpos {

QString faceCaption(const QString& text) {
  QString shown = text;
  // Qt reads a single "&" in a button's text as a shortcut mark and "&&" as a plain one. The
  // replacement works in place, hence the copy: "Hot & Sour" becomes "Hot && Sour".
  return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

Button* optionFace(const QString& key, const QString& text, QWidget* parent, int width, int height, double fontSize,
                   int padding) {
  Button::Options o;
  o.key = key;
  o.text = faceCaption(text);
  o.width = width;
  o.height = height;
  o.fontSize = spi(fontSize);
  o.fontWeight = QFont::Bold;
  o.radius = ri(8);
  o.elevation = 0;
  o.padding = padding;
  o.onPressed = [] {};  // enabled; the caller connects what a tap does
  return new Button(o, parent);
}

Button* iconFace(const QString& key, const QString& text, const FaceIcon& icon, QWidget* parent, int width, int height,
                 double fontSize, KitStyle::Ink fill, KitStyle::Ink ink) {
  const QColor tint = KitStyle::ink(ink);
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(ThemeScope::metrics().gap) / 2);
  // The picture is a fifth larger than the text: a font size of 20 gives a side of 24 design units
  // before scaling.
  const int side = spi(fontSize * 1.2);
  auto* picture = new QLabel(content);
  picture->setObjectName(key + QStringLiteral("Icon"));
  const qreal dpr = parent ? parent->devicePixelRatioF() : 1.0;
  // A non-empty path wins over the glyph code. The parent's pixel ratio is passed so that the
  // picture is drawn for the screen it appears on.
  picture->setPixmap(icon.svgPath.isEmpty() ? IconProvider::instance().glyph(icon.glyphCode, side, tint, dpr)
                                            : IconProvider::svg(icon.svgPath, QSize(side, side), tint, dpr));
  picture->setFixedSize(side, side);
  row->addWidget(picture);
  // The text goes in without faceCaption(): a QLabel with no buddy shows "&" as it is, and
  // doubling it would show two.
  auto* caption = new QLabel(text, content);
  caption->setObjectName(key + QStringLiteral("Caption"));
  // Keeps a name containing something like "<b>" from being read as rich text.
  caption->setTextFormat(Qt::PlainText);
  caption->setFont(KitStyle::font(ThemeScope::current(), spi(fontSize), QFont::Bold));
  KitStyle::inkText(caption, ink);
  row->addWidget(caption);

  Button::Options o;
  o.key = key;
  o.child = content;
  o.width = width;
  o.height = height;
  o.radius = ri(8);
  o.elevation = 0;
  o.onPressed = [] {};  // enabled; the caller connects what a tap does
  auto* button = new Button(o, parent);
  button->setInks(fill, fill, ink);
  return button;
}

std::optional<QColor> modifierGroupColor(const ModifierGroup& group) {
  const std::optional<ColorValue> value = group.getColor();
  if (!value) return std::nullopt;
  QColor c = QColor::fromRgba(value->toArgb32());
  // Drops any transparency in the stored value: 0x80FF0000 comes out as solid red.
  c.setAlpha(255);
  return c;
}

options::Policy handheldPolicy() { return {options::Policy::Groups::all, options::Policy::Variants::activeOrEnabled}; }

options::OptionRules handheldRules(std::shared_ptr<MenuItem> item, qint64 menuId) {
  QList<std::shared_ptr<MenuMenuItemPrice>> prices;
  // Without an item, an id or an entry on that menu, the price list stays empty and the rules are
  // still built. The id has to be read before the item is moved away below.
  if (item && item->id)
    if (const std::shared_ptr<MenuMenuItem> entry = LocalStorage::getMenuBookItem(menuId, *item->id)) prices = entry->prices;
  return options::OptionRules(std::move(item), prices, handheldPolicy());
}

QString requirementWords(qint64 min, qint64 max) {
  using Kind = options::Requirement::Kind;
  // The words use the numbers in r, not the arguments, so they follow the rules' own reading of
  // the limits. A range of 1 to 3 ends in " 1 - 3" after the translated word.
  const options::Requirement r = options::requirementOf(min, max);
  switch (r.kind) {
    case Kind::none:
      return {};
    case Kind::exactly:
      return i18n(QStringLiteral("choose")) + QStringLiteral(" %1").arg(r.max);
    case Kind::range:
      return i18n(QStringLiteral("choose")) + QStringLiteral(" %1 - %2").arg(r.min).arg(r.max);
    case Kind::upTo:
      return i18n(QStringLiteral("chooseUpTo")) + QStringLiteral(" %1").arg(r.max);
    case Kind::atLeast:
      return i18n(QStringLiteral("chooseAtLeast")) + QStringLiteral(" %1").arg(r.min);
  }
  return {};
}

void showRefusal(options::Refusal refusal, const QString& name, qint64 max) {
  const QString words = optionRefusalText(refusal, name, max, i18n(QStringLiteral("option.notOffered")));
  // A refusal without words shows no message at all.
  if (!words.isEmpty()) LoadingWidget::showMessage(words, 3000, LoadingWidget::Position::center);
}

}  // namespace handpos
