/*
 * Gives the order preview tests one set of includes, short aliases for the two action enums, a
 * GoogleTest printer for payment rows and the step from JSON to Order. PrintTo sits in the
 * namespace of the row type because GoogleTest finds it by argument-dependent lookup.
 */
#pragma once

// What the order preview tests share: the order and store builders.
#include "ui/front_ends/landscape/widgets/order_preview/order_preview.h"

#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_widgets_test_support.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/order_detail_preview.h"
#include "ui/front_ends/landscape/widgets/order_preview/order_stamps.h"
#include "ui/front_ends/landscape/widgets/payment_info_view.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/math_utils.h"
#include "utils/async/spawn.h"

using landscape::OrderDetailPreview;
using landscape::OrderPreview;
using landscape::OrderPreviewAction;
using landscape::OrderPreviewDineinActionButton;
using landscape::PaymentInfoView;

namespace landscape {
// Readable rows in failures.
inline void PrintTo(const PaymentInfoView::Row& row, std::ostream* os) {
  *os << "{" << row.key.toStdString() << (row.translated ? "" : " (name)") << ", " << row.value.toStdString()
      << (row.isBold ? ", bold" : "") << "}";
}
}  // namespace landscape
namespace {



using PA = OrderPreviewAction;
using DA = OrderPreviewDineinActionButton;

// The result of fromJson is dereferenced at once, so the JSON must describe an order that it
// accepts.
inline Order _previewOrder(Json o) { return *Order::fromJson(o); }

using Kind = OrderDetailPreview::RowKind;

}  // namespace
