// The tablet's one loading of an item picture, against the fake store server serving a PNG: the
// picture arrives for a whole address (a backslashed one too), and nothing arrives for an address
// that is not one, for a failed fetch, or for an owner gone before the answer.
#include "ui/front_ends/tablet/widgets/item_picture/item_picture.h"

#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QBuffer>
#include <QUuid>

namespace {

class ItemPictureTest : public TabletTest {
 protected:
  static QByteArray png() {
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
  }
};

TEST_F(ItemPictureTest, ThePictureArrivesForAWholeAddressOnlyAndOnlyWhileItsOwnerLives) {
  FakeReply picture{.status = 200, .body = png(), .contentType = "image/png"};
  server->reply("GET", "/img/*", picture);
  FakeReply slow = picture;
  server->reply("GET", "/slow/*", slow.after(300));
  server->reply("GET", "/missing/*", FakeReply::empty(404));
  const QString host = QStringLiteral("http://%1:5000").arg(server->host());
  const struct {
    const char* name;
    QString url;
    bool ownerLeaves;
    bool fetched;
    bool arrives;
  } rows[] = {
      {"a whole address", host + "/img/a.png", false, true, true},
      {"an address written with backslashes", QString(host + "/img/b.png").replace('/', '\\'), false, true, true},
      {"not an address", "img/c.png", false, false, false},
      {"nothing", "", false, false, false},
      {"a failed fetch", host + "/missing/d.png", false, true, false},
      {"an owner gone before the answer", host + "/slow/e.png", true, true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh address each run: the picture cache keeps what it fetched for a day.
    const QString url = row.url.isEmpty() ? row.url : row.url + "?run=" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const qsizetype before = server->requests().size();
    auto owner = std::make_unique<QObject>();
    int shown = 0;
    QSize size;
    tablet::loadItemPicture(owner.get(), url, [&](const QImage& image) {
      ++shown;
      size = image.size();
    });
    if (row.ownerLeaves) {
      ASSERT_TRUE(waitFor([&] { return server->requests().size() > before; }));
      owner.reset();
    }
    if (row.arrives) {
      ASSERT_TRUE(waitFor([&] { return shown > 0; }, 8000));
      EXPECT_EQ(size, QSize(4, 3));
    } else {
      waitFor([] { return false; }, row.fetched ? 800 : 200);
    }
    EXPECT_EQ(shown, row.arrives ? 1 : 0);
    EXPECT_EQ(server->requests().size() > before, row.fetched);
  }
}

}  // namespace
