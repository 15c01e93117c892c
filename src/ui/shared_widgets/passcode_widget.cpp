/*
 * Collects a passcode from on-screen keys and either hands it back or signs in with it. The keys
 * edit one string, which is copied to a masked, read-only field after each change; the field is
 * never read back. On enter, one mode pops the route with the string as its result. The other
 * awaits a sign-in handler shared by all instances, then moves to the main screen or shows a
 * message and empties the entry. The handler has to be set before enter is pressed in that mode.
 */
#include "ui/shared_widgets/passcode_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/round_key.h"
#include "ui/runtime/translations.h"
#include "utils/log_categories.h"

namespace {
// A function-local static is built on first use, so the handler can be set before any widget
// exists and does not depend on the initialisation order of other globals.
PasscodeWidget::LoginStaff& _login() {
  static PasscodeWidget::LoginStaff login;
  return login;
}
}  // namespace

// Replaces the handler for every instance, open ones included, as enter() looks it up at each
// press.
void PasscodeWidget::setLoginStaff(LoginStaff login) { _login() = std::move(login); }

PasscodeWidget::PasscodeWidget(bool returnsPasscode, QWidget* parent)
    : QWidget(parent), _returnsPasscode(returnsPasscode) {
  setObjectName("PasscodeWidget");
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill});
  const AppTheme theme = ThemeScope::current();
  const int keySize = ri(120);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(40), hi(40), wi(40), hi(40));
  column->setSpacing(hi(24));

  auto* title = new QLabel(i18n("passcode"), this);
  title->setObjectName("passcodeTitle");
  title->setFont(KitStyle::boldFont(theme, spi(36)));
  title->setAlignment(Qt::AlignCenter);
  KitStyle::inkText(title, KitStyle::Ink::primaryDark);
  column->addWidget(title);

  _field = new QLineEdit(this);
  _field->setObjectName("passcodeField");
  _field->setEchoMode(QLineEdit::Password);
  _field->setMinimumHeight(hi(90));
  _field->setFont(KitStyle::boldFont(theme, spi(40)));
  // The radius stops at half the field's minimum height: a height of 60 gives 30 rather than 50.
  KitStyle::readOnlyField(_field, {.borderWidth = 2, .radius = std::min(50, hi(90) / 2)});
  column->addWidget(_field);

  auto* pad = new QGridLayout();
  pad->setVerticalSpacing(hi(16));
  const QStringList rows[] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) pad->addWidget(_digitKey(rows[r][c], keySize), r, c, Qt::AlignCenter);
  auto* blank = new QWidget(this);
  blank->setObjectName("passcodeBlank");
  blank->setFixedSize(keySize, keySize);
  pad->addWidget(blank, 3, 0, Qt::AlignCenter);
  pad->addWidget(_digitKey("0", keySize), 3, 1, Qt::AlignCenter);
  auto* back = new RoundKey({.key = "passcodeBackspace",
                             .glyph = AppIcons::backspaceOutlined,
                             .size = keySize,
                             .onPressed = [this] { backspace(); },
                             .pressedFill = KitStyle::Ink::primary,
                             .glyphSide = keySize / 2,
                             .cornerRadius = 50},
                            this);
  pad->addWidget(back, 3, 2, Qt::AlignCenter);
  column->addLayout(pad, 1);

  _enter = new QPushButton(i18n("enter"), this);
  _enter->setObjectName("passcodeEnter");
  // Keeps a press from moving the keyboard focus to the button.
  _enter->setFocusPolicy(Qt::NoFocus);
  _enter->setMinimumHeight(hi(90));
  _enter->setFont(KitStyle::boldFont(theme, spi(30)));
  // The face and its busy (disabled) look follow the theme.
  KitStyle::applyThemedFace(_enter, [](const AppTheme& now) -> KitStyle::FaceStyle {
    // The disabled background is what shows while enter() waits for the sign-in.
    return {.background = AppTheme::color(now.primaryColorDark), .text = KitStyle::ink(now, KitStyle::Ink::onPrimary),
            .radius = 8, .disabledBackground = AppTheme::color(now.mutedTextColor)};
  });
  // As wide as the design asks, never wider than the card leaves it: centred in the card.
  _enter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  _enter->setMinimumWidth(0);
  // The floor of 100 keeps the maximum usable on a narrow screen, where the subtraction could come
  // close to zero or below.
  _enter->setMaximumWidth(std::max(100, int(ScreenUtil::screenWidth() - w(200))));
  // The returned task is dropped on purpose of the signal: a QCoro task starts at once and runs on
  // without an owner.
  connect(_enter, &QPushButton::clicked, this, [this] { enter(); });
  auto* enterRow = new QHBoxLayout();
  enterRow->setContentsMargins(0, 0, 0, 0);
  enterRow->addStretch(1);
  // Against the two stretches of 1, a factor of 1000 gives the button nearly the whole row until
  // it meets its maximum width; the rest is then shared by both sides, which centres it.
  enterRow->addWidget(_enter, 1000);
  enterRow->addStretch(1);
  column->addLayout(enterRow);
}

