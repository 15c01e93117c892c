#include "ui/front_ends/landscape/pages/taking_order_page/widgets/mini_modifier_view.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <limits>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/variant_group.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/taking_order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/option_button.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Fire and forget: the strip does not wait for the answer, and a failure changes nothing.
QCoro::Task<> _miniCall(QCoro::Task<Order::Ptr> call) {
  try {
    co_await std::move(call);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "options: the change was not made:" << e.what();
  }
}

}  // namespace

MiniModifierView::MiniModifierView(SelectedOrderItem::Ptr selectedItem, std::shared_ptr<MenuItem> menuItem,
                                   QWidget* parent)
    : QWidget(parent), _selected(std::move(selectedItem)), _item(std::move(menuItem)) {
  setObjectName("MiniModifierView");
  ScreenWatch::follow(this,
                      {.holders = {TakingOrder::providerName, DataService::providerName, PosTerminalSettings::providerName,
                                   LanguageCode::providerName}},
                      [this] { _build(); });
  _build();
}

MiniModifierView::LineOptions MiniModifierView::_readLine() const {
  LineOptions out;
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order || !_selected) return out;
  if (_selected->rowType == QLatin1String("detail")) {
    const OrderDetail::Ptr line = order->getDetail(_selected->rowId);
    if (!line) return out;
    for (const OrderModifierDetail& m : line->modifierList) out.chosenModifiers.append(m.modifierItemID);
    out.currentVariant = line->variantID;
    if (const auto entry = LocalStorage::getMenuBookItem(line->menuID.value_or(0), line->menuItemID))
      for (const auto& price : entry->getEnabledPrices())
        if (price->variantId) out.enabledVariants.append(*price->variantId);
  } else if (_selected->rowType == QLatin1String("combo_detail")) {
    const OrderDetail::Ptr parent = order->getDetail(_selected->parentPath.value_or(QString()));
    if (!parent) return out;
    const OrderComboDetail* combo = nullptr;
    for (const OrderComboDetail& c : parent->comboDetailsList)
      if (c.id == _selected->rowId) combo = &c;
    if (!combo) return out;
    for (const OrderModifierDetail& m : combo->modifierList) out.chosenModifiers.append(m.modifierItemID);
    out.currentVariant = combo->variantID;
    const auto* parentItem = LocalStorage::menuItemMap().find(parent->menuItemID);
    if (!parentItem || !*parentItem) return out;
    const auto section = (*parentItem)->getComboSection(combo->comboSectionID.value_or(QString()));
    const auto choice = section ? section->getComboItem(combo->menuItemID) : nullptr;
    if (!choice) return out;
    for (const ComboItemPrice& price : choice->getEnabledPrices())
      if (price.variantId) out.enabledVariants.append(*price.variantId);
  }
  return out;
}

void MiniModifierView::_clear() {
  for (QScrollArea* row : _rows) {
    row->hide();
    row->setParent(nullptr);
    row->deleteLater();
  }
  _rows.clear();
  _variantButtons.clear();
  _modifierRows.clear();
}

void MiniModifierView::_build() {
  _clear();
  if (!_item) {
    emit rowsChanged();
    return;
  }
  const LineOptions line = _readLine();
  const qint64 language = optionLanguage();
  const int fontSize = optionFontSize();
  if (!line.enabledVariants.isEmpty())
    _variantView(_item->getVariantItems(line.enabledVariants), line.currentVariant, language, fontSize);
  for (const char* type : {"0", "1"}) {
    QList<std::shared_ptr<MenuItemModifierGroup>> groups;
    for (const auto& link : _item->modifierGroups)
      if (link && link->modifierGroup && link->modifierGroup->type == QLatin1String(type)) groups.append(link);
    if (!groups.isEmpty())
      _modifierView(QStringLiteral("MiniModifierRow_%1").arg(QLatin1String(type)), groups, line.chosenModifiers,
                    language, fontSize);
  }
  _layout();
  emit rowsChanged();
}

