// The packer ticket's bytes for a busy order (support/fixtures/busy_packer_order.h), kept as a
// digest: a change made to speed up the change check, the layout or the ESC/POS writer must
// leave every byte the printer gets as it was.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <optional>

#include "print_util/builder/esc_receipt_builder.h"
#include "support/fixtures/busy_packer_order.h"

namespace {

class PackerTicketBytesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreDataCache::instance().clear();
    setup.emplace();
    order = Order::fromJson(busy_packer::orderJson());
  }
  void TearDown() override { StoreDataCache::instance().clear(); }

  // The change check, the layout and the build, as the network entry does them.
  QByteArray ticket(const PackerReceipt& withLayout) const {
    KitchenTicketText::LineOrderTypes types(*order, QStringLiteral("bytes"));
    const QList<OrderDetail::Ptr> sending = order->detailList();
    const PackerChanges changes = PackerReceiptBuilder::getChanges(setup->printer, *order, sending, setup->history, types);
    EscReceiptBuilder builder;
    PackerReceiptBuilder::getPackerReceiptImage(builder, setup->printer, withLayout, *order, changes, setup->history,
                                                setup->store, types);
    return builder.build().bytes;
  }

  std::optional<busy_packer::Setup> setup;
  Order::Ptr order;
};

}  // namespace

TEST_F(PackerTicketBytesTest, TheTicketOfABusyOrderKeepsItsBytes) {
  const PackerReceipt& layout = setup->layout;
  PackerReceipt separate = layout;
  separate.separateModification = true;
  separate.showModGroupName = true;
  const struct {
    const char* name;
    PackerReceipt layout;
    bool voidOrder;
    qsizetype size;
    const char* sha256;
  } rows[] = {
      {"modifiers in one row", layout, false, 55449, "34b1e41494061a8458fd7c1303f7d6896f7236812489d4634fa4cdcea61aae8a"},
      {"modifiers on their own rows, with group names", separate, false, 71244,
       "ca074dd274fa8a879b76569ef406b03ab0d254d2e238f1381764b17defda8366"},
      {"a void order (struck through)", layout, true, 55515, "3de23b107ca31134e86ebcc38adfc29420f4a45ba7d46c2a9b11856bb22d8d2b"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    order->orderStatus = row.voidOrder ? QStringLiteral("void") : QStringLiteral("open");
    const QByteArray bytes = ticket(row.layout);
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(bytes.size(), row.size);
    EXPECT_EQ(digest.toStdString(), std::string(row.sha256));
    EXPECT_EQ(ticket(row.layout), bytes) << "the same ticket twice";
  }
}
