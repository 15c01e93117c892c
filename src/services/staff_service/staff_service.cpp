#include "services/staff_service/staff_service.h"

#include <QDebug>

#include <array>
#include <stdexcept>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "services/http/api_service/api_service.h"
#include "services/store/data/data_service.h"
#include "utils/alert_sink.h"
#include "utils/async/providers.h"
#include "utils/translation_hook.h"
#include "utils/log_categories.h"

namespace {

constexpr std::array<const char*, kStaffPermissionCount> kNames = {
    "takeOrder", "openDrawer", "giftCardSell", "certificateSell", "payout", "voidOrders", "tipAdjust",
    "tipAdjustBatchClose", "customerInfo", "accessSummary", "discountEmployee", "rewardReload", "rewardRedeem",
    "priceOverride", "priceOverrideMarkup", "reopenOrders", "closeOutAccess", "closeOutHistory", "discountAll",
    "tipAdjustRefund", "terminalSetting", "viewTransactions", "viewAllTransactions", "voidTransactions",
    "floorPlanEdit", "changeServer", "taxExempt", "houseComp", "approveOT", "surcharge", "modifyPayout",
    "acceptCash", "removeLocks", "isForSelfOrderUser", "creditCardOnly", "voidSide", "deleteItem", "splitOrder",
    "changeGuestNumber", "accessOrderPage", "fullAccessOrder", "switchTable", "comp", "combineOrder",
    "accessPaymentPage", "allowDoPayment", "transferItem", "shareTable", "reprint", "priceReduction",
    "qtyReduction", "createHouseAccount", "editHouseAccountCreditLimit", "editHouseAccountBillingDate",
    "editHouseAccountNumber", "enableExistingHouseAccount", "disableHouseAccount", "employeeDiscount",
    "rewardAccess", "changeItemInfo", "printUnsentReceipt", "barTab", "cardOrder"};

// Every payment type is allowed to a staff type that permits any (the "all payments" type).
constexpr qint64 kAnyPaymentType = 11;

StaffService::PasscodePrompt& _prompt() {
  static StaffService::PasscodePrompt prompt;
  return prompt;
}

void _refuse() { AlertSink::toast(TranslationHook::tr(StaffService::noPermissionKey)); }

}  // namespace

QString staffPermissionText(StaffPermission permission) {
  const auto index = static_cast<std::size_t>(permission);
  const char* name = index < kNames.size() ? kNames[index] : "unknown";
  return QStringLiteral("StaffPermission.") + QString::fromLatin1(name);
}

void StaffService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<StaffService>(); });
}

std::shared_ptr<StaffService> StaffService::read() { return Providers::read<StaffService>(providerName); }

void StaffService::setPasscodePrompt(PasscodePrompt prompt) { _prompt() = std::move(prompt); }

void StaffService::_replace(std::optional<Staff> staff) {
  _staff = std::move(staff);
  emit changed();
}

QCoro::Task<> StaffService::setStaff(std::optional<Staff> staff) {
  // The initial state is there at once, so nothing is waited for.
  _replace(std::move(staff));
  co_return;
}

std::optional<Staff> StaffService::_findByPasscode(const QString& passcode) {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || passcode.isEmpty()) return std::nullopt;
  const Staff* found = nullptr;
  for (const Staff& staff : data->staffs) {
    if (staff.posPin != passcode) continue;
    if (found) return std::nullopt;  // a shared passcode names nobody
    found = &staff;
  }
  return found ? std::optional<Staff>(*found) : std::nullopt;
}

QCoro::Task<bool> StaffService::loginStaff(QString passcode) {
  std::optional<Staff> staff = _findByPasscode(passcode);
  if (!staff) co_return false;
  _replace(std::move(staff));
  co_return true;
}

bool StaffService::hasPermission(const std::optional<Staff>& staff, StaffPermission permission) {
  return staff && staff->hasPermission(permission);
}

bool StaffService::checkPermission() const { return hasPermission(_staff, StaffPermission::customerInfo); }

QCoro::Task<bool> StaffService::isAllow(StaffPermission permission, QObject* context) {
  if (hasPermission(_staff, permission)) co_return true;
  co_return co_await passcodeDialog(permission, context);
}

QCoro::Task<std::optional<Staff>> StaffService::_askOverride(PasscodeRequest::Kind kind, QObject* context) {
  const PasscodePrompt prompt = _prompt();
  if (!prompt) {
    qCWarning(lcServices) << "staff: no passcode dialog is installed; the override is refused";
    co_return std::nullopt;
  }
  // A named request, not a temporary in the co_await: GCC 12 destroys such temporaries wrongly.
  PasscodeRequest request;
  request.kind = kind;
  request.posMode = LocalStorage::posMode();
  request.context = context;
  QCoro::Task<std::optional<QString>> asked = prompt(std::move(request));
  const std::optional<QString> passcode = co_await std::move(asked);
  if (!passcode || passcode->isEmpty()) co_return std::nullopt;
  std::optional<Staff> staff = _findByPasscode(*passcode);
  if (!staff) _refuse();
  co_return staff;
}

