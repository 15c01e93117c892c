#include "ui/general/landscape_pos/widgets/dialogs/notice_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/general/landscape_pos/widgets/pos_main_content.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

NoticeDialog::NoticeDialog(Options o, QWidget* parent) : QFrame(parent) {
  setObjectName("NoticeDialog");
  const AppTheme theme = currentPosTheme();
  ThemeScope::set(this, theme);
  const QColor primary = AppTheme::color(theme.primaryColor);
  setStyleSheet(KitStyle::frameSheet("#NoticeDialog", Qt::white, Qt::transparent, 0, ri(16)));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, hi(30));
  column->setSpacing(hi(30));
  auto* title = new QLabel(o.title, this);
  title->setObjectName("NoticeDialogTitle");
  title->setAlignment(Qt::AlignCenter);
  title->setMinimumHeight(hi(90));
  title->setFont(KitStyle::boldFont(theme, spi(30)));
  title->setStyleSheet(QString("background: %1; color: white; border-top-left-radius: %2px; border-top-right-radius: %2px;")
                           .arg(KitStyle::css(primary))
                           .arg(ri(16)));
  column->addWidget(title);
  auto* text = new QLabel(o.text, this);
  text->setObjectName("NoticeDialogText");
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFont(KitStyle::font(theme, spi(26)));
  text->setStyleSheet("color: #333333; padding: 0 16px;");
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

QSize NoticeDialog::sizeHint() const { return {wi(760), std::max(hi(420), QFrame::sizeHint().height())}; }

}  // namespace landscape
