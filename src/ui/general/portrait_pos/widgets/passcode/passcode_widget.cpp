/*
 * Shows a keypad on which a passcode is tapped in, then either hands the digits back to whoever
 * opened the page or signs staff in with them. Key presses change _entered, the one copy of the
 * input, and _showEntered() mirrors it into the masked field. What enter() does depends on the
 * flag given to the constructor; the sign-in itself is a function set through setLoginStaff() and
 * shared by all instances, so it has to be set before a sign-in can succeed.
 */
#include "ui/general/portrait_pos/widgets/passcode/passcode_widget.h"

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
#include "ui/runtime/translations.h"
#include "utils/log_categories.h"

namespace {
// A function-local static is created on first use, so setLoginStaff() works however early it is
// called. It stays empty until then, which enter() checks.
PasscodeWidget::LoginStaff& _login() {
  static PasscodeWidget::LoginStaff login;
  return login;
}

QString _hex(quint32 argb) { return AppTheme::color(argb).name(); }
}  // namespace

void PasscodeWidget::setLoginStaff(LoginStaff login) { _login() = std::move(login); }

PasscodeWidget::PasscodeWidget(bool returnsPasscode, QWidget* parent)
    : QWidget(parent), _returnsPasscode(returnsPasscode) {
  setObjectName("PasscodeWidget");
  // A plain QWidget subclass paints a style sheet background only with this attribute. The sheet
  // selects by object name, which keeps the white from spreading to the children and ties it to
  // the name set above.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#PasscodeWidget { background: white; }");
  const AppTheme theme = ThemeScope::of(parent);
  const int keySize = ri(120);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(40), hi(40), wi(40), hi(40));
  column->setSpacing(hi(24));

  auto* title = new QLabel(i18n("passcode"), this);
  title->setObjectName("passcodeTitle");
  QFont titleFont = title->font();
  titleFont.setBold(true);
  titleFont.setPixelSize(spi(36));
  title->setFont(titleFont);
  title->setAlignment(Qt::AlignCenter);
  title->setStyleSheet("color: " + _hex(theme.primaryColorDark) + ";");
  column->addWidget(title);

  _field = new QLineEdit(this);
  _field->setObjectName("passcodeField");
  _field->setEchoMode(QLineEdit::Password);
  // Read-only, without focus and without an input method, the field takes no typing and calls up
  // no on-screen keyboard; its text comes only from _showEntered().
  _field->setReadOnly(true);
  _field->setFocusPolicy(Qt::NoFocus);
  _field->setAttribute(Qt::WA_InputMethodEnabled, false);
  _field->setAlignment(Qt::AlignCenter);
  _field->setMinimumHeight(hi(90));
  QFont fieldFont = _field->font();
  fieldFont.setBold(true);
  fieldFont.setPixelSize(spi(40));
  _field->setFont(fieldFont);
  _field->setStyleSheet(QString("QLineEdit { color: %1; border: 2px solid %2; border-radius: %3px; background: white; }")
                            .arg(_hex(theme.selectionColor), _hex(theme.primaryColor))
                            .arg(std::min(50, hi(90) / 2)));
  column->addWidget(_field);

  auto* pad = new QGridLayout();
  pad->setVerticalSpacing(hi(16));
  const QStringList rows[] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) pad->addWidget(_digitKey(rows[r][c], keySize), r, c, Qt::AlignCenter);
  // Fills the bottom left cell at key size, so that "0" sits under "8" and the backspace under
  // "9".
  auto* blank = new QWidget(this);
  blank->setObjectName("passcodeBlank");
  blank->setFixedSize(keySize, keySize);
  pad->addWidget(blank, 3, 0, Qt::AlignCenter);
  pad->addWidget(_digitKey("0", keySize), 3, 1, Qt::AlignCenter);
  auto* back = new QPushButton(this);
  back->setObjectName("passcodeBackspace");
  back->setFixedSize(keySize, keySize);
  back->setFocusPolicy(Qt::NoFocus);
  back->setIcon(IconProvider::instance().glyph(AppIcons::backspaceOutlined, keySize / 2, Qt::white));
  back->setIconSize(QSize(keySize / 2, keySize / 2));
  // The radius is half the key but at most 50: a key of 80 gets 40 and is round, one of 120 gets
  // 50 instead of 60.
  back->setStyleSheet(QString("QPushButton { background: %1; border: none; border-radius: %2px; }")
                          .arg(_hex(theme.primaryColor))
                          .arg(std::min(50, keySize / 2)));
  connect(back, &QPushButton::clicked, this, &PasscodeWidget::backspace);
  pad->addWidget(back, 3, 2, Qt::AlignCenter);
  column->addLayout(pad, 1);

  _enter = new QPushButton(i18n("enter"), this);
  _enter->setObjectName("passcodeEnter");
  _enter->setFocusPolicy(Qt::NoFocus);
  _enter->setMinimumHeight(hi(90));
  QFont enterFont = _enter->font();
  enterFont.setBold(true);
  enterFont.setPixelSize(spi(30));
  _enter->setFont(enterFont);
  _enter->setStyleSheet(QString("QPushButton { color: white; background: %1; border: none; border-radius: 8px; }"
                                "QPushButton:disabled { background: #8A8A8A; }")
                            .arg(_hex(theme.primaryColorDark)));
  // Leaves a margin beside the button but never goes below 100: a screen of 250 with w(200) at 200
  // would leave 50, so 100 is used.
  _enter->setFixedWidth(std::max(100, int(ScreenUtil::screenWidth() - w(200))));
  // A QCoro task starts at once and runs on when the returned object is dropped, so the sign-in
  // outlives this click handler.
  connect(_enter, &QPushButton::clicked, this, [this] { enter(); });
  column->addWidget(_enter, 0, Qt::AlignHCenter);
}

