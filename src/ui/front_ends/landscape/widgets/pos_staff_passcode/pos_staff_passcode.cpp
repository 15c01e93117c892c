/*
 * Asks for a staff passcode and settles whether a guarded action may go ahead. Keys of the pad and
 * key presses caught by an application-wide event filter edit one field; submit() hands its text,
 * after a short delay, to _onEnter(), which finds the staff member and tests the rights. Each
 * result leaves through _close(), which writes it to an Outcome shared with open(). The Outcome
 * outlives the dialog, so open() reads it once the dialog has gone, shows an alert for a refusal
 * and returns the staff member or nothing.
 */
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "models/store/data/data.h"
#include "services/http/log/log_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"

namespace landscape {

namespace {

std::shared_ptr<StaffService> _staffService() { return StaffService::read(); }

// The one staff member of the store data whose passcode is exactly `entry`; none when nobody or
// several have it. An empty entry matches nobody.
std::optional<Staff> _findStaff(const QString& entry) {
  // Holding the shared pointer keeps the staff list alive while `found` points into it; the caller
  // gets a copy and may keep it across a co_await.
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || entry.isEmpty()) return std::nullopt;
  const Staff* found = nullptr;
  for (const Staff& staff : data->staffs) {
    // A staff member without a passcode can't match, whatever was typed.
    if (!staff.posPin || *staff.posPin != entry) continue;
    if (found) return std::nullopt;
    found = &staff;
  }
  if (!found) return std::nullopt;
  return *found;
}

// Keeps what follows the last dot: "a.b.c" gives "c", and a text without a dot comes back whole.
QString _permissionName(StaffPermission permission) {
  QString text = staffPermissionText(permission);
  const qsizetype dot = text.lastIndexOf('.');
  return dot >= 0 ? text.mid(dot + 1) : text;
}

// Missing parts don't stop the log line: absent names become empty and an absent id reads "none".
// With id 7 and no names the result is " , id - 7".
QString _who(const std::optional<Staff>& staff) {
  if (!staff) return QStringLiteral("none");
  return staff->firstName.value_or(QString()) + " " + staff->lastName.value_or(QString()) + ", id - " +
         (staff->id ? QString::number(*staff->id) : QStringLiteral("none"));
}

}  // namespace

// ---- key ----

PosStaffPasscodeButton::PosStaffPasscodeButton(QLineEdit* controller, QString label, int size, QWidget* parent)
    : RoundKey({.key = "PosPasscodeNumberButton_" + label,
                .label = label == "clear" ? QStringLiteral("C") : label,
                .glyph = label == "backspace" ? AppIcons::backspaceOutlined : char32_t(0),
                .size = size},
               parent),
      _controller(controller),
      _label(std::move(label)) {
  // The key holds no text of its own. It reads the field at each click, so pad, keyboard and
  // pressKey() can be mixed freely: "12" becomes "123" after "3" and "12" again after "backspace".
  connect(this, &QPushButton::clicked, this, [this] {
    QString text = _controller->text();
    if (_label == "backspace") {
      if (!text.isEmpty()) text.chop(1);
    } else if (_label == "clear") {
      text.clear();
    } else {
      text += _label;
    }
    _controller->setText(text);
    _controller->deselect();
  });
}

// ---- pad ----

int PosStaffPasscodeKeyboard::keySize(int width) { return std::max(24, (width - wi(60)) / 3); }

// Three keys and two gaps fill the width. If wi(60) is 60, a width of 360 gives keys of 100 and
// gaps of (360 - 300) / 2 = 30. At a width of 60 the keys stay at their minimum of 24, which is 72
// in all, so the gap is held at 0 rather than going negative.
PosStaffPasscodeKeyboard::PosStaffPasscodeKeyboard(QLineEdit* controller, int width, QWidget* parent)
    : QWidget(parent) {
  setObjectName("PosStaffPasscodeKeyboard");
  const int key = keySize(width);
  const int gap = std::max(0, (width - 3 * key) / 2);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(20));
  // These strings are commands as well as captions: the click handler compares them with "clear"
  // and "backspace" and appends whatever else it finds. A renamed command would be typed into the
  // field as text.
  const QStringList rows[] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"clear", "0", "backspace"}};
  for (const QStringList& labels : rows) {
    auto* row = new QHBoxLayout;
    row->setSpacing(gap);
    row->setContentsMargins(0, 0, 0, 0);
    for (const QString& label : labels) row->addWidget(new PosStaffPasscodeButton(controller, label, key, this));
    column->addLayout(row);
  }
  setFixedWidth(width);
}

