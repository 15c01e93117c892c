#pragma once

#include <QCoro/QCoroTask>

#include <optional>

#include "models/staff/staff_permission.h"
#include "ui/front_ends/landscape/pages/help_center_page/embedded_site_page.h"

namespace landscape {

// The store's back-office dashboard ("/backOffice"). It opens only for a manager: the signed-in
// staff member when they hold the terminal-settings right, otherwise one who gives their
// passcode; without one the page goes back. Each visit makes a new view, and leaving the page
// drops the sign-ins it made, so the dashboard is never found signed in by whoever uses the
// terminal next.
class BackOfficePage : public EmbeddedSitePage {
  Q_OBJECT
 public:
  static constexpr StaffPermission kRight = StaffPermission::terminalSetting;
  // The dashboard's sign-in page of this build's flavour.
  static std::optional<QUrl> loginUrl();

  explicit BackOfficePage(QWidget* parent = nullptr);
  ~BackOfficePage() override;
  bool isApproved() const { return _approved; }

 protected:
  void aboutToLeave() override;

 private:
  QCoro::Task<> _start();
  void _forget();

  bool _approved = false;
  bool _forgotten = false;
};

}  // namespace landscape
