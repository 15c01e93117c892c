#include "ui/shared_widgets/confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/runtime/navigator.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"

ConfirmDialog::ConfirmDialog(QString title, QString message, QWidget* parent, YesAction onYes) : QWidget(parent) {
  setObjectName("ConfirmDialog");
  setAttribute(Qt::WA_StyledBackground);
  const AppTheme theme = ThemeScope::of(parent);
  const QColor primary = AppTheme::color(theme.primaryColor);
  setFixedWidth(400);
  setStyleSheet(KitStyle::frameSheet("ConfirmDialog", Qt::white, {}, 0, 4));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QLabel(title, this);
  header->setObjectName("ConfirmDialogTitle");
  header->setFixedHeight(50);
  header->setAlignment(Qt::AlignCenter);
  header->setFont(KitStyle::font(theme, 25));
  header->setStyleSheet(QString("QLabel { background: %1; color: white; border-top-left-radius: 4px;"
                                " border-top-right-radius: 4px; }")
                            .arg(KitStyle::css(primary)));
  column->addWidget(header);
  auto* text = new QLabel(message, this);
  text->setObjectName("ConfirmDialogMessage");
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFont(KitStyle::font(theme, 18));
  text->setStyleSheet("color: black;");
  auto* around = new QVBoxLayout();
  around->setContentsMargins(25, 25, 25, 25);
  around->addWidget(text);
  column->addLayout(around);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(25, 0, 25, 25);
  row->setSpacing(10);
  row->addWidget(new Button({.key = "ConfirmDialogNo", .height = 50, .onPressed = [this] { closeDialog(this, false); },
                             .backgroundColor = Qt::white, .radius = 8, .borderColor = primary, .text = "No",
                             .fontSize = 16, .textColor = primary},
                            this),
                 1);
  row->addWidget(new Button({.key = "ConfirmDialogYes", .height = 50, .onPressed =
                                 [this, onYes] {
                                   if (!onYes || onYes()) closeDialog(this, true);
                                 },
                             .backgroundColor = primary, .radius = 8, .borderColor = primary, .text = "Yes",
                             .fontSize = 16, .textColor = Qt::white},
                            this),
                 1);
  column->addLayout(row);
}

QCoro::Task<std::optional<bool>> ConfirmDialog::show(Navigator* navigator, QString title, QString message,
                                                     bool barrierDismissible, YesAction onYes) {
  auto* dialog = new ConfirmDialog(std::move(title), std::move(message), navigator, std::move(onYes));
  DialogOptions options = DialogOptions().named("ConfirmDialog").dismissible(barrierDismissible);
  const QVariant result = co_await navigator->showDialog(dialog, std::move(options));
  if (!result.isValid()) co_return std::nullopt;
  co_return result.toBool();
}
