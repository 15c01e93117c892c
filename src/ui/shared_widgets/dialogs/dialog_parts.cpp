/*
 * Builds the small widgets and card options that dialogs are put together from, and animates the
 * space kept free for a keyboard. The builders lean on each other: valueRow makes two labels,
 * button gets its look from setFace, and boxed gets its outline from box. Fonts are set once from
 * the current theme and again from a ScreenWatch callback, while colours go through the KitStyle
 * helpers. KeyboardRoom stands apart: focus changes start its animation, and each step of that is
 * passed to the caller's function.
 */
#include "ui/shared_widgets/dialogs/dialog_parts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"

namespace DialogParts {

KeyboardRoom::KeyboardRoom(QWidget* owner, std::function<bool()> typing, std::function<void(int)> apply)
    : QObject(owner), _typing(std::move(typing)), _apply(std::move(apply)) {
  _animation = new QVariantAnimation(this);
  _animation->setDuration(kMs);
  _animation->setEasingCurve(QEasingCurve::InOutCubic);
  // Each step is stored before it is applied, so a run that is cut short leaves _room at the
  // height then shown.
  connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    _room = v.toInt();
    _apply(_room);
  });
  // The signal covers the whole application, so it also fires for widgets outside the owner; only
  // the answer of _typing counts.
  connect(qApp, &QApplication::focusChanged, this, [this] { _focusMoved(); });
}

void KeyboardRoom::_focusMoved() {
  const bool typing = _typing();
  // Moving from one field to another leaves the answer at true, so the room neither moves nor
  // restarts.
  if (typing == _shown) return;
  _shown = typing;
  _animation->stop();
  // Starts from the present room, not from an end point, so a reversal does not jump: focus lost
  // at 120 on the way to 200 runs from 120 to 0, again over the full kMs.
  _animation->setStartValue(_room);
  _animation->setEndValue(typing ? kRoom : 0);
  _animation->start();
}

QWidget* valueRow(QWidget* parent, const QString& key, const QString& label, const QString& value, int fontSize,
                  int weight, KitStyle::Ink ink, int vertical) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, vertical, 0, vertical);
  // The qualified name is needed because the parameter `label` hides the function of that name.
  layout->addWidget(DialogParts::label(row, key + "Label", label, fontSize, weight, ink, Qt::AlignLeft | Qt::AlignVCenter));
  layout->addWidget(DialogParts::label(row, key + "Value", value, fontSize, weight, ink, Qt::AlignRight | Qt::AlignVCenter));
  return row;
}

// The title height comes from bandHeight(20), which is 20 * 6 / 5 + 32 = 56; change it together
// with titleFontSize.
DialogCard::Options bandCard(QString key, QString title, int width, std::function<void()> onClose, int spacing,
                             QMargins padding) {
  DialogCard::Options o{.key = std::move(key),
                        .titleLook = DialogCard::TitleLook::band,
                        .title = std::move(title),
                        .titleHeight = bandHeight(20),
                        .titleFontSize = 20,
                        .titleWeight = QFont::DemiBold,
                        .radius = 4,
                        .width = width,
                        .padding = padding,
                        .spacing = spacing};
  if (onClose) {
    o.onClose = std::move(onClose);
    o.closeSize = 40;
    o.closeInset = 8;
  }
  return o;
}

namespace {
QColor _dialogPartsFill(const AppTheme& theme, const std::optional<KitStyle::Ink>& fill) {
  return KitStyle::ink(theme, fill.value_or(KitStyle::Ink::cardFill));
}
}  // namespace

void setFace(QPushButton* b, Face face) {
  KitStyle::applyThemedFace(b, [face](const AppTheme& theme) -> KitStyle::FaceStyle {
    const QColor fill = _dialogPartsFill(theme, face.fill);
    return {.background = fill,
            .text = KitStyle::ink(theme, face.text),
            .border = face.border ? KitStyle::ink(theme, *face.border) : QColor(),
            .radius = face.radius,
            .borderWidth = face.borderWidth,
            .pressed = face.fill ? fill.darker(115) : KitStyle::ink(theme, KitStyle::Ink::primaryLight)};
  });
}

QPushButton* button(QWidget* parent, const QString& key, const QString& text, int fontSize, int weight, Face face,
                    std::function<void()> onPressed, int height) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(key);
  // Without focus of its own, a tapped button leaves the focus in the field being typed into.
  b->setFocusPolicy(Qt::NoFocus);
  if (height > 0) b->setFixedHeight(height);
  b->setFont(KitStyle::font(ThemeScope::current(), fontSize, weight));
  ScreenWatch::onTheme(b, [b, fontSize, weight] { b->setFont(KitStyle::font(ThemeScope::current(), fontSize, weight)); });
  setFace(b, face);
  // An empty function is left unconnected, as calling it would throw std::bad_function_call.
  if (onPressed) QObject::connect(b, &QPushButton::clicked, b, [onPressed] { onPressed(); });
  return b;
}

QLabel* label(QWidget* parent, const QString& key, const QString& text, int fontSize, int weight, KitStyle::Ink ink,
              Qt::Alignment align) {
  auto* l = new QLabel(text, parent);
  if (!key.isEmpty()) l->setObjectName(key);
  l->setAlignment(align);
  l->setWordWrap(true);
  l->setFont(KitStyle::font(ThemeScope::current(), fontSize, weight));
  ScreenWatch::onTheme(l, [l, fontSize, weight] { l->setFont(KitStyle::font(ThemeScope::current(), fontSize, weight)); });
  KitStyle::inkText(l, ink);
  return l;
}

void box(QWidget* widget, KitStyle::Ink outline, int borderWidth, int radius, std::optional<KitStyle::Ink> fill) {
  // A name is given only where none is set, so the caller's name survives.
  if (widget->objectName().isEmpty()) widget->setObjectName("DialogPartsBox");
  widget->setAttribute(Qt::WA_StyledBackground, true);
  KitStyle::frame(widget, {.fill = fill.value_or(KitStyle::Ink::cardFill),
                           .border = outline,
                           .borderWidth = borderWidth,
                           .radius = radius});
}

QWidget* boxed(QWidget* parent, const QString& key, QWidget* content, KitStyle::Ink outline, int borderWidth, int radius,
               std::optional<KitStyle::Ink> fill) {
  auto* frame = new QWidget(parent);
  frame->setObjectName(key);
  auto* layout = new QVBoxLayout(frame);
  // The margins equal the border width, so the content does not cover the outline.
  layout->setContentsMargins(borderWidth, borderWidth, borderWidth, borderWidth);
  content->setParent(frame);
  layout->addWidget(content);
  box(frame, outline, borderWidth, radius, fill);
  return frame;
}

}  // namespace DialogParts
