/*
 * Draws a full page with a round-key number pad and passes the entry field to a callback when
 * enter is pressed. The keys and the page share one line edit, which is the only store of the
 * entry: a click works out the next text with PasscodeEntry::press and writes it back. The page
 * constructor makes the lasting widgets and layouts once. build() then applies the sizes and the
 * title, which depend on scale and language, and ends in restyle() for the fonts and keys.
 */
#include "ui/shared_pages/passcode_page.h"

#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"

// The limit is tested before the key is added, and other keys are added as they come, so a digit
// key must be one character long. "12" with "backspace" gives "1"; "1234" with "5" stays "1234".
QString PasscodeEntry::press(const QString& entry, const QString& key) {
  if (key == "backspace") return entry.isEmpty() ? entry : entry.chopped(1);
  if (key == "enter") return entry;
  if (entry.size() >= kMaxDigits) return entry;
  return entry + key;
}

// The click handler keeps the plain controller pointer, so the field must live as long as the key
// can be clicked. On the passcode page both belong to the same page.
PasscodePageButton::PasscodePageButton(QLineEdit* controller, QString value, PasscodeCallback callback,
                                       QWidget* parent)
    : QPushButton(parent), _value(value) {
  setObjectName("PasscodePageButton-" + value);
  // A click must not take the keyboard focus from the widget that has it.
  setFocusPolicy(Qt::NoFocus);
  if (value != "backspace" && value != "enter") setText(value);
  fitToScale();
  connect(this, &QPushButton::clicked, this, [controller, value, callback = std::move(callback)] {
    if (value == "enter") {
      if (callback) callback(controller);
      return;
    }
    const QString next = PasscodeEntry::press(controller->text(), value);
    // A fifth digit, or backspace on an empty field, leaves the text as it was, and the field is
    // then not written at all.
    if (next == controller->text()) return;
    controller->setText(next);
    controller->deselect();
  });
}

// Reads _value to choose between glyph and text, so _value must be set before the constructor
// calls this. It can be called again at any time; it only replaces sizes, icon and font.
void PasscodePageButton::fitToScale() {
  const int side = ri(230);
  // Room below the face for its shadow.
  setFixedSize(side, side + kShadow);
  if (_value == "backspace" || _value == "enter") {
    const int icon = side * 2 / 5;
    // The ink is handed over when the glyph is made, unlike the face colour, which is read while
    // painting. After a theme change this has to run again, which PasscodePage::restyle() sees to
    // through the keyboard.
    setIcon(QIcon(IconProvider::instance().glyph(_value == "enter" ? AppIcons::check : AppIcons::backspaceOutlined,
                                                 icon, KitStyle::ink(KitStyle::Ink::strongText),
                                                 devicePixelRatioF())));
    setIconSize(QSize(icon, icon));
  } else {
    setFont(KitStyle::font(ThemeScope::current(), spi(60), QFont::Medium));
  }
}

void PasscodePageButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // Width is used for both sides because the widget is kShadow taller than it is wide. With a side
  // of 230 the widget is 230 by 233 and the circle spans 0.5 to 229.5, so its antialiased edge is
  // not cut off.
  const QRectF face(0.5, 0.5, width() - 1.0, width() - 1.0);
  // The face, the shadow and the text are read from the theme each time the key paints.
  const AppTheme theme = ThemeScope::current();
  // A raised key: a soft shadow just below the face.
  for (int i = kShadow; i >= 1; --i) {
    // Circles shifted by 3, 2 and 1 pixels overlap under the face. With a side of 230 the lowest
    // ends at 232.5, just inside the height of 233.
    p.setBrush(AppTheme::color(theme.keyShadowColor));
    p.drawEllipse(face.translated(0, i));
  }
  const QColor faceColor = KitStyle::ink(theme, KitStyle::Ink::primaryLight);
  p.setBrush(isDown() ? faceColor.darker(112) : faceColor);
  p.drawEllipse(face);
  // Glyph and text are centred on the face alone; using the full height would push them down into
  // the shadow strip.
  const QRect square(0, 0, width(), width());
  if (!icon().isNull()) {
    const QSize size = iconSize();
    const QRect at(QPoint((square.width() - size.width()) / 2, (square.height() - size.height()) / 2), size);
    icon().paint(&p, at);
    return;
  }
  p.setPen(KitStyle::ink(theme, KitStyle::Ink::strongText));
  p.setFont(font());
  p.drawText(square, Qt::AlignCenter, text());
}

