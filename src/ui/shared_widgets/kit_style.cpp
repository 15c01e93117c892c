#include "ui/shared_widgets/kit_style.h"

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"

namespace KitStyle {

QFont font(const AppTheme& theme, int pixelSize, int weight) {
  QFont f(theme.fontFamily);
  f.setPixelSize(pixelSize > 0 ? pixelSize : 1);
  f.setWeight(QFont::Weight(weight));
  return f;
}

QFont boldFont(const QWidget*, int pixelSize) { return boldFont(ThemeScope::current(), pixelSize); }

QString css(const QColor& color) {
  if (!color.isValid()) return "transparent";
  return QString("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

QColor dimmed(const QColor& color) {
  QColor c = color;
  c.setAlpha(153);
  return c;
}

QString faceSheet(const QString& selector, const FaceStyle& s) {
  const QString border =
      s.border.isValid() ? QString("%1px solid %2").arg(s.borderWidth).arg(css(s.border)) : QString("none");
  const QColor pressed = s.pressed.isValid() ? s.pressed : s.background.darker(115);
  QString sheet = QString("%1 { background: %2; color: %3; border: %4; border-radius: %5px; padding: %6px; }"
                          "%1:pressed { background: %7; }")
                      .arg(selector, css(s.background), css(s.text), border)
                      .arg(s.radius)
                      .arg(s.padding)
                      .arg(css(pressed));
  const QColor disabledBg = s.disabledBackground.isValid() ? s.disabledBackground : s.background;
  const QColor disabledText = s.disabledText.isValid() ? s.disabledText : s.text;
  sheet += QString("%1:disabled { background: %2; color: %3; }").arg(selector, css(disabledBg), css(disabledText));
  return sheet;
}

int fitRadius(int radius, int width, int height) {
  int side = 0;
  if (width > 0 && height > 0) side = std::min(width, height);
  else side = std::max(width, height);
  if (side <= 0) return radius;
  return std::min(radius, side / 2);
}

void applyFace(QAbstractButton* button, const FaceStyle& style) {
  // A property selector: it matches the button and none of its children.
  button->setProperty("kitFace", true);
  button->setStyleSheet(faceSheet("[kitFace=\"true\"]", style));
}

void applyThemedFace(QAbstractButton* button, ThemedFace face, QString extraSheet) {
  button->setProperty("kitFace", true);
  const auto apply = [button, face = std::move(face), extraSheet = std::move(extraSheet)] {
    button->setStyleSheet(faceSheet("[kitFace=\"true\"]", face(ThemeScope::current())) + extraSheet);
  };
  apply();
  ScreenWatch::onTheme(button, apply);
}

void themedGlyph(QAbstractButton* button, char32_t glyph, int size, std::function<QColor(const AppTheme&)> tint) {
  const auto apply = [button, glyph, size, tint = std::move(tint)] {
    button->setIcon(QIcon(IconProvider::instance().glyph(glyph, size, tint(ThemeScope::current()), button->devicePixelRatioF())));
    button->setIconSize(QSize(size, size));
  };
  apply();
  ScreenWatch::onTheme(button, apply);
}

QString frameSheet(const QString& selector, const QColor& background, const QColor& border, int borderWidth,
                   int radius) {
  const QString line =
      border.isValid() ? QString("%1px solid %2").arg(borderWidth).arg(css(border)) : QString("none");
  return QString("%1 { background: %2; border: %3; border-radius: %4px; }")
      .arg(selector, css(background), line)
      .arg(radius);
}

QColor ink(const AppTheme& theme, Ink which) {
  switch (which) {
    case Ink::primary: return AppTheme::color(theme.primaryColor);
    case Ink::primaryLight: return AppTheme::color(theme.primaryColorLight);
    case Ink::primaryDark: return AppTheme::color(theme.primaryColorDark);
    case Ink::onPrimary: return AppTheme::color(theme.colorScheme.onPrimary);
    case Ink::text: return AppTheme::color(theme.textColor);
    case Ink::secondaryText: return AppTheme::color(theme.secondaryTextColor);
    case Ink::mutedText: return AppTheme::color(theme.mutedTextColor);
    case Ink::hintText: return AppTheme::color(theme.hintTextColor);
    case Ink::selection: return AppTheme::color(theme.selectionColor);
    case Ink::cardFill: return AppTheme::color(theme.cardFillColor);
    case Ink::pageBackground: return AppTheme::color(theme.pageBackgroundColor);
    case Ink::dialogFill: return AppTheme::color(theme.dialogBackgroundColor);
    case Ink::disabledFill: return AppTheme::color(theme.disabledFillColor);
    case Ink::divider: return AppTheme::color(theme.dividerColor);
    case Ink::outline: return AppTheme::color(theme.outlineColor);
    case Ink::barrier: return AppTheme::color(theme.barrierColor);
    case Ink::shadow: return AppTheme::color(theme.shadowColor);
    case Ink::danger: return AppTheme::color(theme.dangerColor);
    case Ink::onDanger: return AppTheme::color(theme.onDangerColor);
    case Ink::tagFill: return AppTheme::color(theme.tagFillColor);
    case Ink::accent: return AppTheme::color(theme.accentColor);
  }
  return AppTheme::color(theme.textColor);
}

QColor ink(Ink which) { return ink(ThemeScope::current(), which); }

namespace {
void _textSheet(QWidget* label, const QColor& color) {
  label->setStyleSheet(QString("color: %1; background: transparent;").arg(css(color)));
}
}  // namespace

constexpr const char* kInkProperty = "_kitInk";

void inkText(QWidget* label, Ink which) {
  _textSheet(label, ink(which));
  const bool watched = label->property(kInkProperty).isValid();
  label->setProperty(kInkProperty, int(which));
  if (watched) return;
  ScreenWatch::onTheme(label, [label] {
    const QVariant kept = label->property(kInkProperty);
    if (kept.isValid() && kept.toInt() >= 0) _textSheet(label, ink(Ink(kept.toInt())));
  });
}

void inkText(QWidget* label, const QColor& color) {
  // A fixed colour ends any theme colour given before.
  if (label->property(kInkProperty).isValid()) label->setProperty(kInkProperty, -1);
  _textSheet(label, color);
}

void readOnlyField(QLineEdit* field, ReadOnlyFieldStyle style) {
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  field->setAttribute(Qt::WA_InputMethodEnabled, false);
  field->setAlignment(Qt::AlignCenter);
  const auto apply = [field, style] {
    const QString line = QString("%1px solid %2").arg(style.borderWidth).arg(css(ink(style.outline)));
    const QString border = style.underlineOnly ? QString("border: none; border-bottom: %1;").arg(line)
                                               : QString("border: %1;").arg(line);
    field->setStyleSheet(QString("QLineEdit { color: %1; background: %2; %3 border-radius: %4px; }")
                             .arg(css(ink(style.text)), style.filled ? QStringLiteral("white") : QStringLiteral("transparent"),
                                  border)
                             .arg(style.underlineOnly ? 0 : style.radius));
  };
  apply();
  ScreenWatch::onTheme(field, apply);
}

namespace {

constexpr const char* kFillProperty = "kitFillRole";

void _fillNow(QWidget* widget, Ink role) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, ink(role));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// A rule in the divider colour; it paints itself, so it follows the theme without a sheet.
class Divider : public QWidget {
 public:
  Divider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), _orientation(orientation) {
    setObjectName("kitDivider");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _resize();
    ScreenWatch::follow(this, {.language = false, .scale = true, .theme = true}, [this] { _resize(); },
                        [this] { update(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ink(Ink::divider));
  }

 private:
  void _resize() {
    const int thickness = std::max(1, ri(ThemeScope::metrics().dividerWidth));
    if (_orientation == Qt::Horizontal) {
      setFixedHeight(thickness);
      setMinimumWidth(0);
      setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
      setFixedWidth(thickness);
      setMinimumHeight(0);
      setMaximumHeight(QWIDGETSIZE_MAX);
    }
    update();
  }
  Qt::Orientation _orientation;
};

}  // namespace

void fill(QWidget* widget, Ink role) {
  const bool watched = widget->property(kFillProperty).isValid();
  widget->setProperty(kFillProperty, int(role));
  _fillNow(widget, role);
  if (watched) return;
  ScreenWatch::onTheme(widget, [widget] { _fillNow(widget, Ink(widget->property(kFillProperty).toInt())); });
}

void clearScroll(QScrollArea* area) {
  area->setFrameShape(QFrame::NoFrame);
  // The one sheet for it: the area, its viewport and the content widget drawn by nobody.
  area->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
}

void filledScroll(QScrollArea* area, Ink role) {
  area->setFrameShape(QFrame::NoFrame);
  const auto apply = [area, role] {
    area->setStyleSheet(QString("QScrollArea, QScrollArea > QWidget > QWidget { background: %1; }").arg(css(ink(role))));
  };
  apply();
  ScreenWatch::onTheme(area, apply);
}

void flatButton(QAbstractButton* button) {
  button->setProperty("kitFlat", true);
  button->setStyleSheet("[kitFlat=\"true\"] { background: transparent; border: none; padding: 0; }");
}

QWidget* divider(Qt::Orientation orientation, QWidget* parent) { return new Divider(orientation, parent); }

void shadow(QWidget* widget, int blurRadius, QPoint offset) {
  auto* effect = new QGraphicsDropShadowEffect(widget);
  effect->setBlurRadius(blurRadius);
  effect->setOffset(offset);
  effect->setColor(ink(Ink::shadow));
  widget->setGraphicsEffect(effect);
  QPointer<QGraphicsDropShadowEffect> kept(effect);
  ScreenWatch::onTheme(widget, [kept] {
    if (kept) kept->setColor(ink(Ink::shadow));
  });
}

QColor orderStatusColor(const AppTheme& theme, const QString& status, const QColor& otherwise) {
  if (status == u"open") return AppTheme::color(theme.orderOpenColor);
  if (status == u"paid") return AppTheme::color(theme.orderPaidColor);
  if (status == u"void") return AppTheme::color(theme.orderVoidColor);
  if (status == u"combined") return AppTheme::color(theme.orderCombinedColor);
  return otherwise;
}

QColor orderStatusColor(const QString& status, const QColor& otherwise) {
  return orderStatusColor(ThemeScope::current(), status, otherwise);
}

}  // namespace KitStyle
