/*
 * Pushes the current order, or the idle page when there is none, to two independent customer
 * screens. The second screen is updated by spawned tasks, the customer-facing window by a direct
 * relay call, and exceptions caught on either path end as a log warning.
 */
#include "services/secondary_screen_service/customer_screens.h"

#include <QLoggingCategory>
#include <exception>
#include <stdexcept>

#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "utils/async/spawn.h"

Q_LOGGING_CATEGORY(lcCustomerScreens, "pos.customer_screens")

namespace {

// Null means that the service is not available, which the caller treats as nothing to do rather
// than as an error.
std::shared_ptr<SecondaryScreenService> secondScreen() {
  try {
    return SecondaryScreenService::read();
  } catch (const std::logic_error&) {
    return nullptr;  // not declared in this program
  }
}

}  // namespace

void mirrorOrderToSecondScreen(const Order::Ptr& order) {
  try {
    if (auto screen = secondScreen()) {
      if (order) spawn(screen->showSecondaryScreenOrderPage(order), nullptr);
      else spawn(screen->showSecondaryScreenMainPage(), nullptr);
    }
  } catch (const std::exception& e) {
    qCWarning(lcCustomerScreens).noquote() << "The second screen was not updated:" << e.what();
  }
}

// The two updates are guarded separately, so a failure on the second screen does not keep the
// order from the customer-facing window.
void mirrorOrderToCustomerScreens(const Order::Ptr& order) {
  mirrorOrderToSecondScreen(order);
  try {
    if (order) CustomerFacingDisplayRelay::showOrderOnSecondDisplay(*order);
    else CustomerFacingDisplayRelay::resetSecondDisplay();
  } catch (const std::exception& e) {
    qCWarning(lcCustomerScreens).noquote() << "The customer-facing window was not updated:" << e.what();
  }
}
