// Fetching and applying the store payload against the fake store server.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSemaphore>
#include <QThreadPool>

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "models/printer/printer.h"
#include "models/store_data/applied_store_data.h"
#include "models/store/data/data.h"
#include "models/store/data/demo_store.h"
#include "platform/analytics_sink.h"
#include "print_util/canvas/print_utils.h"
#include "receipt_generator/model/receipt_templates.h"
#include "services/http/http_test_base.h"
#include "services/http/http_client.h"
#include "services/store/data/data_service.h"
#include "support/source_dir.h"
#include "platform/asset_paths.h"
#include "utils/async/providers.h"
#include "utils/json.h"

namespace {

// Every warning line of the store-data service while it lives.
class DataLines {
 public:
  // Qt keeps one message handler for the whole process, so the one in place is stored and put back
  // by the destructor. Until then messages are collected here and not passed on to it.
  DataLines() { _previous = qInstallMessageHandler(&DataLines::_handle); }
  ~DataLines() {
    qInstallMessageHandler(_previous);
    // The list is static and outlives the object, so it is emptied for the next instance to start
    // from nothing.
    _lines().clear();
  }
  QString all() const { return _lines().join('\n'); }

 private:
  // Static because the handler is a plain function pointer and has no object to write to. Two
  // instances alive together would therefore share one list.
  static QStringList& _lines() {
    static QStringList lines;
    return lines;
  }
  // Neither the type nor the category is looked at, so messages from other parts of the process
  // land here too. The tests search the joined text for a phrase and do not count lines.
  static void _handle(QtMsgType, const QMessageLogContext&, const QString& message) { _lines().append(message); }
  QtMessageHandler _previous = nullptr;
};

// Takes the menu payload from disk and replaces the lists whose filing rules the tests check. The
// passcodes and printer names set here are also the strings that the log test expects never to see
// in a log line.
Json fixture() {
  QFile file(sourcePath("/tests/services/store/data/menu_payload.json"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  Json data = Json::parse(file.readAll().toStdString());
  // The stored branch "b1" stands second, so an apply that simply took the first branch would
  // store "Other" and fail the tests.
  data["branches"] = Json::array({{{"id", "b0"}, {"companyID", "c1"}, {"name", "Other"}},
                                  {{"id", "b1"}, {"companyID", "c1"}, {"name", "Main"}}});
  Json type = {{"id", 5}, {"name", "Manager"}, {"takeOrder", true}};
  data["staffTypes"] = Json::array({type, {{"name", "No id"}}});
  // Three staff records, one without an id: the payload in use still holds 3, while the map by id
  // ends up with the keys 1 and 2.
  data["staffs"] = Json::array({{{"id", 1}, {"nickName", "Ann"}, {"posPin", "1111"}},
                                {{"nickName", "Nobody"}, {"posPin", "2222"}},
                                {{"id", 2}, {"nickName", "Bo"}, {"posPin", "3333"}}});
  // "p1" comes twice with different names, which shows whether the earlier or the later record
  // survives in the map by id.
  data["printers"] = Json::array({{{"id", "p1"}, {"name", "Kitchen"}}, {{"id", "p2"}, {"name", "Bar"}},
                                  {{"id", "p1"}, {"name", "Kitchen 2"}}});
  data["salesReceipt"] = Json::array({{{"id", "s1"}}});
  data["tipsSetting"] = {{"tip1Perc", 15.0}};
  return data;
}

class DataServiceApplyTest : public HttpTestBase {
 protected:
  // Starts from an empty store and then stores branch "b1" of company "c1", the two ids that the
  // fetch sends as its query. The hooks stand in for device registration and for the question
  // which window is running.
  void SetUp() override {
    HttpTestBase::SetUp();
    reset();
    EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = "b1", .companyID = "c1", .name = "Main"}));
    EXPECT_TRUE(LocalStorage::setBranchId("b1"));
    // Both hooks capture this fixture and read its members at the time of the call, so a test can
    // flip mainWindow between two fetches. TearDown replaces the hooks because they must not
    // outlive the object.
    DataService::setHooks({.registerDevice = [this]() -> QCoro::Task<bool> {
                             ++registrations;
                             co_return true;
                           },
                           .isMainWindow = [this] { return mainWindow; }});
    DataService::defineProvider();
    AnalyticsSink::install(&analytics);
  }
  void TearDown() override {
    // The sink is a member of this fixture, so its pointer is withdrawn before the object is
    // destroyed.
    AnalyticsSink::install(nullptr);
    reset();
    DataService::setHooks({});
    HttpTestBase::TearDown();
  }
  // The service, the caches, the receipt templates and the applied data are all process-wide, so
  // each has to be emptied or one test would see the store of another. The provider has to be
  // defined again afterwards, as SetUp does.
  static void reset() {
    Providers::reset();
    DataService::resetForTesting();
    StoreDataCache::instance().clear();
    ReceiptTemplates::clear();
    AppliedStoreData::apply(nullptr);
  }

