/*
 * Builds the row of travel mode buttons and the Cancel button for the route panels. A click on a
 * mode only calls the owner's callback; the row changes its look when the owner calls showMode.
 * Cancel likewise removes no widget itself but resets the shared address map state, which the
 * search pane watches to take its panel away.
 */
#include "ui/front_ends/landscape/widgets/customer_info/customer_route_modes.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

CustomerRouteModes::CustomerRouteModes(QString keyPrefix, std::function<void(const QString&)> onChosen, QWidget* parent)
    : QWidget(parent), _prefix(std::move(keyPrefix)), _onChosen(std::move(onChosen)) {
  setObjectName(_prefix + "s");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(16));
  for (const QString& mode : modes()) {
    auto* button = new QPushButton(mode, this);
    // The prefix "CustomerInfoAddressMapMode" gives "CustomerInfoAddressMapMode-driving". showMode
    // and button() recognise a button by this name, so the pattern must stay the same in all three
    // places.
    button->setObjectName(_prefix + "-" + mode);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(wi(160), hi(64));
    button->setFont(KitStyle::font(ThemeScope::current(), spi(24)));
    connect(button, &QPushButton::clicked, this, [this, mode] {
      if (_onChosen) _onChosen(mode);
    });
    row->addWidget(button);
    _buttons.append(button);
  }
}

void CustomerRouteModes::showMode(const QString& mode) {
  using KitStyle::Ink;
  // Every button is framed again on each call, so the former choice loses its fill; an unknown
  // mode leaves none chosen.
  for (QPushButton* button : _buttons) {
    const bool chosen = button->objectName() == _prefix + "-" + mode;
    button->setProperty("chosen", chosen);
    if (chosen) KitStyle::frame(button, {.fill = Ink::primary, .radius = ri(8), .text = Ink::onPrimary});
    else KitStyle::frame(button, {.fill = Ink::cardFill, .border = Ink::primaryDark, .radius = ri(8), .text = Ink::primaryDark});
  }
}

QPushButton* CustomerRouteModes::button(const QString& mode) const {
  for (QPushButton* b : _buttons)
    if (b->objectName() == _prefix + "-" + mode) return b;
  return nullptr;
}

QPushButton* customerRouteCancel(QWidget* parent, const QString& key) {
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), parent);
  cancel->setObjectName(key);
  cancel->setFocusPolicy(Qt::NoFocus);
  cancel->setCursor(Qt::PointingHandCursor);
  cancel->setMinimumSize(wi(300), hi(70));
  cancel->setFont(KitStyle::font(ThemeScope::current(), spi(26), QFont::DemiBold));
  KitStyle::frame(cancel, {.fill = KitStyle::Ink::strongText, .radius = ri(8), .text = KitStyle::Ink::onPrimary});
  QObject::connect(cancel, &QPushButton::clicked, cancel, [] {
    AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap)->resetCustomerAddressMap();
  });
  return cancel;
}

}  // namespace landscape