// ---- dialog ----

int PosStaffPasscode::dialogWidth() { return std::max(280, wi(520)); }

// The first missing right ends the test. With no rights and no payment type asked, the answer is
// true without `staff` being looked at, so it holds for nullopt too.
bool PosStaffPasscode::checkPermissionsByStaff(const std::optional<Staff>& staff,
                                               const QList<StaffPermission>& permissions,
                                               const std::optional<qint64>& paymentTypeId) {
  for (StaffPermission permission : permissions)
    if (!StaffService::hasPermission(staff, permission)) return false;
  if (!paymentTypeId) return true;
  return StaffService::hasPaymentPermission(staff, *paymentTypeId);
}

// Each right is added after a space, so an empty list leaves the line ending at the colon.
QString PosStaffPasscode::supervisorLogLine(const Staff& supervisor, const std::optional<Staff>& current,
                                            const QList<StaffPermission>& permissions) {
  QString line = "Supervisor - " + _who(supervisor) + ", Current staff - " + _who(current) + ", Required permission:";
  for (StaffPermission permission : permissions) line += " " + _permissionName(permission);
  return line;
}

// The base class is built before the members, so it reads `options.key` while `options` is still
// whole; only then is it moved into `_options`.
PosStaffPasscode::PosStaffPasscode(Options options, bool supervisorMode, std::shared_ptr<Outcome> outcome,
                                   QWidget* parent)
    : DialogCard({.key = options.key.isEmpty() ? QStringLiteral("PosStaffPasscode") : options.key,
                  .titleLook = supervisorMode ? TitleLook::band : TitleLook::plain,
                  .titleHeight = std::max(44, hi(100)),
                  .titleFontSize = std::max(16, spi(34)),
                  .titleWeight = QFont::Bold,
                  .onClose = [this] { _close(std::nullopt); },
                  .closeSize = std::max(24, ri(50)),
                  .radius = ri(20),
                  .width = dialogWidth(),
                  .padding = QMargins(0, hi(24), 0, hi(40)),
                  .spacing = hi(24)},
                 parent),
      _options(std::move(options)),
      _outcome(std::move(outcome)) {
  titleLabel()->setObjectName("PosPasscodeTitle");
  closeButton()->setObjectName("PosPasscodeClose");
  // Field, pad and enter button share this width. If wi() returned its argument it would be 520 -
  // 160 = 360; it doesn't go below 200.
  const int inner = std::max(200, dialogWidth() - wi(160));

  _context = new QLabel(i18n("supervisorContext"), this);
  _context->setObjectName("PosPasscodeSupervisorContext");
  _context->setAlignment(Qt::AlignCenter);
  _context->setWordWrap(true);
  KitStyle::inkText(_context, KitStyle::Ink::primaryDark);
  body()->addWidget(_context);

  _field = new QLineEdit(this);
  _field->setObjectName("PosPasscodeField");
  _field->setEchoMode(QLineEdit::Password);
  _field->setFixedSize(inner, std::max(40, hi(90)));
  KitStyle::readOnlyField(_field, {.borderWidth = 2, .underlineOnly = true, .filled = false, .text = KitStyle::Ink::text});
  body()->addWidget(_field, 0, Qt::AlignHCenter);

  // Under the dots: why they went after a passcode that no staff member has. The next key takes
  // it away.
  _wrong = new QLabel(this);
  _wrong->setObjectName("PosPasscodeWrong");
  _wrong->setAlignment(Qt::AlignCenter);
  _wrong->setVisible(false);
  KitStyle::inkText(_wrong, KitStyle::Ink::danger);
  body()->addWidget(_wrong);
  // Only a non-empty text hides the message. _onEnter() empties the field when it shows the
  // message, and that change must not take it away again.
  connect(_field, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!text.isEmpty()) _wrong->setVisible(false);
  });

  body()->addWidget(new PosStaffPasscodeKeyboard(_field, inner, this), 0, Qt::AlignHCenter);

  auto* enter = new QPushButton(this);
  enter->setObjectName("PosPasscodeEnterButton");
  // The button takes no focus by click or Tab, so typing isn't diverted to it; Return and Enter
  // reach submit() through _onKey().
  enter->setFocusPolicy(Qt::NoFocus);
  enter->setFixedSize(inner, std::max(36, hi(90)));
  connect(enter, &QPushButton::clicked, this, [this] { submit(); });
  body()->addWidget(enter, 0, Qt::AlignHCenter);

  if (supervisorMode) _supervisor = true;
  // Must come after the widgets above exist: it fills in their texts, and it finds the enter
  // button by its object name.
  _setSupervisor();
  // Texts follow the language; colours and fonts the theme.
  ScreenWatch::follow(this, {.scale = false}, [this] { _setSupervisor(); }, [this] { _restyle(); });
  // Watching the whole application lets the passcode be typed whichever widget has the focus.
  // eventFilter() and _onKey() then sort out which presses count.
  qApp->installEventFilter(this);
}