  // One scripted reply can answer several fetches: the registration test serves once and fetches
  // three times. A test that changes the payload clears the scripts first.
  void serve(const Json& data) { server->reply("GET", "/api/data", FakeReply::json(data)); }

  // Everything a store leaves behind, to see that a failed apply changed nothing.
  struct Snapshot {
    // Payloads are compared by address, not by content. A failed apply that swapped in an equal
    // but newly built payload would still count as a change.
    const Data* state;
    const Data* storeData;
    qsizetype menus;
    QList<qint64> staff;
    QList<QString> printers;
    qsizetype salesReceipts;
    const AppliedStoreData* applied;
    std::optional<QString> branchName;
    // The defaulted comparison goes through each member, so a field added to the struct is
    // compared without further code.
    bool operator==(const Snapshot&) const = default;
  };
  // Reads every place an apply writes to that the tests care about: the service state, the caches,
  // the receipt templates, the applied data and the stored branch. A missing branch and a branch
  // without a name both give nullopt.
  Snapshot snapshot() const {
    return Snapshot{DataService::read()->state().get(),
                    DataService::storeData().get(),
                    StoreDataCache::instance().menus().size(),
                    StoreDataCache::instance().staffMapper().keys(),
                    StoreDataCache::instance().printers().keys(),
                    ReceiptTemplates::current()->salesReceipt.size(),
                    AppliedStoreData::current().get(),
                    LocalStorage::branch() ? LocalStorage::branch()->name : std::nullopt};
  }

  int registrations = 0;
  bool mainWindow = true;
  RecordingAnalyticsSink analytics;
};

// Follows one fetch from the query to each place that is filled from the answer, then pushes an
// item change on top. The change signal is counted throughout: 1 after the fetch, 2 after the
// push.
TEST_F(DataServiceApplyTest, AFetchedPayloadBecomesTheStoreEverywhere) {
  serve(fixture());
  const auto service = DataService::read();
  int changes = 0;
  QObject::connect(service.get(), &StateHolder::changed, [&] { ++changes; });

  ASSERT_TRUE(run(service->getDataFromPos()));
  const FakeRequest sent = only("GET", "/api/data");
  EXPECT_EQ(sent.query("company_id"), "c1");
  EXPECT_EQ(sent.query("branch_id"), "b1");

  ASSERT_TRUE(service->state());
  // Both are shared pointers, so this asks for the very same object and not for equal content.
  EXPECT_EQ(service->state(), DataService::storeData()) << "the whole payload, not its catalogue";
  EXPECT_EQ(DataService::storeData()->staffs.size(), 3);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(LocalStorage::branch()->name, "Main") << "the payload's branch with the stored id";
  EXPECT_EQ(StoreDataCache::instance().menus().size(), 2);
  // Records without an id are not filed; a later printer with the same id wins.
  EXPECT_EQ(StoreDataCache::instance().staffMapper().keys(), (QList<qint64>{1, 2}));
  EXPECT_EQ(StoreDataCache::instance().staffTypeMapper().keys(), (QList<qint64>{5}));
  EXPECT_EQ(StoreDataCache::instance().printers().keys(), (QList<QString>{"p1", "p2"}));
  EXPECT_EQ(LocalStorage::getPrinter("p1")->name, "Kitchen 2");
  // Inactive and duplicate categories are not linked.
  for (const auto& placed : StoreDataCache::instance().menus().first()->menuCategories) {
    SCOPED_TRACE(placed->menuCategoryID.value_or(-1));
    // A category that was not linked may be a null pointer or a blank record without an id. Both
    // become nullopt here, so the checks below need not tell them apart.
    const std::optional<qint64> linked = placed->menuCategory ? placed->menuCategory->id : std::nullopt;
    if (placed->menuCategoryID == 10) {
      EXPECT_EQ(linked, 10);
    } else if (placed->menuCategoryID == 11 || placed->menuCategoryID == 12) {
      EXPECT_FALSE(linked);
    }
  }
  EXPECT_EQ(ReceiptTemplates::current()->salesReceipt.size(), 1);
  ASSERT_TRUE(AppliedStoreData::current());
  EXPECT_EQ(AppliedStoreData::current()->tipsSetting->tip1Perc, 15.0);
  EXPECT_EQ(registrations, 1);

  // A pushed item change now finds the payload in use.
  const auto item = MenuItem::fromJson(Json::parse(
      R"({"id": 100, "menuBookItem": [{"menuId": 1, "menuItemId": 100, "menuCategoryId": 10, "defaultPrice": 20.0}]})"));
  // Item 100 is in the payload and placed in menu 1 under category 10, so the push is accepted and
  // its price of 20.0 replaces the old one in the menu book.
  EXPECT_TRUE(service->replaceMenuBookItem(item, 1));
  EXPECT_EQ(LocalStorage::getMenuBookItem(1, 100)->defaultPrice, 20.0);
  EXPECT_EQ(changes, 2);
}