QPushButton* PasscodeWidget::_digitKey(const QString& digit, int size) {
  return new RoundKey({.key = "passcodeKey_" + digit,
                       .label = digit,
                       .size = size,
                       .onPressed = [this, digit] { pressDigit(digit); },
                       .pressedFill = KitStyle::Ink::primary,
                       // The digit keeps its share of the key whatever the screen's shape (the
                       // text's width factor could make it larger than a key sized by the smaller).
                       .labelRatio = 50.0 / 120.0,
                       .labelWeight = QFont::Bold,
                       .cornerRadius = 50},
                      this);
}

void PasscodeWidget::_showEntered() { _field->setText(_entered); }

// Sets no limit on length. The text should be a single character, since backspace() removes one
// character per press.
void PasscodeWidget::pressDigit(const QString& digit) {
  _entered += digit;
  _showEntered();
}

void PasscodeWidget::backspace() {
  if (_entered.isEmpty()) return;
  _entered.chop(1);
  _showEntered();
}

// Runs on the UI thread up to the co_await and resumes later, so the widget's state may have
// changed in between.
QCoro::Task<> PasscodeWidget::enter() {
  if (_returnsPasscode) {
    if (Navigator* nav = Navigator::of(this)) {
      // Pops only while this widget's route is the current one; otherwise the press does nothing.
      if (Route* route = Navigator::routeOf(this); route && route->isCurrent()) nav->pop(_entered);
    }
    co_return;
  }
  // The widget can be destroyed during the wait. The pointer then turns null, and no member may be
  // touched after that.
  QPointer<PasscodeWidget> self(this);
  // The digit keys stay enabled during the wait, so the handler gets a copy that later presses
  // cannot change.
  const QString passcode = _entered;
  // Blocks a second sign-in by the button while one is pending.
  _enter->setEnabled(false);
  bool ok = false;
  bool failed = false;
  if (_login()) {
    try {
      ok = co_await _login()(passcode);
    } catch (const std::exception& e) {
      failed = true;
      qCWarning(lcUi) << "passcode sign-in failed:" << e.what();
    }
  } else {
    failed = true;
    qCWarning(lcUi) << "passcode sign-in is not set up";
  }
  // Has to come before any use of a member, including re-enabling the button.
  if (!self) co_return;
  _enter->setEnabled(true);
  if (ok) {
    if (Navigator* nav = Navigator::of(this))
      nav->pushAndRemoveUntil(RouteSettings::named("/main"), Navigator::none());
    co_return;
  }
  // A code that signs nobody in is a wrong passcode; a sign-in that could not be asked is not.
  LoadingWidget::showMessage(i18n(failed ? "failure.storeNotAnswering" : "wrongPasscode"), 3000,
                             AlertSink::ToastPosition::top);
  // Empties the entry after a wrong passcode and after a failed sign-in alike, along with digits
  // pressed during the wait.
  _entered.clear();
  _showEntered();
}
