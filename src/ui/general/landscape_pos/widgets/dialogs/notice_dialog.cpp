/*
 * Builds a question card with a cancel and a confirm button, and offers a coroutine that shows it
 * and waits for the answer. The constructor puts the text and the button row into the body column
 * supplied by DialogCard, and each button closes the dialog with its own bool. That bool comes
 * back to show() inside a QVariant and leaves it as an optional, so a caller can tell a "no" from
 * no answer at all.
 */
#include "ui/general/landscape_pos/widgets/dialogs/notice_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/general/landscape_pos/widgets/pos_main_content.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

NoticeDialog::NoticeDialog(Options o, QWidget* parent)
    : DialogCard({.key = "NoticeDialog",
                  .titleLook = TitleLook::band,
                  .title = o.title.value_or(i18n("dialog.notice")),
                  .titleHeight = hi(90),
                  .titleFontSize = spi(30),
                  .titleWeight = QFont::Bold,
                  .radius = ri(16),
                  .padding = QMargins(0, hi(30), 0, hi(30)),
                  .spacing = hi(30)},
                 parent) {
  titleLabel()->setObjectName("NoticeDialogTitle");
  QVBoxLayout* column = body();
  auto* text = new QLabel(o.text, this);
  text->setObjectName("NoticeDialogText");
  text->setAlignment(Qt::AlignCenter);
  // Wrapping lets a long message grow downwards instead of stretching the line; sizeHint() then
  // makes room for the extra height.
  text->setWordWrap(true);
  text->setFont(KitStyle::font(ThemeScope::current(), spi(26)));
  text->setContentsMargins(16, 0, 16, 0);
  KitStyle::inkText(text, KitStyle::Ink::text);
  column->addWidget(text);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(wi(40), 0, wi(40), 0);
  row->setSpacing(wi(30));
  auto* cancel = new PrimaryColorButton({.key = "NoticeDialogCancel",
                                         .text = o.cancelText,
                                         .fontSize = spi(26),
                                         .width = wi(300),
                                         .height = hi(80),
                                         .onPressed = [this] { closeDialog(this, false); },
                                         .outlined = true},
                                        this);
  auto* confirm = new PrimaryColorButton({.key = "NoticeDialogConfirm",
                                          .text = o.confirmText,
                                          .fontSize = spi(26),
                                          .width = wi(300),
                                          .height = hi(80),
                                          .onPressed = [this] { closeDialog(this, true); }},
                                         this);
  row->addWidget(cancel);
  row->addWidget(confirm);
  column->addLayout(row);
}

// The width is fixed while the height has a floor: if hi(420) comes to 420, a card needing 300
// gets 420 and one needing 510 gets 510.
QSize NoticeDialog::sizeHint() const { return {wi(760), std::max(hi(420), DialogCard::sizeHint().height())}; }

// The context is read only before the wait, so it may go away while the dialog is open. Without a
// navigator no dialog is created and the result is nullopt.
QCoro::Task<std::optional<bool>> NoticeDialog::show(QWidget* context, QString message, QString cancel,
                                                    QString confirm) {
  Navigator* navigator = Navigator::of(context);
  if (!navigator && dialogNavigatorKey().currentNavigator()) navigator = dialogNavigatorKey().currentNavigator();
  if (!navigator) co_return std::nullopt;
  auto* dialog = new NoticeDialog({.text = std::move(message), .cancelText = std::move(cancel),
                                   .confirmText = std::move(confirm)},
                                  navigator);
  const QVariant result =
      co_await navigator->showDialog(dialog, DialogOptions().named("NoticeDialog").dismissible(false));
  // An invalid result carries neither button's value. It has to be caught here, since toBool()
  // would turn it into false and make it look like a cancel.
  if (!result.isValid()) co_return std::nullopt;
  co_return result.toBool();
}

}  // namespace landscape
