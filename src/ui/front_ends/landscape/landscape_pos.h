#pragma once

#include <QPointer>
#include <QWidget>

#include "providers/udp_event_provider/udp_event_manager.h"
#include "ui/shared_pages/front_end_root.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"

namespace landscape {

// The one view that a page wants over the whole landscape screen ("overlayProvider"): while it
// holds one, the screen is dimmed (black, 180 of 255), the view centred and every tap taken.
class OverlayWidget : public QWidget {
  Q_OBJECT
 public:
  explicit OverlayWidget(QWidget* parent = nullptr);
  QWidget* view() const { return _view; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _follow();
  void _place();
  QPointer<QWidget> _view;
  ProviderWatch _watch;
};

// The root of the landscape POS ("posMode" "pos"): the route table on the program's dialog
// navigator, started on the home page; pages laid out on a 2048 × 1536 design canvas; the POS
// theme; the overlay layer; the auto-logout timer, re-armed by every pointer going down or
// moving while pressed; and the reload pop-up on the store server's "POS_RELOAD" events.
class LandscapePOS : public FrontEndRoot {
  Q_OBJECT
 public:
  explicit LandscapePOS(QWidget* parent = nullptr);
  ~LandscapePOS() override;

  // Restarts the auto-logout timer from the store's "autoLogout" seconds (none or 0: no timer).
  void resetAutoLogoutTimer();
  bool isAutoLogoutArmed() const { return _autoLogout.isActive(); }
  OverlayWidget* overlay() const { return _overlay; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _onAutoLogout();
  void _onReloadRequest();
  void _applyTheme();

  TimerHandle _autoLogout;
  // A reload request put off while a card sale runs, asked again after kReloadRetryMs.
  TimerHandle _reloadLater;
  static constexpr qint64 kReloadRetryMs = 1000;
  EventHandlerToken _reloadToken;
  OverlayWidget* _overlay = nullptr;
  ProviderWatch _themeWatch;
};

}  // namespace landscape