// Runs at each change of theme and at the end of _setSupervisor(). The enter button has no member,
// so it is looked up by name; renaming the object would leave it without text, font and colours.
void PosStaffPasscode::_restyle() {
  const AppTheme theme = ThemeScope::current();
  const QColor primary = AppTheme::color(theme.primaryColor);
  const QColor dark = AppTheme::color(theme.primaryColorDark);
  _context->setFont(KitStyle::font(theme, std::max(12, spi(24))));
  _wrong->setFont(KitStyle::font(theme, std::max(12, spi(24))));
  _field->setFont(KitStyle::boldFont(theme, std::max(18, spi(44))));
  if (auto* enter = findChild<QPushButton*>("PosPasscodeEnterButton")) {
    enter->setFont(KitStyle::boldFont(theme, std::max(14, spi(30))));
    KitStyle::applyFace(enter, {.background = primary,
                                .text = KitStyle::ink(theme, KitStyle::Ink::onPrimary),
                                .radius = std::max(8, ri(45)),
                                .pressed = dark});
  }
}

PosStaffPasscode::~PosStaffPasscode() {
  // At shutdown the application object may already be gone, and then there is nothing to remove
  // the filter from.
  if (qApp) qApp->removeEventFilter(this);
}

QSize PosStaffPasscode::sizeHint() const { return {dialogWidth(), DialogCard::sizeHint().height()}; }

// Sets everything that depends on the step or the language, so it can be run again at any time: at
// construction, on a language change and when _onEnter() turns to the supervisor step.
void PosStaffPasscode::_setSupervisor() {
  // The supervisor step has the title on a primary band; the first step on the card itself.
  setTitleLook(_supervisor ? TitleLook::band : TitleLook::plain);
  setTitle(i18n(_supervisor ? "supervisorPin" : "passcode"));
  _context->setText(i18n("supervisorContext"));
  _context->setVisible(_supervisor);
  _wrong->setText(i18n("wrongPasscode"));
  if (auto* enter = findChild<QPushButton*>("PosPasscodeEnterButton")) enter->setText(i18n("enter"));
  _restyle();
  // Showing the context line changes the height. A dialog already on screen resizes itself and
  // posts a layout request, so the parent places it anew in a later turn of the event loop.
  if (isVisible()) {
    adjustSize();
    if (parentWidget()) QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::LayoutRequest));
  }
}

void PosStaffPasscode::pressKey(const QString& label) {
  QString text = _field->text();
  if (label == "backspace") {
    if (!text.isEmpty()) text.chop(1);
  } else if (label == "clear") {
    text.clear();
  } else {
    text += label;
  }
  _field->setText(text);
  _field->deselect();
}

void PosStaffPasscode::submit() {
  QPointer<PosStaffPasscode> self(this);
  // The passcode is read when the delayed call runs, not at the press, so a digit typed in between
  // still counts. The dialog may be deleted during the delay, hence the guarded pointer.
  Debouncer::debounce(kSubmitTag, kSubmitDebounceMs, this, [self] {
    if (self) spawn(self->_onEnter(), self.data());
  });
}

