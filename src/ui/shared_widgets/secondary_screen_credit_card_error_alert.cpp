#include "ui/shared_widgets/secondary_screen_credit_card_error_alert.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/asset_paths.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"
#include "utils/log_categories.h"

SecondaryScreenCreditCardErrorAlert::SecondaryScreenCreditCardErrorAlert(const AppTheme& theme, const QString& message,
                                                                         QWidget* parent)
    : DialogCard({.key = "SecondaryScreenCreditCardErrorAlert",
                  .titleLook = DialogCard::TitleLook::none,
                  .radius = 12,
                  .width = std::max(wi(kWidth), 200),
                  .padding = QMargins(wi(32), hi(32), wi(32), hi(32)),
                  .spacing = hi(24)},
                 parent) {
  auto* picture = new QLabel(this);
  picture->setObjectName("SecondaryScreenCreditCardErrorAlertPicture");
  picture->setAlignment(Qt::AlignCenter);
  const int side = std::max(hi(kPictureSize), 24);
  QPixmap image(AssetPaths::path(kPicture));
  if (image.isNull()) qCWarning(lcUi) << "card alert: the warning picture is missing";
  else {
    QPixmap scaled = image.scaled(QSize(side, side) * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatioF());
    picture->setPixmap(scaled);
  }
  body()->addWidget(picture, 0, Qt::AlignHCenter);
  _text = new QLabel(i18n(message), this);
  _text->setObjectName("SecondaryScreenCreditCardErrorAlertText");
  _text->setAlignment(Qt::AlignCenter);
  _text->setWordWrap(true);
  _text->setFont(KitStyle::font(theme, spi(kFontSize)));
  KitStyle::inkText(_text, AppTheme::color(theme.textColor));
  body()->addWidget(_text);
}

QString SecondaryScreenCreditCardErrorAlert::text() const { return _text->text(); }

QCoro::Task<> SecondaryScreenCreditCardErrorAlert::show(QWidget* context, AppTheme theme, QString message) {
  Navigator* nav = context ? Navigator::rootOf(context) : nullptr;
  if (!nav) {
    qCWarning(lcUi) << "card alert: no navigator to show it on";
    co_return;
  }
  auto* alert = new SecondaryScreenCreditCardErrorAlert(theme, message);
  QPointer<SecondaryScreenCreditCardErrorAlert> shown(alert);
  QPointer<Navigator> guard(nav);
  // The timer belongs to the alert: an alert closed some other way takes it along.
  Clock::instance().singleShot(kShownMs, alert, [shown, guard] {
    if (!shown || !guard) return;
    if (Route* route = Navigator::routeOf(shown)) guard->removeRoute(route);
  });
  co_await nav->showDialog(alert, DialogOptions().dismissible(false).named(kDialogName));
}