QPushButton* PasscodeWidget::_digitKey(const QString& digit, int size) {
  const AppTheme theme = ThemeScope::of(parentWidget());
  auto* key = new QPushButton(digit, this);
  key->setObjectName("passcodeKey_" + digit);
  key->setFixedSize(size, size);
  key->setFocusPolicy(Qt::NoFocus);
  QFont f = key->font();
  f.setBold(true);
  f.setPixelSize(spi(50));
  key->setFont(f);
  key->setStyleSheet(QString("QPushButton { color: white; background: %1; border: none; border-radius: %2px; }")
                         .arg(_hex(theme.primaryColor))
                         .arg(std::min(50, size / 2)));
  connect(key, &QPushButton::clicked, this, [this, digit] { pressDigit(digit); });
  return key;
}

void PasscodeWidget::_showEntered() { _field->setText(_entered); }

void PasscodeWidget::pressDigit(const QString& digit) {
  // Digits are kept as text, so leading zeros count: "0" then "7" gives "07".
  _entered += digit;
  _showEntered();
}

void PasscodeWidget::backspace() {
  if (_entered.isEmpty()) return;
  _entered.chop(1);
  _showEntered();
}

QCoro::Task<> PasscodeWidget::enter() {
  if (_returnsPasscode) {
    if (Navigator* nav = Navigator::of(this)) {
      // Pops only while this page's own route is on top; otherwise a second tap, or one made under
      // another route, could close the wrong page.
      if (Route* route = Navigator::routeOf(this); route && route->isCurrent()) nav->pop(_entered);
    }
    co_return;
  }
  // The widget may be destroyed during the wait below. The guard and the copied passcode live in
  // the coroutine, so neither depends on the widget, and digits tapped meanwhile do not alter the
  // passcode being checked.
  QPointer<PasscodeWidget> self(this);
  const QString passcode = _entered;
  _enter->setEnabled(false);
  // Stays false when the sign-in throws or is not set up, so both end in the same message as a
  // refusal.
  bool ok = false;
  if (_login()) {
    try {
      ok = co_await _login()(passcode);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "passcode sign-in failed:" << e.what();
    }
  } else {
    qCWarning(lcUi) << "passcode sign-in is not set up";
  }
  // Has to come before any member is touched again, as the members are gone with the widget.
  if (!self) co_return;
  _enter->setEnabled(true);
  if (ok) {
    if (Navigator* nav = Navigator::of(this))
      nav->pushAndRemoveUntil(RouteSettings::named("/main"), Navigator::none());
    co_return;
  }
  LoadingWidget::showMessage(i18n("noPermission"), 3000, AlertSink::ToastPosition::top);
  // Drops the whole entry, including digits tapped during the wait, so the next try starts from an
  // empty field.
  _entered.clear();
  _showEntered();
}