QCoro::Task<bool> StaffService::passcodeDialog(StaffPermission permission, QObject* context) {
  QPointer<StaffService> self(this);
  std::optional<Staff> staff = co_await _askOverride(PasscodeRequest::Kind::permission, context);
  if (!staff) co_return false;
  if (!hasPermission(staff, permission)) {
    _refuse();
    co_return false;
  }
  if (self && LocalStorage::posMode() == QStringLiteral("pos")) self->_replace(std::move(staff));
  co_return true;
}

QCoro::Task<std::optional<Staff>> StaffService::managerOverride(StaffPermission permission, QObject* context) {
  std::optional<Staff> staff = co_await _askOverride(PasscodeRequest::Kind::permission, context);
  if (!staff) co_return std::nullopt;
  if (!hasPermission(staff, permission)) {
    _refuse();
    co_return std::nullopt;
  }
  co_return staff;
}

bool StaffService::hasPaymentPermission(const std::optional<Staff>& staff, qint64 paymentTypeId) {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!staff || !data) return false;
  const StaffType* embedded = staff->primaryStaffType();
  if (!embedded) return false;
  const StaffType* type = nullptr;
  for (const StaffType& candidate : data->staffTypes) {
    if (candidate.id == embedded->id) {
      type = &candidate;
      break;
    }
  }
  if (!type) return false;
  for (const PaymentPermissions& entry : type->paymentPermissions) {
    if (paymentTypeId == kAnyPaymentType || entry.paymentTypeId == paymentTypeId) return true;
  }
  return false;
}

QCoro::Task<bool> StaffService::isAllowDoPayment(qint64 paymentTypeId, QObject* context) {
  if (hasPaymentPermission(_staff, paymentTypeId)) co_return true;
  co_return co_await passcodePaymentDialog(paymentTypeId, context);
}

QCoro::Task<bool> StaffService::passcodePaymentDialog(qint64 paymentTypeId, QObject* context) {
  std::optional<Staff> staff = co_await _askOverride(PasscodeRequest::Kind::payment, context);
  if (!staff) co_return false;
  if (!hasPaymentPermission(staff, paymentTypeId)) {
    _refuse();
    co_return false;
  }
  co_return true;
}

QCoro::Task<QList<Staff>> StaffService::getWorkingStaff() {
  QPointer<StaffService> self(this);
  if (!_staff) throw std::logic_error("no staff member is signed in");
  const Staff current = *_staff;
  const QList<Staff> onShift = co_await ApiService().staff().getWorkingStaff();
  QList<Staff> out{current};
  for (const Staff& staff : onShift) {
    if (staff.id != current.id) out.append(staff);
  }
  co_return out;
}

QCoro::Task<ShiftResponse::Ptr> StaffService::getShift(qint64 staffId) {
  try {
    co_return co_await ApiService().staff().getShift(staffId);
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "staff: the shift of staff" << staffId << "could not be fetched:" << e.what();
  }
  co_return ShiftResponse::Ptr();
}

QCoro::Task<QList<clockin::Shift::Ptr>> StaffService::getAvailableShifts(qint64 staffId) {
  try {
    co_return co_await ApiService().staff().getAvailableShift(staffId);
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "staff: the shifts of staff" << staffId << "could not be fetched:" << e.what();
  }
  co_return QList<clockin::Shift::Ptr>();
}

QCoro::Task<bool> StaffService::clockIn(qint64 staffId, std::optional<QString> shiftId) {
  try {
    co_return co_await ApiService().staff().clockin(staffId, shiftId);
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "staff: staff" << staffId << "was not clocked in:" << e.what();
  }
  co_return false;
}

QCoro::Task<QList<ClockedInResponse::Ptr>> StaffService::getClockedInStaff() {
  try {
    co_return co_await ApiService().staff().getClockedInStaff();
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "staff: the clocked-in staff could not be fetched:" << e.what();
  }
  co_return QList<ClockedInResponse::Ptr>();
}

QCoro::Task<ShiftResponse::Ptr> StaffService::clockOut(qint64 staffId, std::optional<qint64> transferOrdersTo,
                                                       QString clockOutType) {
  try {
    co_return co_await ApiService().staff().clockout(staffId, transferOrdersTo, clockOutType);
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "staff: staff" << staffId << "was not clocked out:" << e.what();
  }
  co_return ShiftResponse::Ptr();
}

QCoro::Task<bool> StaffService::isStaffClockedIn(qint64 staffId) {
  try {
    co_return co_await ApiService().staff().isStaffClockedIn(staffId);
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "staff: the shift of staff" << staffId << "could not be asked:" << e.what();
  }
  co_return false;
}
