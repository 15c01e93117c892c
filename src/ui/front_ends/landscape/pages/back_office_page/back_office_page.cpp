/*
 * Asks for approval first, and only then creates the web view and opens the sign-in address. Both
 * ways out, aboutToLeave and the destructor, go through _forget, whose flag lets the sign-ins be
 * dropped once per page.
 */
#include "ui/front_ends/landscape/pages/back_office_page/back_office_page.h"

#include <QPointer>

#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/navigator.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include "utils/log_categories.h"

namespace landscape {

std::optional<QUrl> BackOfficePage::loginUrl() {
  return siteUrl(FlavorUtils::getBackOfficeDashboardUrl(), QStringLiteral("/passport/login"));
}

BackOfficePage::BackOfficePage(QWidget* parent) : EmbeddedSitePage("BackOfficePage", true, parent) {
  // Queued, so that the constructor has finished before _start looks for the navigator above this
  // widget.
  QMetaObject::invokeMethod(this, [this] { spawn(_start(), this); }, Qt::QueuedConnection);
}

BackOfficePage::~BackOfficePage() { _forget(); }

void BackOfficePage::aboutToLeave() { _forget(); }

void BackOfficePage::_forget() {
  // Whatever the dashboard signed in goes when the page is left.
  if (!_controller || _forgotten) return;
  _forgotten = true;
  _controller->forgetSignIns();
}

QCoro::Task<> BackOfficePage::_start() {
  QPointer<BackOfficePage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  PosStaffPasscode::Options options;
  options.permissions = {kRight};
  options.checkCurrentStaff = true;
  options.key = QStringLiteral("BackOfficePasscode");
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(nav, std::move(options));
  // The page may be destroyed while the passcode is asked for, so no member is touched before this
  // check.
  if (!self) co_return;
  if (!staff) {
    qCInfo(lcUi) << "back office: not approved; going back";
    // Pops only while this page is on top; otherwise another page would be closed.
    if (nav && nav->topPage() && nav->topPage()->widget() == this) nav->pop();
    co_return;
  }
  _approved = true;
  _controller = EmbeddedWebView::create();
  co_await openSite(loginUrl());
}

}  // namespace landscape
