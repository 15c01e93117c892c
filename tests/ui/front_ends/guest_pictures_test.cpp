// The guest screens' design pictures are shipped and read: the kiosk's card terminal, cash-complete
// slip, table-number stand and QR help picture, and the QR page's moving picture with every frame
// whole; the tablet's membership picture and the branded home's mark (the tablet's tracking-number
// stand is the kiosk's table-number one). All are drawn by scripts/make_guest_pictures.py.
#include <QImage>
#include <QMovie>
#include <gtest/gtest.h>

#include "platform/asset_paths.h"
#include "ui/front_ends/kiosk/pages/credit_card_page/kiosk_credit_card_page.h"
#include "ui/front_ends/kiosk/pages/order_complete_page/kiosk_order_complete_page.h"
#include "ui/front_ends/kiosk/pages/qr_code_payment_page/kiosk_qr_code_payment_page.h"
#include "ui/front_ends/kiosk/pages/table_number_page/kiosk_table_number_page.h"
#include "ui/front_ends/tablet/pages/membership_page/tablet_membership_page.h"
#include "ui/front_ends/tablet/pages/tracking_number_page/tablet_tracking_number_page.h"
#include "ui/front_ends/tablet/sorvel_pages/home_page/vq_home_page.h"
#include "ui/shared_pages/guest/tracker_number.h"

namespace {

TEST(GuestPicturesTest, EveryDesignPictureIsShippedAndReads) {
  const struct {
    const char* page;
    QString file;
    QSize size;
  } rows[] = {{"card", kiosk::KioskCreditCardPage::kPicture, {570, 570}},
              {"cash complete", kiosk::KioskCashOrderCompletePage::kSlipPicture, {624, 524}},
              {"table and tracking number", guest::TrackerNumber::kPicture, {300, 300}},
              {"QR help", kiosk::KioskQRCodePaymentPage::kHelpPicture, {720, 720}},
              {"tablet membership", tablet::TabletOrderMembershipPage::kPicture, {580, 580}},
              {"branded home mark", tablet::VQTabletOrderHomePage::kMarkPicture, {96, 96}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.page);
    const QImage picture(AssetPaths::path(row.file));
    ASSERT_FALSE(picture.isNull()) << row.file.toStdString();
    EXPECT_EQ(picture.size(), row.size);
    EXPECT_TRUE(picture.hasAlphaChannel());
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "a transparent ground";
  }

  QMovie movie(AssetPaths::path(kiosk::KioskQRCodePaymentPage::kAnimation));
  ASSERT_TRUE(movie.isValid());
  ASSERT_GE(movie.frameCount(), 2) << "it moves";
  for (int frame = 0; frame < movie.frameCount(); ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_TRUE(movie.jumpToFrame(frame));
    const QImage image = movie.currentImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(400, 600));
    // The phone's screen in the middle of every frame, the ground around it transparent.
    EXPECT_EQ(image.pixelColor(200, 90), QColor(0xB3, 0xE5, 0xFC));
    EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0);
  }
}

}  // namespace
