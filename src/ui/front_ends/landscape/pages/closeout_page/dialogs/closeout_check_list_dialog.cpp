/*
 * Builds a dialog with one line per close-out check and reports how the user left it. The buttons
 * close it with a QVariant whose type carries the meaning: a bool for Cancel or Closeout, a string
 * for the page to visit. The static ask method shows the dialog, awaits that value and sorts it by
 * type into a CheckListResult. The dialog runs no checks itself; it shows the three flags it is
 * given.
 */
#include "ui/front_ends/landscape/pages/closeout_page/dialogs/closeout_check_list_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"

namespace {
constexpr char32_t kCheckFailedGlyph = 0xF329;
constexpr char32_t kCheckPassedGlyph = 0xF353;
}  // namespace

// Pairs each flag with its label and the page behind its View button. The three parameters are all
// bool, so swapped arguments still compile and would mark the wrong row; the order is all orders,
// online orders, card transactions, the same in the constructor and in ask. Example: rowsOf(false,
// true, true) fails just the first row, so View is enabled for "/orders-overview" alone.
QList<CloseoutCheckListDialog::Row> CloseoutCheckListDialog::rowsOf(bool allOrdersClosed, bool allOnlineOrdersComplete,
                                                                    bool ccTransactionsBatched) {
  return {{"closeoutPage.checklistAllOrders", "/orders-overview", allOrdersClosed},
          {"closeoutPage.checklistOnlineOrders", "/online-order", allOnlineOrdersComplete},
          {"closeoutPage.checklistBatch", "/cc-transaction", ccTransactionsBatched}};
}

CloseoutCheckListDialog::CloseoutCheckListDialog(bool allOrdersClosed, bool allOnlineOrdersComplete,
                                                 bool ccTransactionsBatched, QWidget* parent)
    : DialogCard({.key = "CloseoutCheckListDialog",
                  .titleLook = TitleLook::band,
                  .title = i18n("closeoutPage.closeoutChecklist"),
                  .titleHeight = 50,
                  .titleFontSize = 20,
                  .titleWeight = 600,
                  .radius = 4,
                  .width = kWidth,
                  .padding = QMargins(20, 10, 20, 16),
                  .spacing = 8},
                 parent) {
  setFixedSize(kWidth, kHeight);
  const AppTheme theme = ThemeScope::current();
  const QList<Row> rows = rowsOf(allOrdersClosed, allOnlineOrdersComplete, ccTransactionsBatched);
  for (const Row& row : rows) {
    // A stretch before each row and one more after the loop share the spare height of the
    // fixed-size card evenly around the rows.
    body()->addStretch();
    auto* line = new QHBoxLayout;
    auto* label = new QLabel(i18n(row.labelKey), this);
    // mid(1) drops the leading slash, so "/online-order" gives the object name
    // "CloseoutCheckListLabel-online-order".
    label->setObjectName("CloseoutCheckListLabel-" + row.route.mid(1));
    label->setFont(KitStyle::font(theme, 18));
    KitStyle::inkText(label, KitStyle::Ink::text);
    line->addWidget(label, 1);
    auto* mark = new QLabel(this);
    mark->setObjectName("CloseoutCheckListMark-" + row.route.mid(1));
    mark->setProperty("passed", row.passed);
    // The ink is baked into the pixmap, so the mark has to be drawn again when the theme changes.
    // The lambda holds its own copy of passed because it outlives the loop and the rows list.
    const auto paintMark = [mark, passed = row.passed] {
      mark->setPixmap(IconProvider::instance().glyph(passed ? kCheckPassedGlyph : kCheckFailedGlyph, 26,
                                                     KitStyle::ink(passed ? KitStyle::Ink::passed : KitStyle::Ink::warning)));
    };
    paintMark();
    ScreenWatch::onTheme(mark, paintMark);
    line->addWidget(mark);
    const QString route = row.route;
    auto* view = new Button({.key = "CloseoutCheckListView-" + row.route.mid(1),
                             .height = 36,
                             .width = 90,
                             .onPressed = [this, route] { closeDialog(this, route); },
                             .radius = 4,
                             .text = i18n("closeoutPage.view"),
                             .fontSize = 16,
                             .backgroundInk = KitStyle::Ink::primary,
                             .borderInk = KitStyle::Ink::primary},
                            this);
    view->setEnabled(!row.passed);
    line->addWidget(view);
    body()->addLayout(line);
  }
  body()->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  buttons->addWidget(new Button({.key = "CloseoutCheckListCancel",
                                 .height = 60,
                                 .onPressed = [this] { closeDialog(this, false); },
                                 .radius = 4,
                                 .text = i18n("cancel"),
                                 .fontSize = 20,
                                 .backgroundInk = KitStyle::Ink::cardFill,
                                 .borderInk = KitStyle::Ink::primary,
                                 .textInk = KitStyle::Ink::primary},
                                this),
                     1);
  buttons->addWidget(new Button({.key = "CloseoutCheckListCloseout",
                                 .height = 60,
                                 .onPressed = [this] { closeDialog(this, true); },
                                 .radius = 4,
                                 .text = i18n("closeout"),
                                 .fontSize = 20,
                                 .backgroundInk = KitStyle::Ink::primary,
                                 .borderInk = KitStyle::Ink::primary},
                                this),
                     1);
  body()->addLayout(buttons);
}

// Resolves once the dialog has closed. Without a navigator nothing is shown and the caller gets a
// default result, just as for an answer that is neither a bool nor a string.
QCoro::Task<CheckListResult> CloseoutCheckListDialog::ask(Navigator* navigator, bool allOrdersClosed,
                                                          bool allOnlineOrdersComplete, bool ccTransactionsBatched) {
  if (!navigator) co_return CheckListResult{};
  const QVariant answer = co_await navigator->showDialog(
      new CloseoutCheckListDialog(allOrdersClosed, allOnlineOrdersComplete, ccTransactionsBatched),
      DialogOptions().named("closeoutCheckList").dismissible(false));
  CheckListResult result;
  // The type is tested before any conversion because QVariant converts freely: toBool on
  // "/online-order" yields true, so a View tap would otherwise count as consent to close out.
  if (answer.metaType() == QMetaType::fromType<bool>()) {
    result.proceed = answer.toBool();
  } else if (answer.metaType() == QMetaType::fromType<QString>()) {
    result.route = answer.toString();
  }
  co_return result;
}
