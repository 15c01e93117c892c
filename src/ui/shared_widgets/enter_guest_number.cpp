/*
 * Builds a pinpad panel for typing a guest count and hands back what was typed as text. The digit
 * and backspace keys go through press(), which keeps _entry and the shown field in step. Confirm
 * closes with _entry and the close glyph with "0"; show() waits for that result and passes it on
 * unread. Turning the text into a usable number is a separate step, guestCount().
 */
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/enter_guest_number.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/number_keyboard.h"

EnterGuestNumber::EnterGuestNumber(QWidget* parent)
    : DialogCard({.key = "EnterGuestNumber", .titleLook = TitleLook::none, .radius = 0}, parent) {
  const AppTheme theme = ThemeScope::current();
  // The dialog's own layout is fetched first, because further down a local named body hides the
  // method. Its margins are zero so the close glyph sits at the edge while the inner layout brings
  // its own padding.
  QVBoxLayout* column = body();
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* top = new QHBoxLayout();
  top->addStretch();
  const int glyph = spi(60);
  top->addWidget(new IconButton({.key = "EnterGuestNumberClose",
                                 .glyph = AppIcons::cancelRounded,
                                 .size = glyph + 20,
                                 .iconSize = glyph,
                                 .ink = KitStyle::Ink::secondaryText,
                                 .onPressed = [this] { closeDialog(this, QString("0")); }},
                                this));
  column->addLayout(top);

  auto* body = new QVBoxLayout();
  const int pad = spi(30);
  body->setContentsMargins(pad, pad, pad, pad);
  body->setSpacing(0);
  auto* title = new QLabel(i18n("numberGuest"), this);
  title->setObjectName("EnterGuestNumberTitle");
  title->setFont(KitStyle::boldFont(theme, spi(50)));
  KitStyle::inkText(title, KitStyle::Ink::primaryDark);
  body->addWidget(title);
  body->addSpacing(spi(40));
  _field = new QLineEdit(this);
  _field->setObjectName("EnterGuestNumberField");
  _field->setFont(KitStyle::font(theme, spi(80)));
  _field->setFixedHeight(spi(80) + 24);
  // The field only mirrors _entry: press() is what writes to it.
  KitStyle::readOnlyField(_field);
  auto* fieldRow = new QHBoxLayout();
  fieldRow->setContentsMargins(spi(25), 0, spi(25), 0);
  fieldRow->addWidget(_field);
  body->addLayout(fieldRow);
  body->addSpacing(spi(40));

  const int key = ri(150);
  // The empty string stands for a blank cell, which keeps 0 under 8 and backspace under 9.
  const QList<QStringList> keys{{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"", "0", "backspace"}};
  auto* rows = new QVBoxLayout();
  for (const QStringList& rowKeys : keys) {
    auto* row = new QHBoxLayout();
    // One stretch before the first key and one after each key: three keys share the leftover width
    // in four equal gaps.
    row->addStretch();
    for (const QString& k : rowKeys) {
      if (k.isEmpty()) {
        auto* blank = new QWidget(this);
        blank->setObjectName("EnterGuestNumberBlank");
        blank->setFixedSize(key, key);
        row->addWidget(blank);
      } else if (k == "backspace") {
        auto* back = new QPushButton(this);
        back->setObjectName("EnterGuestNumberBackspace");
        back->setFocusPolicy(Qt::NoFocus);
        back->setFixedSize(key, key);
        const int icon = spi(80);
        KitStyle::themedGlyph(back, AppIcons::backspaceOutlined, icon,
                              [](const AppTheme& now) { return AppTheme::color(now.quietGlyphColor); });
        KitStyle::applyThemedFace(back, [key](const AppTheme& now) -> KitStyle::FaceStyle {
          return {.background = Qt::transparent, .text = KitStyle::ink(now, KitStyle::Ink::strongText), .radius = key / 2,
                  .pressed = AppTheme::color(now.primaryColorLight)};
        });
        connect(back, &QPushButton::clicked, this, [this] { press("backspace"); });
        row->addWidget(back);
      } else {
        row->addWidget(new PinpadNumber(VirtualNumberKey::string(k), [this](const QString& t) { press(t); },
                                        {.height = key, .width = key, .radius = 50}, this));
      }
      row->addStretch();
    }
    rows->addLayout(row);
    rows->addStretch();
  }
  body->addLayout(rows, 1);
  body->addSpacing(hi(50));
  // Confirm reads _entry at the moment of the press and does not check it, so an empty entry
  // closes with an empty string.
  body->addWidget(new Button({.key = "EnterGuestNumberConfirm", .height = hi(140), .width = wi(680),
                              .onPressed = [this] { closeDialog(this, _entry); }, .radius = 50, .noBorder = true,
                              .text = i18n("confirm"), .fontSize = spi(50),
                              .backgroundInk = KitStyle::Ink::primaryDark},
                             this),
                  0, Qt::AlignHCenter);
  column->addLayout(body, 1);
}

// The entry has no length limit and keeps leading zeros: 0 then 5 shows "05", which guestCount()
// reads as 5.
void EnterGuestNumber::press(const QString& key) {
  if (key == "backspace") {
    if (_entry.isEmpty()) return;
    _entry.chop(1);
  } else {
    _entry += key;
  }
  _field->setText(_entry);
}

std::optional<int> EnterGuestNumber::guestCount(const QString& answer) {
  bool ok = false;
  // toInt() clears ok for empty text and for values beyond int, so "" and "3000000000" give
  // nothing, as does the "0" of the close glyph.
  const int n = answer.toInt(&ok);
  if (!ok || n <= 0) return std::nullopt;
  return n;
}

QCoro::Task<std::optional<QString>> EnterGuestNumber::show(Navigator* navigator) {
  const QVariant result = co_await navigator->showBottomSheet(new EnterGuestNumber(navigator),
                                                              DialogOptions().named("EnterGuestNumber"));
  // An invalid QVariant means the sheet went away without a result. An empty entry still makes a
  // valid one, so it comes back as an empty string.
  if (!result.isValid()) co_return std::nullopt;
  co_return result.toString();
}
