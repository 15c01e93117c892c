#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

#include "local_storage/store_data_cache.h"
#include "models/floor_plan_setting.h"
#include "models/company/branch.h"
#include "models/pos_setting/device_setting.h"
#include "models/pos_setting/tablet_order_setting.h"
#include "models/pos_terminal_setting.h"
#include "models/terminal/credit_card_terminal.h"
#include "utils/json.h"

// Every preference key of the terminal with its kind and default, as one getter
// (and, where the program writes the key, a set… setter) each; plus the
// in-memory caches of the store data. Reads come from memory; setters change memory
// at once and return whether the store file was written.
class LocalStorage {
 public:
  // Preference keys.
  struct Keys {
    static inline const QString companyId = QStringLiteral("companyId");
    static inline const QString branchId = QStringLiteral("branchId");
    static inline const QString deviceId = QStringLiteral("deviceId");
    static inline const QString terminalName = QStringLiteral("terminalName");
    static inline const QString posMode = QStringLiteral("posMode");
    static inline const QString deviceBrand = QStringLiteral("deviceBrand");
    static inline const QString deviceModel = QStringLiteral("deviceModel");
    static inline const QString deviceIP = QStringLiteral("deviceIP");
    static inline const QString serverIp = QStringLiteral("serverIp");
    static inline const QString printerId = QStringLiteral("printerId");
    static inline const QString printerName = QStringLiteral("printerName");
    static inline const QString printerIP = QStringLiteral("printerIP");
    static inline const QString printerType = QStringLiteral("printerType");
    static inline const QString receiptPaperSize = QStringLiteral("receiptPaperSize");
    static inline const QString hardwareSerialNumber = QStringLiteral("hardwareSerialNumber");
    static inline const QString phoneVerificationToken = QStringLiteral("phoneVerificationToken");
    static inline const QString logoUrl = QStringLiteral("logoUrl");  // read directly through SpUtil
    static inline const QString isDemoMode = QStringLiteral("isDemoMode");
    static inline const QString acceptCreditCardPayment = QStringLiteral("acceptCreditCardPayment");
    static inline const QString requestSignature = QStringLiteral("requestSignature");
    static inline const QString creditCardTestMode = QStringLiteral("creditCardTestMode");
    static inline const QString resetOrdersOverviewDateRange = QStringLiteral("resetOrdersOverviewDateRange");
    static inline const QString showCurrentStaffOrders = QStringLiteral("showCurrentStaffOrders");
    static inline const QString enableLocalServer = QStringLiteral("enableLocalServer");
    static inline const QString currentLanguage = QStringLiteral("currentLanguage");
    static inline const QString printDelay = QStringLiteral("printDelay");
    static inline const QString posTerminalSetting = QStringLiteral("posTerminalSetting");
    static inline const QString branch = QStringLiteral("branch");
    static inline const QString tabletOrderSetting = QStringLiteral("tabletOrderSetting");
    static inline const QString tabletOrderDeviceSetting = QStringLiteral("tabletOrderDeviceSetting");
    static inline const QString creditCardTerminal = QStringLiteral("creditCardTerminal");
    // The built-in reader's void and batch records the store has not taken yet.
    static inline const QString unrecordedCardRecords = QStringLiteral("unrecordedCardRecords");
    static inline const QString magtekDevice = QStringLiteral("magtekDevice");
    static inline const QString floorPlanSetting = QStringLiteral("floorPlanSetting");
    static inline const QString idTech = QStringLiteral("idTech");
    static inline const QString fullScreen = QStringLiteral("fullScreen");
    static inline const QString sorvelCompanyId = QStringLiteral("sorvelCompanyId");
  };

  // For a caller that can do nothing better about a setter's failed write: logs the key (the
  // value stays in memory for this run; the store logs why the file was not written).
  static void logNotStored(const QString& key);

