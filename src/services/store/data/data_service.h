#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "models/menu/catalogue_data.h"
#include "models/staff/staff.h"
#include "models/staff/staff_type.h"
#include "utils/async/state_holder.h"

struct Data;
struct HttpResponse;
struct MenuItem;
struct Printer;

// The store-data service: fetches the store payload, makes it the payload in use everywhere
// (its watched state, the process-wide `storeData`, the caches of LocalStorage, the receipt
// layouts, the current branch), keeps the store logo for receipts, registers the terminal with
// the Ostrel cloud once per run, loads the packaged demo payload and asks the store server to
// reload. Provider "dataServiceProvider"; its state is the payload in use, null before the
// first. UI thread only.
//
// Applying a payload is all or nothing: everything that can fail (the branch, the menu linking,
// the tables) is built first, then the state, `storeData`, the branch and every cache are
// replaced together, so a failure leaves the previous store in place everywhere.
class DataService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("dataServiceProvider");

  using StateHolder::StateHolder;

  // Declares the provider (once, at start-up or in a test).
  static void defineProvider();
  static std::shared_ptr<DataService> read();

  // The payload in use (the watched state); null before the first apply.
  std::shared_ptr<const Data> state() const { return storeData(); }

  // The payload applied last, process-wide; null before the first.
  static std::shared_ptr<const Data> storeData();
  // Replaces the payload in use without applying it (tests, and callers that apply by hand).
  static void setStoreData(std::shared_ptr<const Data> data);

  // The store logo as Base64 text; none until a logo has been fetched.
  static std::optional<QString> storeLogoBase64();
  // The decoded logo of the hand-held receipts: loaded when they first need it, dropped by
  // every apply so the next receipt loads it again.
  static std::optional<QImage> storeLogoImage();
  static void setStoreLogoImage(std::optional<QImage> image);

  // Fetches the stored branch's payload and applies it. False when no branch is stored, the
  // fetch fails or the payload does not apply (reported to the crash reporter by branch id).
  QCoro::Task<bool> getDataFromPos();
  // Makes `data` the payload in use everywhere, then fetches the logo. Throws, changing
  // nothing, when the payload cannot be applied: no branch with the stored "branchId", no
  // menu list.
  QCoro::Task<> applyFetchedData(std::shared_ptr<Data> data);
  // The store server's answer with a payload, read into its records and linked on a worker
  // thread, then made the payload in use as applyFetchedData does, in one step on this thread
  // (the payload it replaces is freed on a worker). The newest payload given wins: one read
  // while a later one was given (to any apply) is dropped, and the answer is false once no
  // payload is being read any more (the caller then finds the newest store in place). Throws,
  // changing nothing, when the answer does not read as a payload or cannot be applied.
  QCoro::Task<bool> applyFetchedReply(HttpResponse response);
  // Whether a linked payload is to replace the one in use (null: none in use yet). The test may
  // let the event loop run while it compares; both payloads stay alive until it ends.
  using ApplyTest =
      std::function<QCoro::Task<bool>(std::shared_ptr<const Data> current, std::shared_ptr<const Data> fresh)>;
  // As applyFetchedData, but only when `shouldApply` (asked once the payload has been linked as
  // the one in use was) says so; true when it was applied. A payload equal to the one in use
  // compares equal whatever linking rearranged in either. When another payload came into use
  // while the test ran, the test is asked again against that one (twice at most; after that the
  // payload is applied).
  QCoro::Task<bool> applyFetchedDataIf(std::shared_ptr<Data> data, ApplyTest shouldApply);
  // The part of an apply that does not wait (everything but the logo), for callers outside a
  // coroutine. With `branchId`, the payload's branch of that id is taken instead of the stored
  // "branchId", and it is stored as "branch", "branchId" and "companyId" (the demo store).
  // Throws, changing nothing, as applyFetchedData does.
  static void applyNow(std::shared_ptr<Data> data, const std::optional<QString>& branchId = std::nullopt);
  // Reads the packaged demo payload (or the file at `path`) and applies it as a fetched one,
  // after storing the demo branch it belongs to ("branch", "branchId", "companyId"). True;
  // throws with the reason when the file does not read or apply.
  QCoro::Task<bool> loadDemoData(QString path = QString());
  // Asks the store server to reload its data; true on status 200, false on any other answer
  // or none (logged).
  QCoro::Task<bool> reloadData();
  // Tells the store server that this terminal declines the pending reload; a failure only
  // reaches the log.
  QCoro::Task<> cancelReload();
  // Asks the store server to send the item back as it now stands (after the item was edited in
  // the back office); a failure only reaches the log.
  QCoro::Task<> reloadMenuItem(qint64 menuItemId);

  // Links the payload's catalogue in place and refills the menu caches: placed categories and
  // items sorted by `orderIndex` and given their category and item, the items' groups, printers,
  // picture and combo choices assigned by id (none when no record or several have the id), the
  // name tables, prefixes and special-request groups. A placed item whose item is missing stays
  // in the menu book and is logged. False, changing nothing, when the payload has no menu list.
  [[nodiscard]] static bool saveMenu(const CatalogueData& data);

  // Applies one pushed change of an item: replaces it in the payload in use, copies its prices
  // for `menuId` into that menu's placed entries of the item, and links the payload again.
  // False, changing nothing, when there is no payload, the item is not in it, the item has no
  // entry for that menu, or the menu or its category is not found.
  bool replaceMenuBookItem(const std::shared_ptr<MenuItem>& item, qint64 menuId);

  // Refills the staff and staff-type tables by id (records without an id are skipped).
  static bool saveStaff(const QList<Staff>& staff, const QList<StaffType>& staffTypes);
  static bool saveStaff(const Data& data);

  // Replaces the printer table with the printers by id (a later printer with the same id wins);
  // the table is built first, so a failure leaves the old one.
  static bool savePrinters(const QList<std::shared_ptr<Printer>>& printers);
  static bool savePrinters(const Data& data);

  // Seams installed at start-up (and by tests). Null puts the default back.
  struct Hooks {
    // The Ostrel registration; OstrelService::registerDevice by default.
    std::function<QCoro::Task<bool>()> registerDevice;
    // Whether this process is the main window (window id 0); WindowLink by default.
    std::function<bool()> isMainWindow;
  };
  static void setHooks(Hooks hooks);
  // Whether this process is the main window (the customer-facing window is not).
  static bool isMainWindow();
  // Tests: forgets the payload, the logo and the registration flag.
  static void resetForTesting();

 signals:
  // No payload is being read or linked off this thread any more (each apply ended, filed,
  // dropped or failed).
  void readsSettled();

 private:
  QCoro::Task<> _fetchLogo(std::shared_ptr<const Data> data);
  // Tells the watchers of this service and of the provider's own that the payload changed.
  void _announce();
};
