#include "ui/shared_widgets/dialogs/confirm_alert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/screen_util.h"
#include "ui/shared_widgets/kit_dialog.h"


ConfirmAlert::ConfirmAlert(QString message, QWidget* parent)
    : DialogCard({.key = "ConfirmAlert",
                  .titleLook = TitleLook::band,
                  .title = "Notice",
                  .titleHeight = hi(100),
                  .titleFontSize = spi(30),
                  .onClose = [this] { closeDialog(this); },
                  .closeSize = spi(50),
                  .closeInset = spi(15),
                  .radius = spi(5),
                  .width = std::max(int(ScreenUtil::screenWidth() * 0.4), wi(776)),
                  .padding = QMargins(spi(25), spi(25), spi(25), spi(25)),
                  .spacing = spi(30)},
                 parent) {
  body()->addWidget(DialogParts::label(this, "ConfirmAlertMessage", message, spi(30), QFont::Normal, KitStyle::Ink::text));
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  const int buttonWidth = std::max(1, (int(ScreenUtil::screenWidth() * 0.4) - spi(70)) / 2);
  auto* no = DialogParts::button(this, "ConfirmAlertNo", "No", spi(30), QFont::Normal, DialogParts::outlined(spi(5)),
                                 [this] { closeDialog(this); }, hi(100));
  auto* yes = DialogParts::button(this, "ConfirmAlertYes", "Yes", spi(30), QFont::Normal, DialogParts::filled(spi(5)),
                                  [this] { closeDialog(this, true); }, hi(100));
  DialogParts::setFace(yes, {.border = KitStyle::Ink::primary, .radius = spi(5)});
  no->setFixedWidth(buttonWidth);
  yes->setFixedWidth(buttonWidth);
  setCancelButton(no);
  setDefaultButton(yes);
  row->addWidget(no);
  row->addStretch(1);
  row->addWidget(yes);
  body()->addLayout(row);
}

QCoro::Task<bool> ConfirmAlert::ask(QWidget* context, QString message, DialogOptions options) {
  auto* dialog = new ConfirmAlert(std::move(message));
  const std::optional<bool> answer = co_await askDialog<bool>(context, dialog, std::move(options));
  co_return answer.value_or(false);
}