  // The store server's default: not a valid address, so nothing connects until one is stored.
  static inline const QString defaultServerIp = QStringLiteral("192.168.1.888");
  static constexpr qint64 minPrintDelay = 500;
  static constexpr qint64 maxPrintDelay = 5000;

  // Texts.
  static QString companyId();
  [[nodiscard]] static bool setCompanyId(const QString& value);
  static QString branchId();
  [[nodiscard]] static bool setBranchId(const QString& value);
  static QString deviceId();
  [[nodiscard]] static bool setDeviceId(const QString& value);
  static QString terminalName();
  [[nodiscard]] static bool setTerminalName(const QString& value);
  static QString posMode();  // "pos", "handpos", "kiosk" or "tablet_order"
  [[nodiscard]] static bool setPosMode(const QString& value);
  static QString deviceBrand();
  [[nodiscard]] static bool setDeviceBrand(const QString& value);
  static QString deviceModel();
  // This terminal's own address; the last one set is also kept in memory.
  static QString deviceIP();
  [[nodiscard]] static bool setDeviceIP(const QString& value);
  static QString serverIp();  // "192.168.1.888" when none is stored
  [[nodiscard]] static bool setServerIp(const QString& value);
  static QString printerId();
  [[nodiscard]] static bool setPrinterId(const QString& value);
  static QString printerName();
  [[nodiscard]] static bool setPrinterName(const QString& value);
  static QString printerIP();
  static QString printerType();  // "localPrinter" (PrinterType) when none is stored
  [[nodiscard]] static bool setPrinterType(const QString& value);
  static QString receiptPaperSize();  // "80mm" when none is stored
  [[nodiscard]] static bool setReceiptPaperSize(const QString& value);
  static QString hardwareSerialNumber();
  [[nodiscard]] static bool setHardwareSerialNumber(const QString& value);
  static QString verifyCodeToken();  // key "phoneVerificationToken"
  [[nodiscard]] static bool setVerifyCodeToken(const QString& value);
  // The company whose tablets are the branded tablet (key "sorvelCompanyId"); empty: none.
  static QString sorvelCompanyId();
  [[nodiscard]] static bool setSorvelCompanyId(const QString& value);

  // Switches.
  static bool isDemoMode();
  [[nodiscard]] static bool setIsDemoMode(bool value);
  static bool acceptCreditCardPayment();  // true when none is stored
  [[nodiscard]] static bool setAcceptCreditCardPayment(bool value);
  static bool requestSignature();  // true when none is stored
  [[nodiscard]] static bool setRequestSignature(bool value);
  static bool creditCardTestMode();
  [[nodiscard]] static bool setCreditCardTestMode(bool value);
  static bool resetOrdersOverviewDateRange();  // true when none is stored
  [[nodiscard]] static bool setResetOrdersOverviewDateRange(bool value);
  static bool showCurrentStaffOrdersOnly();  // key "showCurrentStaffOrders"
  [[nodiscard]] static bool setShowCurrentStaffOrdersOnly(bool value);
  static bool enableLocalServer();
  [[nodiscard]] static bool setEnableLocalServer(bool value);
  // Whether the main window opens full screen on a desktop (key "fullScreen"; off when none is
  // stored: a window of the front end's shape).
  static bool fullScreen();
  [[nodiscard]] static bool setFullScreen(bool value);

  // Numbers.
  static qint64 currentLanguage();  // 1 (English) when none is stored
  [[nodiscard]] static bool setCurrentLanguage(qint64 value);
  // Milliseconds between print jobs, read clamped to 500..5000 (500 when none is stored).
  static qint64 printDelay();
  [[nodiscard]] static bool setPrintDelay(qint64 value);

  // Records stored as JSON text; an absent record clears the key.
  // Getters throw RecordError when the stored object does not read, and
  // PreferenceError when the stored text is not a JSON object.
  static std::optional<PosTerminalSetting> posTerminalSetting();
  [[nodiscard]] static bool setPosTerminalSetting(const std::optional<PosTerminalSetting>& value);
  static FloorPlanSetting floorPlanSetting();  // all switches off when none is stored
  [[nodiscard]] static bool setFloorPlanSetting(const std::optional<FloorPlanSetting>& value);

