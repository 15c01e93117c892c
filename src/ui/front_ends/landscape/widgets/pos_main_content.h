#pragma once

#include <QColor>
#include <QFrame>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/app_theme.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/front_ends/landscape/widgets/more_settings/more_settings_view.h"
#include "ui/front_ends/landscape/widgets/notification/notification_centre.h"
#include "utils/async/providers.h"

namespace landscape {

class LandscapePOSAppBar;


// The frame of every landscape page: an 8-pixel margin, the app bar on top, and the content
// area with, from the bottom up, the invisible keyboard-hiding button, the page's body, the
// more-settings panel while the app-wide flag is on, and the notification centre while the
// badge has opened it. Each rebuild of the frame (the flag changing) closes the centre.
class PosMainContent : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QWidget* body = nullptr;
    std::optional<bool> showBackButton;      // none counts as true
    std::optional<bool> resizeForKeyboard;   // none counts as false
    std::optional<bool> showCustomerButton;  // none counts as false
    QMargins padding;
    QColor backgroundColor;  // invalid: the page colour
    std::optional<KitStyle::Ink> backgroundInk;  // a fill of the theme, wins over `backgroundColor`
    QString key;
  };
  explicit PosMainContent(Options options, QWidget* parent = nullptr);

  LandscapePOSAppBar* appBar() const { return _appBar; }
  QWidget* body() const { return _options.body; }
  bool isNotificationOpen() const { return _notificationOpen; }
  bool isMoreSettingsShown() const { return _more != nullptr; }
  const Options& options() const { return _options; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The page colour behind everything, painted here: a style sheet on the frame would put
  // every widget of the page under the style-sheet style, which costs each of them a polish
  // whenever it is made or moved and makes a page of 100 order lines open many times slower.
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _rebuild();
  void _restyle();
  QColor _background;
  void _place();
  void _setNotification(bool open);

  Options _options;
  LandscapePOSAppBar* _appBar = nullptr;
  QWidget* _content = nullptr;
  QWidget* _hideKeyboard = nullptr;
  QPointer<MoreSettingsView> _more;
  QPointer<NotificationContainer> _notification;
  bool _notificationOpen = false;
};

}  // namespace landscape
