#pragma once

// Pieces the card-order pages share: the frame of a page that switches between views, their
// text labels and the card-order answer of a store-server change.

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <utility>

#include "models/card_order/card_order.h"
#include "services/staff_service/staff_service.h"
#include "ui/shared_widgets/dialogs/amount_keypad_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/log_categories.h"

namespace CardOrderPageKit {

// A page's body in the landscape frame: a row of switches over the view the page shows. The
// body and the row are named after the page ("<name>Body", "<name>Switch").
struct SwitchedPage {
  landscape::PosMainContent* frame = nullptr;
  QWidget* body = nullptr;
  QWidget* switches = nullptr;
  QVBoxLayout* content = nullptr;
};

inline SwitchedPage switchedPage(QWidget* page, const QString& name) {
  SwitchedPage parts;
  parts.body = new QWidget;
  parts.body->setObjectName(name + "Body");
  auto* column = new QVBoxLayout(parts.body);
  column->setContentsMargins(wi(30), hi(20), wi(30), hi(20));
  column->setSpacing(hi(10));
  parts.switches = new QWidget(parts.body);
  parts.switches->setObjectName(name + "Switch");
  new QHBoxLayout(parts.switches);
  parts.switches->layout()->setContentsMargins(0, 0, 0, 0);
  column->addWidget(parts.switches);
  parts.content = new QVBoxLayout();
  parts.content->setContentsMargins(0, 0, 0, 0);
  column->addLayout(parts.content, 1);
  parts.frame = new landscape::PosMainContent({.body = parts.body}, page);
  auto* fill = new QVBoxLayout(page);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(parts.frame);
  return parts;
}

// A label of the page in the theme's font at the scaled size, in one of the kit's inks.
inline QLabel* text(QWidget* parent, const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  KitStyle::inkText(label, ink);
  return label;
}

// The amount the staff enter on the amount keypad, kept open until they answer; nothing for a
// closed keypad or an amount that is not above zero.
inline QCoro::Task<std::optional<double>> askAmount(QPointer<Navigator> nav, const char* dialogName) {
  auto* keypad = new landscape::AmountKeypadDialog(i18n("dialog.amount"));
  const DialogOptions options = DialogOptions().dismissible(false).named(QString::fromLatin1(dialogName));
  QCoro::Task<QVariant> shown = nav->showDialog(keypad, options);
  const QVariant answer = co_await std::move(shown);
  if (!answer.isValid() || answer.isNull()) co_return std::nullopt;
  bool ok = false;
  const double amount = answer.toDouble(&ok);
  if (!ok || !(amount > 0)) co_return std::nullopt;
  co_return amount;
}

// The amount (as askAmount) and the signed-in staff member who takes it. With nobody signed in
// the refusal is shown on `context`; nothing comes back then, nor when `context` went meanwhile.
struct AmountByStaff {
  double amount = 0;
  Staff staff;
};
inline QCoro::Task<std::optional<AmountByStaff>> askAmountByStaff(QPointer<Navigator> nav, QWidget* context,
                                                                  const char* dialogName) {
  QPointer<QWidget> alive(context);
  QCoro::Task<std::optional<double>> asked = askAmount(nav, dialogName);
  const std::optional<double> entered = co_await std::move(asked);
  if (!alive || !entered) co_return std::nullopt;
  const std::optional<Staff> staff = StaffService::read()->state();
  if (!staff) {
    QCoro::Task<> alert = FailedAlert::show(context, i18n(StaffService::noPermissionKey));
    co_await std::move(alert);
    co_return std::nullopt;
  }
  co_return AmountByStaff{*entered, *staff};
}

// The store answered a pay-off or top-up line with another card order than the one made for it:
// nothing is paid here, and staff check the account before trying again.
inline const QString kLineOnAnotherCardOrder = QStringLiteral(
    "The payment was not applied: the store answered with another card order. Please check the account before "
    "trying again.");

// The card order a store-server change answers, or null when it failed: the request's
// interceptor has told the staff, so the failure is only logged under what the page was doing
// (a plain text, so that no temporary stands in the caller's awaited expression).
// A step that does nothing (for a page that went before its step ran).
inline QCoro::Task<> done() { co_return; }

inline QCoro::Task<CardOrder::Ptr> answered(const char* doing, QCoro::Task<CardOrder::Ptr> call) {
  try {
    co_return co_await std::move(call);
  } catch (const std::exception& e) {
    qCInfo(lcUi) << doing << ": the store server did not answer the change:" << e.what();
    co_return CardOrder::Ptr();
  }
}

}  // namespace CardOrderPageKit
