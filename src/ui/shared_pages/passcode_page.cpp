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
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"

QString PasscodeEntry::press(const QString& entry, const QString& key) {
  if (key == "backspace") return entry.isEmpty() ? entry : entry.chopped(1);
  if (key == "enter") return entry;
  if (entry.size() >= kMaxDigits) return entry;
  return entry + key;
}

PasscodePageButton::PasscodePageButton(QLineEdit* controller, QString value, PasscodeCallback callback,
                                       QWidget* parent)
    : QPushButton(parent) {
  setObjectName("PasscodePageButton-" + value);
  const AppTheme theme = ThemeScope::current();
  const int side = ri(230);
  // Room below the face for its shadow.
  setFixedSize(side, side + kShadow);
  setFocusPolicy(Qt::NoFocus);
  if (value == "backspace" || value == "enter") {
    const int icon = side * 2 / 5;
    setIcon(QIcon(IconProvider::instance().glyph(value == "enter" ? AppIcons::check : AppIcons::backspaceOutlined,
                                                 icon, Qt::black, devicePixelRatioF())));
    setIconSize(QSize(icon, icon));
  } else {
    setText(value);
    setFont(KitStyle::font(theme, spi(60), QFont::Medium));
  }
  connect(this, &QPushButton::clicked, this, [controller, value, callback = std::move(callback)] {
    if (value == "enter") {
      if (callback) callback(controller);
      return;
    }
    const QString next = PasscodeEntry::press(controller->text(), value);
    if (next == controller->text()) return;
    controller->setText(next);
    controller->deselect();
  });
}

void PasscodePageButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QRectF face(0.5, 0.5, width() - 1.0, width() - 1.0);
  // A raised key: a soft shadow just below the face.
  for (int i = kShadow; i >= 1; --i) {
    p.setBrush(QColor(0, 0, 0, 18));
    p.drawEllipse(face.translated(0, i));
  }
  // The face is read from the theme each time the key paints.
  const QColor faceColor = AppTheme::color(ThemeScope::current().primaryColorLight);
  p.setBrush(isDown() ? faceColor.darker(112) : faceColor);
  p.drawEllipse(face);
  const QRect square(0, 0, width(), width());
  if (!icon().isNull()) {
    const QSize size = iconSize();
    const QRect at(QPoint((square.width() - size.width()) / 2, (square.height() - size.height()) / 2), size);
    icon().paint(&p, at);
    return;
  }
  p.setPen(Qt::black);
  p.setFont(font());
  p.drawText(square, Qt::AlignCenter, text());
}

PasscodePageKeyboard::PasscodePageKeyboard(QLineEdit* controller, PasscodeCallback callback, QWidget* parent)
    : QWidget(parent) {
  setObjectName("PasscodePageKeyboard");
  setFixedWidth(wi(800));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(20));
  for (const QStringList& keys : rows()) {
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    for (int i = 0; i < keys.size(); ++i) {
      if (i > 0) row->addStretch();
      row->addWidget(new PasscodePageButton(controller, keys[i], callback, this));
    }
    column->addLayout(row);
  }
}

PasscodePage::PasscodePage(std::optional<QString> title, PasscodeCallback callback, QWidget* parent)
    : QWidget(parent) {
  setObjectName("PasscodePage");
  setAttribute(Qt::WA_StyledBackground);
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The simple title bar: a back glyph and the centred title.
  auto* header = new QWidget(this);
  header->setObjectName("LandscapeModeSimpleHeader");
  header->setAttribute(Qt::WA_StyledBackground);
  header->setFixedHeight(hi(70));
  const auto restyle = [this, header] {
    const AppTheme now = ThemeScope::current();
    setStyleSheet(KitStyle::frameSheet("PasscodePage", AppTheme::color(now.scaffoldBackgroundColor), {}, 0, 0));
    header->setStyleSheet(KitStyle::frameSheet("#LandscapeModeSimpleHeader", AppTheme::color(now.primaryColor), {}, 0, 0));
  };
  restyle();
  ScreenWatch::onTheme(this, restyle);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(wi(20), 0, wi(20), 0);
  auto* back = new QPushButton(header);
  back->setObjectName("PasscodePageBack");
  back->setFocusPolicy(Qt::NoFocus);
  const int glyph = spi(36);
  const int side = std::min(glyph + 24, hi(70));
  back->setIcon(QIcon(IconProvider::instance().glyph(AppIcons::arrowBack, glyph, Qt::white, devicePixelRatioF())));
  back->setIconSize(QSize(glyph, glyph));
  back->setFixedSize(side, side);
  KitStyle::applyFace(back, {.background = Qt::transparent, .text = Qt::white, .radius = side / 2,
                             .pressed = QColor(255, 255, 255, 50)});
  connect(back, &QPushButton::clicked, this, [this] {
    if (Navigator* nav = Navigator::of(this)) nav->maybePop();
  });
  auto* heading = new QLabel(title.value_or(i18n("passcode")), header);
  if (!title) {
    // The default title is looked up again after a language switch.
    ScreenWatch::follow(this, {.scale = false, .theme = false}, [heading] { heading->setText(i18n("passcode")); });
  }
  heading->setObjectName("PasscodePageTitle");
  heading->setAlignment(Qt::AlignCenter);
  heading->setFont(KitStyle::boldFont(theme, spi(32)));
  KitStyle::inkText(heading, QColor(Qt::white));
  headerRow->addWidget(back);
  headerRow->addWidget(heading, 1);
  headerRow->addSpacing(side);
  column->addWidget(header);
  column->addSpacing(hi(50));

  _field = new QLineEdit(this);
  _field->setObjectName("PasscodePageField");
  _field->setEchoMode(QLineEdit::Password);
  _field->setFixedSize(wi(800), hi(110));
  _field->setFont(KitStyle::boldFont(theme, spi(50)));
  KitStyle::readOnlyField(_field, {.borderWidth = 2, .radius = 10});
  column->addWidget(_field, 0, Qt::AlignHCenter);
  column->addSpacing(hi(30));
  column->addWidget(new PasscodePageKeyboard(_field, std::move(callback), this), 0, Qt::AlignHCenter);
  column->addStretch();
}