  // The terminal's own branch; nullopt when nothing or the empty text is stored.
  static std::optional<Branch> branch();
  [[nodiscard]] static bool setBranch(const std::optional<Branch>& value);
  // The default tablet-order setting ("selfOrder", notes allowed, everything else off or
  // absent) when none is stored.
  static TabletOrderSetting tabletOrderSetting();
  [[nodiscard]] static bool setTabletOrderSetting(const std::optional<TabletOrderSetting>& value);
  static std::optional<DeviceSetting> tabletOrderDeviceSetting();
  [[nodiscard]] static bool setTabletOrderDeviceSetting(const std::optional<DeviceSetting>& value);
  static std::optional<CreditCardTerminal> creditCardTerminal();
  [[nodiscard]] static bool setCreditCardTerminal(const std::optional<CreditCardTerminal>& value);
  static std::optional<Json> magtekDevice();  // typed accessor arrives with the record (MagtekDevice)
  [[nodiscard]] static bool setMagtekDevice(const std::optional<Json>& value);
  static std::optional<Json> idTech();  // kept unchanged; nothing writes it

  // Tests only: forgets the in-memory copies (deviceIP); the store itself is reset by
  // SpUtil::resetForTesting.
  static void resetForTesting();

  // ---------------------------------------------------------------------------
  // Store data caches
  // ---------------------------------------------------------------------------
  // In memory only, refilled from each store payload by the data service; they forward to
  // StoreDataCache. Before the first payload they read as empty.
  static const QList<std::shared_ptr<Menu>>& menus();
  static void menus(QList<std::shared_ptr<Menu>> value);
  static const OrderedMap<qint64, MenuCategory>& menuCategories();
  static void menuCategories(OrderedMap<qint64, MenuCategory> value);
  static const QList<std::shared_ptr<MenuItem>>& menuItems();
  static void menuItems(QList<std::shared_ptr<MenuItem>> value);
  static const OrderedMap<qint64, std::shared_ptr<MenuItem>>& menuItemMap();
  static void menuItemMap(OrderedMap<qint64, std::shared_ptr<MenuItem>> value);
  static QList<std::shared_ptr<MenuMenuItem>> menuBookItems();
  static void menuBookItems(const QList<std::shared_ptr<MenuMenuItem>>& entries);
  static std::shared_ptr<MenuMenuItem> getMenuBookItem(qint64 menuId, qint64 menuItemId);
  static const NameTable& menuItemNameList();
  static void menuItemNameList(NameTable value);
  static const NameTable& variantsNameList();
  static void variantsNameList(NameTable value);
  static const NameTable& modifierGroupNameList();
  static void modifierGroupNameList(NameTable value);
  static const NameTable& modifierItemNameList();
  static void modifierItemNameList(NameTable value);
  static const QList<SpecialRequestPrefix>& specialRequestPrefixes();
  static void specialRequestPrefixes(QList<SpecialRequestPrefix> value);
  static const QList<ModifierGroup::Ptr>& specialRequestGroups();
  static void specialRequestGroups(QList<ModifierGroup::Ptr> value);
  static const OrderedMap<QString, std::shared_ptr<Printer>>& printers();
  static std::shared_ptr<Printer> getPrinter(const QString& id);
  static const OrderedMap<qint64, Staff>& staffMapper();
  static void staffMapper(const QList<Staff>& staff);
  static const OrderedMap<qint64, StaffType>& staffTypeMapper();
  static void staffTypeMapper(const QList<StaffType>& types);
  static std::optional<Staff> getStaff(qint64 id);
  static std::optional<StaffType> getStaffType(qint64 id);
  static std::optional<Staff> getStaffByNickName(const QString& nickName);
  static QStringList notifierPOSs();
  static void notifierPOSs(std::optional<QStringList> value);
};
