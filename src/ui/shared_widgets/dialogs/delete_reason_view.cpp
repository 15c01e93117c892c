#include "ui/shared_widgets/dialogs/delete_reason_view.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "services/store/data/data_service.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"

QList<VoidReason> DeleteReasonView::reasonsFor(const QString& type) {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data) return {};
  // A reason the store removed is not offered.
  QList<VoidReason> reasons;
  for (const VoidReason& reason : type == QStringLiteral("order") ? data->voidReasons : data->deleteItemReasons)
    if (!reason.isDeleted.value_or(false)) reasons.append(reason);
  return reasons;
}

DeleteReasonView::DeleteReasonView(QString type, QWidget* parent)
    : DialogCard(
          [] {
            DialogCard::Options o;
            o.key = QStringLiteral("DeleteReasonView");
            o.titleLook = DialogCard::TitleLook::band;
            o.title = i18n(QStringLiteral("deteleReason"));
            o.titleHeight = hi(90);
            o.titleFontSize = spi(40);
            o.radius = ri(8);
            o.width = wi(600);
            o.padding = QMargins(wi(16), hi(16), wi(16), hi(16));
            o.spacing = hi(16);
            return o;
          }(),
          parent),
      _type(std::move(type)) {
  _reasons = reasonsFor(_type);
  _chosen = VoidReason::defaultName(_reasons);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("DeleteReasonViewList"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* list = new QWidget(scroll);
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(12));
  for (int i = 0; i < _reasons.size(); ++i) {
    Button::Options b;
    b.key = QStringLiteral("DeleteReasonViewReason%1").arg(i);
    b.text = _reasons[i].name.value_or(QString());
    b.height = hi(80);
    b.fontSize = spi(28);
    b.radius = ri(8);
    b.elevation = 0;
    b.onPressed = [this, i] { choose(i); };
    auto* button = new Button(b, list);
    _buttons.append(button);
    column->addWidget(button);
  }
  column->addStretch(1);
  scroll->setWidget(list);
  KitStyle::clearScroll(scroll);
  const int rows = int(_reasons.size());
  const int wanted = rows * (hi(80) + hi(12));
  scroll->setFixedHeight(std::clamp(wanted, hi(500), hi(700)));
  body()->addWidget(scroll);

  // Why OK does not close: no reason chosen yet, or a store that has set none (then OK closes
  // with nothing, and nothing is deleted or voided).
  _hint = new QLabel(this);
  _hint->setObjectName(QStringLiteral("DeleteReasonViewHint"));
  _hint->setWordWrap(true);
  _hint->setAlignment(Qt::AlignCenter);
  _hint->setFont(KitStyle::font(ThemeScope::current(), spi(26)));
  KitStyle::inkText(_hint, KitStyle::Ink::danger);
  _hint->setText(i18n(QStringLiteral("deleteReason.noneSet")));
  _hint->setVisible(_reasons.isEmpty());
  body()->addWidget(_hint);

  Button::Options ok;
  ok.key = QStringLiteral("DeleteReasonViewOk");
  ok.text = QStringLiteral("OK");
  ok.height = hi(90);
  ok.fontSize = spi(30);
  ok.radius = ri(8);
  ok.elevation = 0;
  ok.backgroundInk = KitStyle::Ink::primary;
  ok.borderInk = KitStyle::Ink::primary;
  ok.textInk = KitStyle::Ink::onPrimary;
  ok.onPressed = [this] { confirm(); };
  body()->addWidget(new Button(ok, this));
  _restyleButtons();
}

void DeleteReasonView::choose(int index) {
  if (index < 0 || index >= _reasons.size()) return;
  const std::optional<QString>& name = _reasons[index].name;
  if (!name) return;
  _chosen = *name;
  if (_hint && !_reasons.isEmpty()) _hint->setVisible(false);
  _restyleButtons();
}

void DeleteReasonView::confirm() {
  if (_closed) return;
  Route* route = Navigator::routeOf(this);
  if (!route || !route->navigator()) return;
  if (_chosen.isEmpty() && !_reasons.isEmpty()) {
    // A delete or void always carries its reason: the dialog stays until one is chosen.
    _hint->setText(i18n(QStringLiteral("deleteReason.choose")));
    _hint->setVisible(true);
    return;
  }
  _closed = true;
  // A store without reasons: nothing to give, and the caller stops.
  route->navigator()->removeRoute(route, _chosen.isEmpty() ? QVariant() : QVariant(_chosen));
}

void DeleteReasonView::_restyleButtons() {
  for (int i = 0; i < _buttons.size(); ++i) {
    // Held by name: two reasons of the same name are chosen together.
    const bool on = !_chosen.isEmpty() && _reasons[i].name == _chosen;
    if (on)
      _buttons[i]->setInks(KitStyle::Ink::primary, KitStyle::Ink::primary, KitStyle::Ink::onPrimary);
    else
      _buttons[i]->setInks(KitStyle::Ink::cardFill, KitStyle::Ink::primary, KitStyle::Ink::selection);
  }
}

QCoro::Task<std::optional<QString>> DeleteReasonView::show(QWidget* context, QString type) {
  QPointer<Navigator> nav(context ? Navigator::rootOf(context) : nullptr);
  if (!nav) co_return std::nullopt;
  auto* view = new DeleteReasonView(std::move(type));
  const DialogOptions options = DialogOptions().dismissible(true).named(QStringLiteral("DeleteReasonView"));
  const QVariant value = co_await nav->showDialog(view, options);
  if (value.metaType() != QMetaType::fromType<QString>()) co_return std::nullopt;
  co_return value.toString();
}