QScrollArea* MiniModifierView::_row(const QString& key, QWidget* strip) {
  auto* area = new QScrollArea(this);
  area->setObjectName(key);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setWidgetResizable(false);
  area->setWidget(strip);
  KitStyle::seeThroughScroll(area);
  strip->setAutoFillBackground(false);
  _rows.append(area);
  return area;
}

OptionButton* MiniModifierView::_createButton(const QString& key, const QString& text, bool chosen, int fontSize) {
  const AppTheme theme = ThemeScope::current();
  OptionButton::Look look{.fill = KitStyle::ink(theme, chosen ? KitStyle::Ink::primary : KitStyle::Ink::cardFill),
                          .ink = KitStyle::ink(theme, chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::selection),
                          .border = std::nullopt,
                          .fontSize = fontSize};
  const QSize size(std::max(40, int(ResponsiveUtils::getMenuItemWidthByScreenSize(this))), OptionButton::kHeight);
  return new OptionButton(key, text, look, size);
}

void MiniModifierView::_variantView(QList<std::shared_ptr<VariantItem>> items, std::optional<qint64> current,
                                    qint64 language, int fontSize) {
  // A variant without a place goes after the placed ones.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return a->orderIndex.value_or(std::numeric_limits<qint64>::max()) <
           b->orderIndex.value_or(std::numeric_limits<qint64>::max());
  });
  auto* strip = new QWidget;
  int x = 0;
  const SelectedOrderItem::Ptr line = _selected;
  for (const auto& variant : items) {
    const qint64 id = variant->id;
    OptionButton* button = _createButton(QStringLiteral("miniVariantButton_%1").arg(id),
                                         ItemNameUtil::getVariantName(id, language), current && *current == id, fontSize);
    button->setParent(strip);
    button->move(x, 0);  // the scroll bar, when shown, sits in the room below
    x += button->width() + kGap;
    connect(button, &QAbstractButton::clicked, this,
            [this, line, id] { spawn(_miniCall(TakingOrder::read()->setVariant(line, id)), this); });
    _variantButtons.append(button);
  }
  strip->resize(x, kRowHeight);
  _row("MiniVariantRow", strip);
}

void MiniModifierView::_modifierView(const QString& key, const QList<std::shared_ptr<MenuItemModifierGroup>>& groups,
                                     const QList<qint64>& chosen, qint64 language, int fontSize) {
  auto* strip = new QWidget;
  int x = 0;
  QList<OptionButton*> buttons;
  const SelectedOrderItem::Ptr line = _selected;
  for (const auto& link : groups) {
    const ModifierGroup::Ptr group = link->modifierGroup;
    for (const ModifierItem& option : group->modifierItems) {
      if (!option.enabled.value_or(false)) continue;
      const qint64 id = option.id;
      OptionButton* button = _createButton(QStringLiteral("miniModifierButton_%1").arg(id),
                                           ItemNameUtil::getModifierName(id, language), chosen.contains(id), fontSize);
      button->setParent(strip);
      button->move(x, 0);  // the scroll bar, when shown, sits in the room below
      x += button->width() + kGap;
      const qint64 groupId = link->modifierGroupID.value_or(group->id);
      connect(button, &QAbstractButton::clicked, this, [this, line, id, group, chosen, groupId] {
        if (OptionLimits::modifierPickRefused(*group, chosen, id)) {
          const QString name = ItemNameUtil::getModifierGroupName(groupId, optionLanguage());
          spawn(InfoAlert::show(this, OptionLimits::limitMessage(name, group->maxSelections)), this);
          return;
        }
        spawn(_miniCall(TakingOrder::read()->addModifier(line, id)), this);
      });
      buttons.append(button);
    }
  }
  strip->resize(x, kRowHeight);
  _row(key, strip);
  _modifierRows.append(buttons);
}

void MiniModifierView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _layout();
}

void MiniModifierView::_layout() {
  int y = 0;
  for (QScrollArea* row : _rows) {
    row->setGeometry(0, y, width(), kRowHeight);
    row->show();
    y += kRowHeight;
  }
  updateGeometry();
}

}  // namespace landscape