// The hand-held receipts keep the downloaded logo only until store data is applied again:
// a store that changed its logo prints the new one.
TEST_F(DataServiceApplyTest, EveryApplyForgetsTheHandHeldReceiptLogo) {
  QImage logo(40, 10, QImage::Format_RGB32);
  logo.fill(Qt::black);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  logo.save(&buffer, "PNG");
  const auto service = DataService::read();
  // One row for each way a payload can be put in use: given directly, fetched from the server, or
  // applied synchronously. A new way needs a row here.
  const struct {
    const char* name;
    std::function<void()> apply;
  } ways[] = {
      {"applyFetchedData", [&] { run(service->applyFetchedData(Data::fromJson(fixture()))); }},
      {"getDataFromPos", [&] {
         server->clearScripts();
         serve(fixture());
         // A failed ASSERT in a lambda returns from the lambda only, so the logo check after the
         // call still runs.
         ASSERT_TRUE(run(service->getDataFromPos()));
       }},
      {"applyNow", [&] { DataService::applyNow(Data::fromJson(fixture()), std::nullopt); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    // The logo is put back before each way, since the one before has dropped it. Without this and
    // the check that follows, the later rows would pass without proving anything.
    ASSERT_TRUE(PrintUtils::getImageFromBytes(png, 576));
    ASSERT_TRUE(PrintUtils::keptLogo());
    way.apply();
    EXPECT_FALSE(PrintUtils::keptLogo());
  }
}

// The three payloads fail at different points: no branch matches, the menu list is absent, or a
// record cannot be read. After each, the snapshot has to equal the one taken from the first, good
// payload.
TEST_F(DataServiceApplyTest, APayloadThatFailsHalfWayLeavesTheOldStoreEverywhere) {
  const auto service = DataService::read();
  run(service->applyFetchedData(Data::fromJson(fixture())));
  const Snapshot before = snapshot();
  ASSERT_NE(before.storeData, nullptr);

  Json noBranch = fixture();
  noBranch["branches"] = Json::array({{{"id", "b9"}}});
  // Staff and printers are emptied so that a partial apply would show. If they were filed before
  // the branch was found missing, the key lists in the snapshot would shrink.
  noBranch["staffs"] = Json::array();
  noBranch["printers"] = Json::array();
  Json noMenus = fixture();
  // The key is removed, not set to an empty list: an absent menu list makes the apply fail, while
  // an empty one is a valid store without menus.
  noMenus.erase("menus");
  noMenus["staffs"] = Json::array();
  Json unreadable = fixture();
  // The id is read as a number, so a text there makes the reading of the whole payload fail, not
  // just of this one record.
  unreadable["staffs"][0]["id"] = "not a number";
  const struct {
    const char* name;
    Json payload;
  } cases[] = {{"no branch with the stored id", noBranch}, {"no menu list", noMenus}, {"a record that does not read", unreadable}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->clearScripts();
    serve(c.payload);
    EXPECT_FALSE(run(service->getDataFromPos()));
    EXPECT_EQ(snapshot(), before);
  }
  // The reports are counted after a short wait and not right after the last fetch. Three cases
  // give three reports, so the good apply at the start must not have added one.
  settle(50);
  // Each failure is reported by branch id.
  EXPECT_EQ(analytics.errors.size(), 3);
  // Only the end of the text is compared, which leaves whatever stands before it free to differ.
  for (const QString& report : analytics.errors) {
    EXPECT_TRUE(report.endsWith("Get Data From Pos Failed - branchId: b1")) << report.toStdString();
  }
}

// Brings about two kinds of failure while the log is collected: a readable payload without the
// stored branch, and an error status whose body contains passcodes. Neither the payload nor the
// body may be quoted in the log.
TEST_F(DataServiceApplyTest, FailuresAreLoggedWithoutPasscodesOrThePayload) {
  DataLines lines;
  Json payload = fixture();
  payload["branches"] = Json::array();
  serve(payload);
  EXPECT_FALSE(run(DataService::read()->getDataFromPos()));
  server->clearScripts();
  server->reply("GET", "/api/data", FakeReply::text("<html>1111 2222</html>", 502));
  EXPECT_FALSE(run(DataService::read()->getDataFromPos()));
  const QString logged = lines.all();
  // This check gives the loop below its meaning: with nothing collected, no forbidden text could
  // be found and the loop would pass on an empty log.
  EXPECT_TRUE(logged.contains("Get data from the store server failed")) << logged.toStdString();
  for (const char* secret : {"1111", "2222", "3333", "posPin", "Kitchen"}) {
    EXPECT_FALSE(logged.contains(secret)) << secret << " in " << logged.toStdString();
  }
}

// The ids for the query come from the stored branch. Both a missing branch and one without an id
// must end the fetch before a request is sent, and so before the device is registered.
TEST_F(DataServiceApplyTest, WithoutAStoredBranchNothingIsAsked) {
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  EXPECT_FALSE(run(DataService::read()->getDataFromPos()));
  EXPECT_TRUE(LocalStorage::setBranch(Branch{.name = "No id"}));
  EXPECT_FALSE(run(DataService::read()->getDataFromPos()));
  EXPECT_TRUE(server->requests().isEmpty());
  EXPECT_EQ(registrations, 0);
}

// The count goes 0, 1, 1: the fetch from the other window registers nothing and does not use up
// the single registration, the next one registers, and the last finds it done.
TEST_F(DataServiceApplyTest, RegistersOncePerRunAndNeverFromTheCustomerWindow) {
  serve(fixture());
  mainWindow = false;
  EXPECT_TRUE(run(DataService::read()->getDataFromPos()));
  EXPECT_EQ(registrations, 0);
  mainWindow = true;
  EXPECT_TRUE(run(DataService::read()->getDataFromPos()));
  EXPECT_TRUE(run(DataService::read()->getDataFromPos()));
  EXPECT_EQ(registrations, 1);
}

// Three applies in a row: one that downloads the logo, one whose company names no image, and one
// whose download fails. The encoded logo has to survive the last two.
TEST_F(DataServiceApplyTest, TheLogoIsFetchedAndKeptWhenAPayloadHasNone) {
  const QString logoUrl = "http://" + server->host() + ":5000/files/logo.png";
  Json withLogo = fixture();
  withLogo["company"] = {{"id", "c1"}, {"imageID", 7}};
  withLogo["images"] = Json::array({{{"id", 7}, {"imageUrl", logoUrl.toStdString()}}});
  server->reply("GET", "/files/logo.png", FakeReply{.status = 200, .body = "PNG!", .contentType = "image/png"});
  const auto service = DataService::read();
  run(service->applyFetchedData(Data::fromJson(withLogo)));
  // The body is not a real image, which shows that the downloaded bytes are encoded as they came:
  // "PNG!" becomes "UE5HIQ==".
  EXPECT_EQ(DataService::storeLogoBase64(), QString::fromLatin1(QByteArray("PNG!").toBase64()));
  const FakeRequest fetched = only("GET", "/files/logo.png");
  EXPECT_FALSE(fetched.hasHeader("pos_id"));

  // The decoded logo is set by hand, because "PNG!" cannot be decoded. Without it, the check that
  // an apply drops the decoded logo would hold from the start.
  DataService::setStoreLogoImage(QImage(4, 4, QImage::Format_RGB32));
  Json noLogo = fixture();
  noLogo["company"] = {{"id", "c1"}};
  run(service->applyFetchedData(Data::fromJson(noLogo)));
  EXPECT_EQ(DataService::storeLogoBase64(), QString::fromLatin1(QByteArray("PNG!").toBase64()));
  EXPECT_FALSE(DataService::storeLogoImage()) << "every apply drops the decoded logo";

  server->clearScripts();
  // A failed logo download must not fail the apply: the old encoded logo stays, while the new
  // payload, with its image id 7, is in use.
  server->reply("GET", "/files/logo.png", FakeReply::text("gone", 404));
  run(service->applyFetchedData(Data::fromJson(withLogo)));
  EXPECT_EQ(DataService::storeLogoBase64(), QString::fromLatin1(QByteArray("PNG!").toBase64()));
  EXPECT_EQ(DataService::storeData()->company->imageID, 7) << "the apply itself succeeded";
}

TEST_F(DataServiceApplyTest, ReloadAsksTheServerAndNeeds200) {
  const struct {
    int status;
    bool answer;
  } rows[] = {{200, true}, {404, false}, {500, false}, {0, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.status);
    server->clearScripts();
    server->reply("GET", "/api/data/invalidate", row.status ? FakeReply::empty(row.status) : FakeReply::dropped());
    EXPECT_EQ(run(DataService::read()->reloadData()), row.answer);
  }
  // Clearing the scripts in each row leaves the record of requests alone, so the four rows add up
  // to 4. It also proves that the failing rows did reach the server.
  EXPECT_EQ(server->requests("GET", "/api/data/invalidate").size(), 4);
}

TEST_F(DataServiceApplyTest, TheDemoStoreIsAppliedLikeAFetchedOne) {
  // The branch and its id from SetUp are removed first, so the values checked below can only come
  // from the demo store.
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  EXPECT_TRUE(LocalStorage::setBranchId(""));
  const auto service = DataService::read();
  EXPECT_TRUE(run(service->loadDemoData()));
  ASSERT_TRUE(DataService::storeData());
  EXPECT_EQ(service->state(), DataService::storeData());
  ASSERT_TRUE(LocalStorage::branch());
  EXPECT_EQ(LocalStorage::branch()->id, DemoStore::branchId);
  EXPECT_EQ(LocalStorage::branch()->name, DemoStore::branchName);
  EXPECT_EQ(LocalStorage::branchId(), DemoStore::branchId);
  EXPECT_EQ(LocalStorage::companyId(), DemoStore::companyId);
  // The demo printers are cached with their addresses.
  ASSERT_FALSE(StoreDataCache::instance().printers().isEmpty());
  // The cache holds one printer per id, so equal sizes also mean that no demo printer lacks an id
  // or shares one.
  EXPECT_EQ(StoreDataCache::instance().printers().size(), DataService::storeData()->printers.size());

  // A pushed item change works on the demo payload.
  std::shared_ptr<MenuMenuItem> placed = LocalStorage::menuBookItems().first();
  // The first item is only a starting value that keeps the pointer filled. The loop replaces it
  // with the item that the first menu book entry names.
  auto item = DataService::storeData()->menuItems.first();
  for (const auto& candidate : DataService::storeData()->menuItems) {
    if (candidate->id == placed->menuItemId) item = candidate;
  }
  auto changed = item->copyWith([&](MenuItem& i) {
    // The entry is copied before its price changes. Changing the shared one would put 77.0 into
    // the menu book directly, and the last check would pass even if the push did nothing.
    auto entry = std::make_shared<MenuMenuItem>(*placed);
    entry->defaultPrice = 77.0;
    i.menuBookItem = {entry};
  });
  EXPECT_TRUE(service->replaceMenuBookItem(changed, *placed->menuId));
  EXPECT_EQ(LocalStorage::getMenuBookItem(*placed->menuId, *placed->menuItemId)->defaultPrice, 77.0);
}

// The test given to applyFetchedDataIf compares the new payload with the one in use, and may be
// overtaken while it does. With one apply in between, the second answer still holds and "the same"
// means nothing is applied. With three, each answer is outdated, and after the third the payload
// is applied without a further ask.
TEST_F(DataServiceApplyTest, AnApplyTestAnsweredAboutAPayloadNoLongerInUseIsAskedAgain) {
  const struct {
    const char* name;
    int appliesDuringTests;  // payloads applied by others while the test compares
    bool applied;
    qsizetype asks;
  } rows[] = {{"asked again about the payload now in use", 1, false, 2},
              {"applied when the payload in use keeps changing", 3, true, 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DataService::applyNow(Data::fromJson(fixture()));
    const std::shared_ptr<Data> fresh = Data::fromJson(fixture());
    QList<std::shared_ptr<const Data>> askedAbout;
    int appliesLeft = row.appliesDuringTests;
    // The lambda is a coroutine, and its captures live in the lambda object and not in the
    // coroutine. It is therefore kept in a named variable that outlasts the run below.
    DataService::ApplyTest test = [&](std::shared_ptr<const Data> current,
                                      std::shared_ptr<const Data> next) -> QCoro::Task<bool> {
      askedAbout.append(current);
      EXPECT_EQ(next, fresh);
      // Another payload is put in use before the answer is given, which makes that answer one
      // about an old payload. The counter goes down with each ask, so 1 disturbs just the first of
      // them.
      if (appliesLeft-- > 0) DataService::applyNow(Data::fromJson(fixture()));
      co_return false;  // "the same" each time
    };
    EXPECT_EQ(run(DataService::read()->applyFetchedDataIf(fresh, test)), row.applied);
    ASSERT_EQ(askedAbout.size(), row.asks);
    EXPECT_NE(askedAbout[0], askedAbout[1]) << "the second ask is about the payload applied meanwhile";
    EXPECT_EQ(DataService::storeData() == fresh, row.applied);
  }
}

// The answer of the store server with a payload's text.
HttpResponse payloadReply(QByteArray text) {
  return HttpResponse{.status = 200, .body = std::move(text), .contentType = "application/json", .method = "GET",
                      .path = "/api/data"};
}

// The packaged demo payload's text (its "data" object).
QByteArray demoPayloadText() {
  // The asset wraps the payload in an outer object, while a reply of the store server is the
  // payload itself. Hence only the "data" part is written out again.
  QFile file(AssetPaths::path(DemoStore::dataAsset));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  return QByteArray::fromStdString(Json::parse(file.readAll().toStdString())["data"].dump());
}

// The menu caches and tables a payload leaves, as text: what every screen reads by id.
QString cacheText() {
  // Two runs build different objects, so addresses cannot be compared; ids, names and prices can.
  // In the text -1 stands for a record without an id and -2 for a missing record, which keeps the
  // two cases apart.
  const StoreDataCache& cache = StoreDataCache::instance();
  QStringList out;
  for (const auto& menu : cache.menus()) out << QStringLiteral("menu %1").arg(menu ? menu->id.value_or(-1) : -2);
  for (const auto& [id, category] : cache.menuCategories()) out << QStringLiteral("category %1").arg(id);
  for (const auto& item : cache.menuItems())
    out << QStringLiteral("item %1 %2").arg(item ? item->id.value_or(-1) : -2).arg(item ? item->sku.value_or(QString()) : QString());
  // Prints the key beside the id of the record filed under it, so an item filed under a wrong key
  // would show.
  for (const auto& [id, item] : cache.menuItemMap()) out << QStringLiteral("by id %1 %2").arg(id).arg(item ? item->id.value_or(-1) : -2);
  for (const auto& entry : cache.menuBookItems()) {
    out << QStringLiteral("placed %1/%2 %3 %4")
               .arg(entry->menuId.value_or(-1))
               .arg(entry->menuItemId.value_or(-1))
               .arg(entry->defaultPrice)
               .arg(entry->menuItem ? entry->menuItem->id.value_or(-1) : -2);
  }
  for (const NameTable* table : {&cache.menuItemNameList(), &cache.variantsNameList(), &cache.modifierGroupNameList(),
                                 &cache.modifierItemNameList()}) {
    for (const auto& [id, names] : *table) {
      for (const auto& [language, name] : names) out << QStringLiteral("name %1 %2 %3").arg(id).arg(language).arg(name.value_or("-"));
    }
  }
  out << QStringLiteral("prefixes %1 request groups %2")
             .arg(cache.specialRequestPrefixes().size())
             .arg(cache.specialRequestGroups().size());
  for (const auto& [id, printer] : cache.printers()) out << QStringLiteral("printer ") + id;
  for (const auto& [id, staff] : cache.staffMapper()) out << QStringLiteral("staff %1").arg(id);
  out << QStringLiteral("branch ") + LocalStorage::branch().value_or(Branch{}).id.value_or(QString());
  out << QStringLiteral("sales receipts %1").arg(ReceiptTemplates::current()->salesReceipt.size());
  out << QStringLiteral("tips %1").arg(AppliedStoreData::current() && AppliedStoreData::current()->tipsSetting ? 1 : 0);
  return out.join(u'\n');
}

// The payload read and linked on a worker thread leaves the same store as the synchronous
// road: the same records, caches, tables and receipt layouts, for the demo payload.
TEST_F(DataServiceApplyTest, APayloadReadOffTheUiThreadLeavesTheSameStoreAsTheSynchronousRoad) {
  const QByteArray text = demoPayloadText();
  const QString demoBranch = DemoAccount::settings().branchId;
  DataService::applyNow(Data::fromJson(Json::parse(text.toStdString())), demoBranch);
  // Holding the shared pointer keeps the first payload alive through the reset, so its records can
  // still be compared with those of the second run.
  const std::shared_ptr<const Data> synchronous = DataService::storeData();
  const QString synchronousCaches = cacheText();
  // Guards against comparing two empty stores, which would be equal whatever the second road did.
  ASSERT_GT(StoreDataCache::instance().menuBookItems().size(), 10) << "the demo payload places its items";

  reset();
  DataService::defineProvider();
  // applyNow was handed the branch id, but applyFetchedReply takes none and relies on the stored
  // one, so it is set to the same value.
  ASSERT_TRUE(LocalStorage::setBranchId(demoBranch));
  int changes = 0;
  QObject::connect(DataService::read().get(), &StateHolder::changed, [&] { ++changes; });
  EXPECT_TRUE(run(DataService::read()->applyFetchedReply(payloadReply(text))));
  ASSERT_NE(DataService::storeData(), nullptr);
  // The payloads are two separate objects here, so their contents are compared and not their
  // addresses.
  EXPECT_FALSE(Data::differs(synchronous.get(), *DataService::storeData())) << "the same records";
  EXPECT_EQ(cacheText(), synchronousCaches);
  EXPECT_EQ(changes, 1) << "announced once, when everything is filed";
}

// A payload given while the one before is still being read wins: the older one is dropped
// whenever it is ready (before or after the newer one), and only the newest is ever filed.
TEST_F(DataServiceApplyTest, ThePayloadGivenLastWinsOverOneStillBeingRead) {
  const auto service = DataService::read();
  run(service->applyFetchedData(Data::fromJson(fixture())));
  Json big = fixture();
  // The filler ids start far above those of the fixture, and the second batch runs from 60000
  // while the first ends at 53999, so no two items share an id and the payloads differ in size
  // alone.
  for (int i = 0; i < 4000; ++i)
    big["menuItems"].push_back({{"id", 50000 + i}, {"name", "Filler " + std::to_string(i)}, {"defaultPrice", 1.0}});
  // Each first payload takes a while to read, so the second is given while it is read.
  Json older = big;
  older["tipsSetting"] = {{"tip1Perc", 11.0}};
  big["tipsSetting"] = {{"tip1Perc", 12.0}};
  Json newer = fixture();
  newer["tipsSetting"] = {{"tip1Perc", 22.0}};
  Json newerBig = big;
  for (int i = 0; i < 16000; ++i)
    newerBig["menuItems"].push_back({{"id", 60000 + i}, {"name", "Filler " + std::to_string(i)}, {"defaultPrice", 1.0}});
  newerBig["tipsSetting"] = {{"tip1Perc", 33.0}};
  const struct {
    const char* name;
    Json first;
    Json second;
    double newestTip;
  } rows[] = {{"the older one is larger (ready after the newer)", big, newer, 22.0},
              {"the newer one is larger (the older is ready first)", older, newerBig, 33.0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    int changes = 0;
    const auto connection = QObject::connect(service.get(), &StateHolder::changed, [&] { ++changes; });
    QList<double> filed;
    // Notes which payload is in use at each announcement. The end value alone could not show that
    // the older payload had been filed for a moment and then replaced.
    const auto watch = QObject::connect(service.get(), &StateHolder::changed, [&] {
      filed.append(AppliedStoreData::current()->tipsSetting->tip1Perc);
    });
    const QByteArray firstText = QByteArray::fromStdString(row.first.dump());
    const QByteArray secondText = QByteArray::fromStdString(row.second.dump());
    // The workers are held until both payloads are given: on a loaded machine the first could
    // otherwise be read and filed before the second is given at all (rightly: it was the newest).
    QThreadPool* workers = QThreadPool::globalInstance();
    const int threads = workers->maxThreadCount();
    // With the pool held to two threads, the two waiting jobs occupy both, and no thread is left
    // to start reading the first payload early.
    workers->setMaxThreadCount(2);
    QSemaphore gate;
    for (int i = 0; i < 2; ++i) workers->start([&gate] { gate.acquire(); });
    // A QCoro task starts running when it is called, not when it is awaited, so both payloads have
    // been given by the time the gate opens.
    QCoro::Task<bool> first = service->applyFetchedReply(payloadReply(firstText));
    QCoro::Task<bool> second = service->applyFetchedReply(payloadReply(secondText));
    // Each waiting job takes one permit, so two are needed to free both threads. Without them the
    // tasks run below would have no worker to read on.
    gate.release(2);
    workers->setMaxThreadCount(threads);
    EXPECT_FALSE(run(std::move(first))) << "dropped: a newer payload came while it was read";
    EXPECT_EQ(AppliedStoreData::current()->tipsSetting->tip1Perc, row.newestTip)
        << "the dropped apply ends once the newest payload is in use, not while it is still read";
    EXPECT_TRUE(run(std::move(second)));
    // Leaves time for a late filing of the dropped payload, which would add a second entry to the
    // list.
    settle(20);
    EXPECT_EQ(filed, QList<double>{row.newestTip}) << "only the newest payload was ever filed";
    EXPECT_EQ(AppliedStoreData::current()->tipsSetting->tip1Perc, row.newestTip);
    EXPECT_EQ(changes, 1);
    // Both lambdas refer to variables of this round of the loop, and the service outlives them, so
    // they are disconnected before the round ends.
    QObject::disconnect(connection);
    QObject::disconnect(watch);
  }
}

// An answer that does not read as a payload leaves the store in use everywhere and says so, on
// the road the program takes (the fetch) and when given directly.
TEST_F(DataServiceApplyTest, AMalformedPayloadLeavesTheOldStoreAndSaysSo) {
  const auto service = DataService::read();
  run(service->applyFetchedData(Data::fromJson(fixture())));
  const Snapshot before = snapshot();
  const QString caches = cacheText();
  const struct {
    const char* name;
    QByteArray body;
  } rows[] = {{"cut short", QByteArray::fromStdString(fixture().dump()).left(500)},
              {"not JSON", "<html>busy</html>"},
              {"not an object", "[1, 2, 3]"},
              {"a record that does not read", R"({"menus": [], "branches": [{"id": "b1"}], "staffs": {"id": 1}})"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_ANY_THROW(run(service->applyFetchedReply(payloadReply(row.body))));
    EXPECT_EQ(snapshot(), before);

    // Created after the direct attempt, so the line looked for below must come from the fetch.
    DataLines lines;
    server->clearScripts();
    server->reply("GET", "/api/data", FakeReply{.status = 200, .body = row.body, .contentType = "application/json"});
    EXPECT_FALSE(run(service->getDataFromPos()));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(cacheText(), caches);
    EXPECT_TRUE(lines.all().contains("Get data from the store server failed")) << lines.all().toStdString();
  }
}

}  // namespace
