#pragma once

// Pieces the card-order pages share: their text labels and the card-order answer of a
// store-server change.

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QString>

#include <exception>
#include <utility>

#include "models/general/card_order/card_order.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/log_categories.h"

namespace CardOrderPageKit {

// A label of the page in the theme's font at the scaled size, in one of the kit's inks.
inline QLabel* text(QWidget* parent, const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  KitStyle::inkText(label, ink);
  return label;
}

// The card order a store-server change answers, or null when it failed: the request's
// interceptor has told the staff, so the failure is only logged under what the page was doing
// (a plain text, so that no temporary stands in the caller's awaited expression).
inline QCoro::Task<CardOrder::Ptr> answered(const char* doing, QCoro::Task<CardOrder::Ptr> call) {
  try {
    co_return co_await std::move(call);
  } catch (const std::exception& e) {
    qCInfo(lcUi) << doing << ": the store server did not answer the change:" << e.what();
    co_return CardOrder::Ptr();
  }
}

}  // namespace CardOrderPageKit
