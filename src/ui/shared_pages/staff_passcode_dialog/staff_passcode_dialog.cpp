/*
 * Asks for a staff passcode in a dialog or bottom sheet and returns the typed text, or nothing.
 * install() connects this to the staff service, whose requests then reach ask() with a navigator
 * chosen for them; ask() waits until the dialog closes.
 */
#include "ui/shared_pages/staff_passcode_dialog/staff_passcode_dialog.h"

#include <QPointer>
#include <QVBoxLayout>

#include "ui/shared_widgets/passcode_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"

StaffPasscodeDialog::StaffPasscodeDialog(QWidget* parent)
    : DialogCard({.key = QStringLiteral("staffPasscodeDialog"), .titleLook = TitleLook::none, .radius = int(r(8)),
                  .width = static_cast<int>(w(800))},
                 parent) {
  // A square screen counts as portrait. In landscape no height is fixed here.
  const bool portrait = ScreenUtil::screenWidth() <= ScreenUtil::screenHeight();
  if (portrait) setFixedHeight(static_cast<int>(h(1300)));
  _pad = new PasscodeWidget(true, this);
  body()->addWidget(_pad);
}

QCoro::Task<std::optional<QString>> StaffPasscodeDialog::ask(Navigator* navigator,
                                                             StaffService::PasscodeRequest request) {
  if (!navigator) co_return std::nullopt;
  // The navigator can be destroyed while this coroutine waits; the guard then turns null and the
  // result is dropped.
  QPointer<Navigator> guard(navigator);
  // Tested before the mode, so a payment on "handpos" also gets the framed sheet.
  const bool payment = request.kind == StaffService::PasscodeRequest::Kind::payment;
  QVariant result;
  if (payment) {
    result = co_await navigator->showBottomSheet(new StaffPasscodeDialog(),
                                                 DialogOptions{}.named(paymentRouteName));
  } else if (request.posMode == QStringLiteral("handpos")) {
    result = co_await navigator->showDialog(new PasscodeWidget(true), DialogOptions{}.named(permissionRouteName));
  } else {
    result = co_await navigator->showDialog(new StaffPasscodeDialog(), DialogOptions{}.named(permissionRouteName));
  }
  // An invalid result means no passcode was given; a valid but empty text would still be returned
  // as an empty string.
  if (!guard || !result.isValid()) co_return std::nullopt;
  co_return result.toString();
}

void StaffPasscodeDialog::install() {
  // The hand-held sign-in pad signs in through the staff service.
  PasscodeWidget::setLoginStaff([](QString passcode) -> QCoro::Task<bool> {
    co_return co_await StaffService::read()->loginStaff(std::move(passcode));
  });
  StaffService::setPasscodePrompt([](StaffService::PasscodeRequest request) -> QCoro::Task<std::optional<QString>> {
    Navigator* navigator = nullptr;
    // A context that is null or not a widget fails the cast, and the dialog navigator steps in. If
    // that is null too, ask() answers with none.
    if (auto* widget = qobject_cast<QWidget*>(request.context.data())) navigator = Navigator::of(widget);
    if (!navigator) navigator = dialogNavigatorKey().currentNavigator();
    co_return co_await ask(navigator, std::move(request));
  });
}