// Each key gets its own copy of the callback but the same controller, so the keys all edit one
// entry.
PasscodePageKeyboard::PasscodePageKeyboard(QLineEdit* controller, PasscodeCallback callback, QWidget* parent)
    : QWidget(parent) {
  setObjectName("PasscodePageKeyboard");
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(0, 0, 0, 0);
  for (const QStringList& keys : rows()) {
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    for (int i = 0; i < keys.size(); ++i) {
      // Stretches go between keys only, so the outer keys touch the pad's edges. At a scale of 1,
      // three keys of 230 in a width of 800 leave 110, which makes two gaps of 55.
      if (i > 0) row->addStretch();
      auto* key = new PasscodePageButton(controller, keys[i], callback, this);
      _keys << key;
      row->addWidget(key);
    }
    _column->addLayout(row);
  }
  fitToScale();
}

void PasscodePageKeyboard::fitToScale() {
  setFixedWidth(wi(800));
  _column->setSpacing(hi(20));
  for (PasscodePageButton* key : _keys) key->fitToScale();
}

PasscodePage::PasscodePage(std::optional<QString> title, PasscodeCallback callback, QWidget* parent)
    : PageBase(parent), _title(std::move(title)) {
  setObjectName("PasscodePage");
  KitStyle::frame(this, {.fill = KitStyle::Ink::scaffold});
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The simple title bar: a back glyph and the centred title.
  _header = new QWidget(this);
  _header->setObjectName("LandscapeModeSimpleHeader");
  KitStyle::frame(_header, {.fill = KitStyle::Ink::primary});
  _headerRow = new QHBoxLayout(_header);
  _heading = new QLabel(_header);
  _heading->setObjectName("PasscodePageTitle");
  _heading->setAlignment(Qt::AlignCenter);
  KitStyle::inkText(_heading, KitStyle::Ink::onPrimary);
  _headerRow->addWidget(_heading, 1);
  // An empty counterpart to the back button: without it the title would be centred in the space
  // right of the button, not in the bar. build() gives it the button's width.
  _headingBalance = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
  _headerRow->addSpacerItem(_headingBalance);
  column->addWidget(_header);
  _aboveField = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  column->addSpacerItem(_aboveField);

  _field = new QLineEdit(this);
  _field->setObjectName("PasscodePageField");
  _field->setEchoMode(QLineEdit::Password);
  KitStyle::readOnlyField(_field, {.borderWidth = 2, .radius = 10});
  column->addWidget(_field, 0, Qt::AlignHCenter);
  _belowField = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  column->addSpacerItem(_belowField);
  _keyboard = new PasscodePageKeyboard(_field, std::move(callback), this);
  column->addWidget(_keyboard, 0, Qt::AlignHCenter);
  column->addStretch();
  shows({});
}

// May run repeatedly: it resizes what the constructor made and replaces only the back button,
// which would otherwise pile up in the header.
void PasscodePage::build() {
  _header->setFixedHeight(hi(70));
  _headerRow->setContentsMargins(wi(20), 0, wi(20), 0);
  const int glyph = spi(36);
  // The button gets 24 pixels around its glyph but never outgrows the bar: at a scale of 1, 36 +
  // 24 = 60 fits into 70.
  const int side = std::min(glyph + 24, hi(70));
  // The back glyph is made at the size of the moment; it closes the page without the callback.
  delete _back;
  _back = new IconButton({.key = "PasscodePageBack",
                          .glyph = AppIcons::arrowBack,
                          .size = side,
                          .iconSize = glyph,
                          .ink = KitStyle::Ink::onPrimary,
                          .onPressed =
                              [this] {
                                if (Navigator* nav = Navigator::of(this)) nav->maybePop();
                              }},
                         _header);
  _headerRow->insertWidget(0, _back);
  _headingBalance->changeSize(side, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
  // The default title is looked up on each build, so it follows a language change; a title given
  // by the caller stays as it is.
  _heading->setText(_title.value_or(i18n("passcode")));
  _aboveField->changeSize(0, hi(50), QSizePolicy::Minimum, QSizePolicy::Fixed);
  _field->setFixedSize(wi(800), hi(110));
  _belowField->changeSize(0, hi(30), QSizePolicy::Minimum, QSizePolicy::Fixed);
  _keyboard->fitToScale();
  // A spacer's changeSize() does not tell its layout, so the column would keep the old gaps
  // without this.
  layout()->invalidate();
  restyle();
}

void PasscodePage::restyle() {
  const AppTheme theme = ThemeScope::current();
  // The fonts take the theme's family.
  _heading->setFont(KitStyle::boldFont(theme, spi(32)));
  _field->setFont(KitStyle::boldFont(theme, spi(50)));
  // Needed for the colour of the backspace and enter glyphs, which is fixed when they are made.
  _keyboard->fitToScale();
}
