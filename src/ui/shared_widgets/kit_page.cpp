/*
 * Turns design sizes into scaled Qt widgets and layouts. emptyPage clears a page for a new build;
 * Column then puts a layout on it and adds rows through chained calls, with label and button
 * supplying the themed parts. A Column is only a handle: it holds pointers while the layout
 * belongs to Qt's tree, so a temporary one can build a page.
 */
#include "ui/shared_widgets/kit_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"

namespace kit {
namespace {

QMargins scaled(QMargins m) { return {wi(m.left()), hi(m.top()), wi(m.right()), hi(m.bottom())}; }

}  // namespace

void emptyPage(QWidget* page, QWidget* keep) {
  // The old layout must go first, because a widget that still has one does not accept another.
  // Deleting it leaves the widgets alive, and the loop deals with them.
  delete page->layout();
  for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child == keep || child->isWindow()) continue;
    child->hide();
    // Without its name, the dying widget is not found by a lookup meant for its replacement.
    child->setObjectName(QString());
    child->deleteLater();
  }
}

QLabel* label(const Text& text, QWidget* parent) {
  auto* label = new QLabel(text.text, parent);
  label->setObjectName(text.key);
  label->setAlignment(text.align);
  label->setWordWrap(text.wrap);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  const int size = text.size > 0 ? text.size : ThemeScope::metrics().bodyFontSize;
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), text.weight));
  KitStyle::inkText(label, text.ink);
  return label;
}

Button::Options button(const QString& key, const QString& text, Look look, Shape shape) {
  const FrontEndMetrics& lengths = ThemeScope::metrics();
  Button::Options b;
  b.key = key;
  b.text = text;
  b.fontSize = spi(shape.fontSize > 0 ? shape.fontSize : lengths.bodyFontSize);
  if (shape.width > 0) b.width = wi(shape.width);
  b.height = hi(shape.height > 0 ? shape.height : lengths.buttonHeight);
  // A radius of 0 is a real choice, square corners, so only a negative one takes the default.
  b.radius = ri(shape.radius >= 0 ? shape.radius : lengths.buttonRadius);
  b.elevation = shape.elevation;
  using KitStyle::Ink;
  switch (look) {
    case Look::primary:
      b.backgroundInk = b.borderInk = Ink::primary;
      b.textInk = Ink::onPrimary;
      break;
    case Look::primaryDark:
      b.backgroundInk = b.borderInk = Ink::primaryDark;
      b.textInk = Ink::onPrimary;
      break;
    case Look::outlined:
      b.backgroundInk = Ink::cardFill;
      b.borderInk = Ink::text;
      b.textInk = Ink::text;
      break;
    case Look::plain:
      b.backgroundInk = Ink::cardFill;
      b.borderInk = Ink::outline;
      b.textInk = Ink::text;
      break;
    case Look::danger:
      b.backgroundInk = b.borderInk = Ink::danger;
      b.textInk = Ink::onDanger;
      break;
  }
  return b;
}

Column::Column(QWidget* on, QMargins margins) : _layout(new QVBoxLayout(on)), _parent(on) {
  _layout->setContentsMargins(scaled(margins));
  _layout->setSpacing(0);
}

// Wraps a layout as it is: nest() has already set the margins and spacing.
Column::Column(QVBoxLayout* layout, QWidget* parent) : _layout(layout), _parent(parent) {}

Column& Column::text(const Text& text, Qt::Alignment align) {
  // With the empty default alignment the label fills the row's width, and text.align places the
  // words inside it.
  _layout->addWidget(label(text, _parent), 0, align);
  return *this;
}

Column& Column::gap(int designHeight) {
  _layout->addSpacing(hi(designHeight));
  return *this;
}

Column& Column::space(int pixels) {
  _layout->addSpacing(pixels);
  return *this;
}

Column& Column::stretch(int factor) {
  _layout->addStretch(factor);
  return *this;
}

Column& Column::add(QWidget* widget, Qt::Alignment align, int stretch) {
  _layout->addWidget(widget, stretch, align);
  return *this;
}

Column Column::nest(QMargins margins, int spacing, int stretch) {
  auto* inner = new QVBoxLayout;
  inner->setContentsMargins(scaled(margins));
  inner->setSpacing(hi(spacing));
  _layout->addLayout(inner, stretch);
  return Column(inner, _parent);
}

}  // namespace kit
