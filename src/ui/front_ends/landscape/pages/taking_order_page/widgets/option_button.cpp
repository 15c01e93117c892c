/*
 * Paints a fixed-size button from a stored look, taking the theme's colour where the look's fill
 * or ink is invalid, and supplies the font size, language and group colour that option widgets
 * need. The two settings readers answer a default when the read throws, so a caller can still
 * draw.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/option_button.h"

#include <QPainter>

#include <algorithm>

#include "providers/language/language_code.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/hex_color.h"

namespace landscape {

OptionButton::OptionButton(QString key, QString label, Look look, QSize size, QWidget* parent)
    : QAbstractButton(parent), _look(std::move(look)), _size(size) {
  setObjectName(key);
  setText(label);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(size);
}

void OptionButton::paintEvent(QPaintEvent*) {
  const AppTheme theme = ThemeScope::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A stroke is centred on its path, so the inset keeps most of the border inside the widget.
  const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(_look.border ? QPen(*_look.border, 1.5) : QPen(Qt::NoPen));
  p.setBrush(_look.fill.isValid() ? _look.fill : KitStyle::ink(theme, KitStyle::Ink::cardFill));
  p.drawRoundedRect(face, _look.radius, _look.radius);
  // The veil goes over the face but under the label, which keeps its full colour while pressed.
  if (isDown()) {
    p.setPen(Qt::NoPen);
    p.setBrush(KitStyle::ink(theme, KitStyle::Ink::pressedVeil));
    p.drawRoundedRect(face, _look.radius, _look.radius);
  }
  // A 100 x 60 button leaves 88 x 52 for text; eliding uses that same width so its lines match the
  // wrapping.
  const QRect area = rect().adjusted(6, 4, -6, -4);
  const QFont font = KitStyle::boldFont(theme, _look.fontSize);
  p.setFont(font);
  p.setPen(_look.ink.isValid() ? _look.ink : KitStyle::ink(theme, KitStyle::Ink::selection));
  p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, elideToLines(text(), font, area.width(), _look.maxLines));
}

int optionFontSize() {
  try {
    const qint64 size = PosTerminalSettings::read()->state().generalSetting.menu.modifierFontSize;
    // 0 or less means 14, 3 becomes 6 and 80 becomes 60. Clamping comes before the narrowing to
    // int, so a huge value cannot overflow.
    return size > 0 ? int(std::clamp<qint64>(size, 6, 60)) : 14;
  } catch (const std::exception&) {
    return 14;
  }
}

qint64 optionLanguage() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

QColor optionGroupColor(const std::optional<QString>& color) {
  if (!color || color->trimmed().isEmpty()) return {};
  QString digits = color->trimmed();
  if (digits.startsWith(u'#')) digits.remove(0, 1);
  bool ok = false;
  const quint32 rgb = digits.toUInt(&ok, 16);
  // The length check is needed because "FFF" also parses as hex; "#FF8800" passes and gives 255,
  // 136, 0.
  if (!ok || digits.size() != 6) return {};
  return QColor(QRgb(rgb));  // opaque
}

}  // namespace landscape