bool PosStaffPasscode::eventFilter(QObject* watched, QEvent* event) {
  // Key-down only, and only as a widget receives it: a key from the window system reaches the
  // window first and then the focus widget, the same press twice.
  if (event->type() == QEvent::KeyPress && !_closed && watched && watched->isWidgetType()) {
    auto* key = static_cast<QKeyEvent*>(event);
    // A key event that is not accepted goes on to the parents of the widget it was offered to,
    // and reaches the filter again each time; it counts once.
    auto* receiver = static_cast<QWidget*>(watched);
    // Example: the focus widget leaves a key unaccepted and Qt offers the same event to its
    // parent, an ancestor of the last receiver, so it isn't counted again. The address alone would
    // not do, as a later press can reuse it; that press starts at the focus widget, which is no
    // ancestor of the last receiver, and counts.
    const bool propagated = event == _lastKeyEvent && receiver && _lastKeyReceiver &&
                            receiver != _lastKeyReceiver && receiver->isAncestorOf(_lastKeyReceiver);
    _lastKeyEvent = event;
    // Updated for repeats too, so that each step up is compared with the widget just before it.
    _lastKeyReceiver = receiver;
    if (!propagated) _onKey(key);
  }
  return DialogCard::eventFilter(watched, event);  // never consumes
}

void PosStaffPasscode::_onKey(QKeyEvent* event) {
  // A key held down counts once: holding Backspace removes one character, not the whole entry.
  if (event->isAutoRepeat()) return;
  // Only the dialog on top of its navigator listens.
  if (Route* route = Navigator::routeOf(this); route && !route->isCurrent()) return;
  if (event->key() == Qt::Key_Backspace) {
    pressKey("backspace");
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    submit();
    return;
  }
  const QString text = event->text();
  // Shift and other modifiers bring no text, and Escape or Tab bring a control character, so they
  // add nothing. Letters do pass, though the pad has only digits.
  if (!text.isEmpty() && text.at(0).isPrint()) {
    _field->setText(_field->text() + text);
    _field->deselect();
  }
}

// The first call wins and later ones do nothing. The outcome has to be written before
// closeDialog(), because open() reads it once the dialog has closed. Cancelling the tag drops a
// submit that is still waiting.
void PosStaffPasscode::_close(std::optional<Staff> staff, Outcome::Alert alert) {
  if (_closed) return;
  _closed = true;
  _outcome->staff = std::move(staff);
  _outcome->alert = alert;
  Debouncer::cancel(kSubmitTag);
  // `staff` has been moved from by now, so the result flag is taken from the outcome.
  if (!closeDialog(this, _outcome->staff.has_value())) hide();
}

// Tests one entry. It may wait on the staff service twice, and the dialog can be deleted during
// either wait, so `self` is checked after each before a member is touched.
QCoro::Task<> PosStaffPasscode::_onEnter() {
  if (_closed) co_return;
  QPointer<PosStaffPasscode> self(this);
  const std::optional<Staff> staff = _findStaff(_field->text());
  if (!staff) {
    _field->clear();
    _wrong->setVisible(true);
    co_return;
  }
  const QList<StaffPermission> permissions = _options.permissions;
  // The shift is asked about only when rights are listed; a payment type alone doesn't lead here.
  // An unset isNeedClockIn counts as no.
  if (!permissions.isEmpty() && staff->isNeedClockIn.value_or(false)) {
    const qint64 id = staff->id.value_or(0);
    const bool onShift = co_await StaffService::isStaffClockedIn(id);
    if (!self) co_return;
    if (!onShift) {
      _close(std::nullopt, Outcome::Alert::noShiftInProgress);
      co_return;
    }
  }
  std::shared_ptr<StaffService> service = _staffService();
  const std::optional<Staff> signedIn = service->state();
  if (!signedIn) {
    if (permissions.isEmpty() && !_options.paymentTypeId) {
      // Only who is at the terminal is asked: nobody is signed in by it.
      _close(staff);
      co_return;
    }
    // Signing in comes before the rights test, so this staff member stays signed in even when the
    // test fails.
    co_await service->setStaff(staff);
    if (!self) co_return;
    if (checkPermissionsByStaff(staff, permissions, _options.paymentTypeId)) {
      _close(staff);
      co_return;
    }
    // The dialog stays open for a second passcode. The next run finds somebody signed in and skips
    // this branch, so the supervisor is tested below without being signed in.
    _field->clear();
    _supervisor = true;
    _setSupervisor();
    co_return;
  }
  // With somebody already signed in, a known passcode without the rights ends the dialog; only an
  // unknown one can be tried again.
  if (!checkPermissionsByStaff(staff, permissions, _options.paymentTypeId)) {
    _close(std::nullopt, Outcome::Alert::noPermission);
    co_return;
  }
  if (_supervisor) LogService::info(supervisorLogLine(*staff, signedIn, permissions));
  _close(staff);
}

