/*
 * Gathers the includes and small helpers the landscape root tests share, and adds a fixture for
 * the reload request a store event brings. Its SetUp prepares the stored company and key, after
 * which a test calls request() to feed in the event and get the pop-up.
 */
#pragma once

// What the landscape root tests share: the helpers over the home page and the app bar.
#include "ui/front_ends/landscape/landscape_pos.h"

#include <QRegularExpression>

#include "providers/udp_event_provider/store_event_cipher.h"
#include "providers/udp_event_provider/store_event_fixtures.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/widgets/app_bar/landscape_pos_app_bar.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/front_ends/landscape/widgets/popups/reload_pos_request_popup.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/theme_service/pos_theme_service.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/json.h"

using namespace landscape;
namespace fx = store_event_fixtures;
namespace {



inline int requestCount(FakeStoreServer& server, const QByteArray& method, const QString& path) {
  return int(server.requests(method, path).size());
}

// ---- reload request ----

class LandscapeReloadTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    // Company and key are stored after the base SetUp and before request() hands over a frame from
    // the same fixtures.
    EXPECT_TRUE(LocalStorage::setCompanyId(QStringLiteral("c1")));
    StoreEventCipher::storeKey(fx::kKey);
  }
  ReloadPosRequestPopup* request() {
    EXPECT_TRUE(UdpEventManager::handleFrame(fx::kPosReload));
    // Pending events run first so that the pop-up can appear; the result is null if none did, so
    // callers check it.
    QCoreApplication::processEvents();
    return dialogOf<ReloadPosRequestPopup>();
  }
};

}  // namespace