QCoro::Task<std::optional<Staff>> PosStaffPasscode::open(Navigator* navigator, Options options, bool barrierDismissible) {
  QPointer<Navigator> nav(navigator ? navigator : dialogNavigatorKey().currentNavigator());
  bool supervisor = false;
  // A signed-in staff member who qualifies is returned at once, and one who doesn't starts the
  // dialog in supervisor mode. With nobody signed in it starts at the first step. These answers
  // come before the navigator is needed.
  if (options.checkCurrentStaff) {
    const std::optional<Staff> current = _staffService()->state();
    if (current && checkPermissionsByStaff(current, options.permissions, options.paymentTypeId)) co_return current;
    if (current) supervisor = true;
    if (options.skipPopup) co_return std::nullopt;
  }
  if (!nav) co_return std::nullopt;
  // Shared because the dialog may be deleted before the result is read. If it goes away without
  // _close(), the outcome keeps its defaults: no staff and no alert.
  auto outcome = std::make_shared<Outcome>();
  // The name is taken here because `options` is moved into the dialog on the next line.
  const QString name = options.key.isEmpty() ? QStringLiteral("PosStaffPasscode") : options.key;
  auto* dialog = new PosStaffPasscode(std::move(options), supervisor, outcome);
  DialogOptions dialogOptions = DialogOptions{}.dismissible(barrierDismissible).named(name);
  co_await nav->showDialog(dialog, std::move(dialogOptions));
  if (!nav) co_return std::nullopt;
  if (outcome->alert == Outcome::Alert::noShiftInProgress) {
    // The passcode dialog has left the navigator, so the alert goes over whatever is on top now,
    // or over the navigator itself when it has no route.
    co_await FailedAlert::show(nav->top() ? nav->top()->widget() : nav.data(), i18n("noShiftInProgress"));
  } else if (outcome->alert == Outcome::Alert::noPermission) {
    co_await InfoAlert::show(nav->top() ? nav->top()->widget() : nav.data(), i18n("noPermission"));
  }
  std::optional<Staff> result = outcome->staff;
  co_return result;
}

QCoro::Task<bool> PosStaffPasscode::checkPermission(QWidget* context, QList<StaffPermission> permissions,
                                                    bool checkCurrentStaff) {
  Options options{.permissions = std::move(permissions), .checkCurrentStaff = checkCurrentStaff};
  const std::optional<Staff> staff = co_await open(context ? Navigator::rootOf(context) : nullptr, std::move(options));
  co_return staff.has_value();
}

QCoro::Task<> PosStaffPasscode::checkPermissionWithCallback(QWidget* context, QList<StaffPermission> permissions,
                                                            std::function<void()> callback) {
  Options options{.permissions = std::move(permissions), .checkCurrentStaff = true};
  const std::optional<Staff> staff = co_await open(context ? Navigator::rootOf(context) : nullptr, std::move(options));
  // Queued, so the callback runs from the event loop and not inside this coroutine. It is tied to
  // the application object, not to `context`, so whatever it captures must still be alive then.
  if (staff && callback) QMetaObject::invokeMethod(qApp, std::move(callback), Qt::QueuedConnection);
}

}  // namespace landscape
