#include "ui/front_ends/landscape/pages/taking_order_page/widgets/full_screen_modifier_view.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <limits>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/variant_group.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/option_button.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

QLabel* _fullScreenHeader(const QString& text, const QColor& ink, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(KitStyle::boldFont(ThemeScope::current(), 16));
  label->setWordWrap(true);
  KitStyle::inkText(label, ink);
  return label;
}

QList<qint64> _fullScreenChosenIds(const QList<OrderModifierDetail>& modifiers) {
  QList<qint64> ids;
  for (const OrderModifierDetail& m : modifiers) ids.append(m.modifierItemID);
  return ids;
}

}  // namespace

FullScreenModifierView::FullScreenModifierView(SelectedOrderItem::Ptr selectedItem,
                                               std::shared_ptr<PanelFlag> showPanel, QWidget* parent)
    : QWidget(parent), _selected(std::move(selectedItem)), _showPanel(std::move(showPanel)) {
  setObjectName("FullScreenModifierView");
  KitStyle::fill(this, KitStyle::Ink::panelFill);
  if (!_showPanel) _showPanel = std::make_shared<PanelFlag>(true);
  _scroll = new QScrollArea(this);
  _scroll->setObjectName("FullScreenModifierScroll");
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _scroll->setWidgetResizable(false);
  _column = new QWidget;
  _scroll->setWidget(_column);
  // The panel's fill shows through the column (the area fills what it is given otherwise).
  _column->setAutoFillBackground(false);
  KitStyle::seeThroughScroll(_scroll);
  connect(_showPanel.get(), &StateHolder::changed, this, [this] { _build(); });
  ScreenWatch::follow(this,
                      {.holders = {TakingOrder::providerName, DataService::providerName, PosTerminalSettings::providerName,
                                   LanguageCode::providerName}},
                      [this] { _build(); });
  _build();
}

void FullScreenModifierView::setSelectedItem(SelectedOrderItem::Ptr selectedItem) {
  _selected = std::move(selectedItem);
  _build();
}

QList<OptionButton*> FullScreenModifierView::variantButtons() const { return _variantButtons; }
QList<OptionButton*> FullScreenModifierView::modifierButtons() const { return _modifierButtons; }

QStringList FullScreenModifierView::headerTexts() const {
  QStringList out;
  for (QWidget* block : _blocks)
    if (auto* label = qobject_cast<QLabel*>(block)) out.append(label->text());
  return out;
}

void FullScreenModifierView::_setHasContent(bool shown) {
  setVisible(shown);
  if (shown == _hasContent) return;
  _hasContent = shown;
  emit contentChanged(shown);
}

void FullScreenModifierView::_clearBody() {
  for (QWidget* block : _blocks) {
    block->hide();
    block->setParent(nullptr);
    block->deleteLater();
  }
  _blocks.clear();
  _variantButtons.clear();
  _modifierButtons.clear();
  if (_done) {
    _done->hide();
    _done->setParent(nullptr);
    _done->deleteLater();
    _done = nullptr;
  }
}

void FullScreenModifierView::_build() {
  _clearBody();
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order || !_selected) return _setHasContent(false);
  if (_selected->rowType == QLatin1String("detail")) {
    OrderDetail::Ptr line;
    for (const OrderDetail::Ptr& d : order->detailList())
      if (d && d->id == _selected->rowId) {
        line = d;
        break;
      }
    if (!line) return _setHasContent(false);
    const std::shared_ptr<MenuMenuItem> entry = LocalStorage::getMenuBookItem(line->menuID.value_or(0), line->menuItemID);
    const std::shared_ptr<MenuItem> item = entry ? entry->menuItem : nullptr;
    if (!item || !item->isFullScreenModifiers || (item->variantGroups.isEmpty() && item->modifierGroups.isEmpty()))
      return _setHasContent(false);
    _getDetailItemBody(*line, *entry, *item);
  } else if (_selected->rowType == QLatin1String("combo_detail")) {
    const OrderDetail::Ptr parentLine = order->getDetail(_selected->parentPath.value_or(QString()));
    if (!parentLine) return _setHasContent(false);
    const OrderComboDetail* combo = nullptr;
    for (const OrderComboDetail& c : parentLine->comboDetailsList)
      if (c.id == _selected->rowId) combo = &c;
    if (!combo) return _setHasContent(false);
    const auto* parentItem = LocalStorage::menuItemMap().find(parentLine->menuItemID);
    const auto* ownItem = LocalStorage::menuItemMap().find(combo->menuItemID);
    if (!parentItem || !*parentItem || !ownItem || !*ownItem) return _setHasContent(false);
    const MenuItem& own = **ownItem;
    if (!own.isFullScreenModifiers || (own.variantGroups.isEmpty() && own.modifierGroups.isEmpty()))
      return _setHasContent(false);
    _getComboItemBody(*combo, **parentItem, own);
  } else {
    return _setHasContent(false);
  }
  if (!_showPanel->state()) {
    _clearBody();
    return _setHasContent(false);
  }
  _setHasContent(true);
  _layout();
}

void FullScreenModifierView::_getDetailItemBody(const OrderDetail& line, const MenuMenuItem& entry, const MenuItem& item) {
  QList<qint64> enabled;
  for (const auto& price : entry.prices)
    if (price && (price->isActived.value_or(false) || price->enabled.value_or(false)) && price->variantId)
      enabled.append(*price->variantId);
  _body(item, enabled, line.variantID, _fullScreenChosenIds(line.modifierList), false);
}

void FullScreenModifierView::_getComboItemBody(const OrderComboDetail& combo, const MenuItem& parent,
                                               const MenuItem& item) {
  QList<qint64> enabled;
  for (const auto& section : parent.comboSections) {
    if (!section || section->id != combo.comboSectionID) continue;
    for (const auto& choice : section->items) {
      if (!choice || choice->menuItemId != combo.menuItemID) continue;
      for (const ComboItemPrice& price : choice->prices)
        if (price.enabled.value_or(false) && price.variantId) enabled.append(*price.variantId);
      break;
    }
    break;
  }
  const QList<OrderModifierDetail> modifiers(combo.modifierList.begin(), combo.modifierList.end());
  _body(item, enabled, combo.variantID, _fullScreenChosenIds(modifiers), true);
}

void FullScreenModifierView::_body(const MenuItem& item, const QList<qint64>& enabledVariants,
                                   std::optional<qint64> currentVariant, const QList<qint64>& chosenModifiers,
                                   bool forCombo) {
  _forCombo = forCombo;
  if (!_showPanel->state()) return;
  const qint64 language = optionLanguage();
  const int fontSize = optionFontSize();
  if (!item.variantGroups.isEmpty() && item.variantGroups.first() && item.variantGroups.first()->variantGroup)
    _buildVariants(*item.variantGroups.first()->variantGroup, enabledVariants, currentVariant, language, fontSize);
  _getModifiers(item, chosenModifiers, language, fontSize);
  const int doneWidth = forCombo ? std::max(40, int(ResponsiveUtils::getMenuWidthByScreenSize(this))) : 300;
  const int doneHeight = forCombo ? std::max(30, doneWidth / 2) : 100;
  auto* done = new Button({.key = "FullScreenModifierDone",
                           .height = doneHeight,
                           .width = doneWidth,
                           .onPressed = [this] { _doneOnClicked(); },
                           .radius = 4,
                           .text = i18n("done"),
                           .fontSize = forCombo ? 16 : 30},
                          this);
  done->show();
  _done = done;
}

void FullScreenModifierView::_buildVariants(const VariantGroup& group, const QList<qint64>& enabledIds,
                                            std::optional<qint64> current, qint64 language, int fontSize) {
  const AppTheme theme = ThemeScope::current();
  _blocks.append(_fullScreenHeader(ItemNameUtil::languageChange(group.nameList, language, true),
                                   AppTheme::color(theme.primaryColor), _column));
  auto* flow = new MenuFlowPanel(kGap, _column);
  flow->setObjectName("FullScreenVariants");
  const QSize size(std::max(40, int(ResponsiveUtils::getMenuWidthByScreenSize(this))), OptionButton::kHeight);
  for (qint64 id : enabledIds) {
    std::shared_ptr<VariantItem> variant;
    for (const auto& v : group.variantList)
      if (v && v->id == id) variant = v;
    if (!variant) continue;
    const bool chosen = current && *current == id;
    OptionButton::Look look{.fill = KitStyle::ink(theme, chosen ? KitStyle::Ink::primary : KitStyle::Ink::cardFill),
                            .ink = KitStyle::ink(theme, chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::selection),
                            .border = std::nullopt,
                            .fontSize = fontSize};
    auto* button = new OptionButton(QStringLiteral("variantButton_%1").arg(id),
                                    ItemNameUtil::languageChange(variant->nameList, language, true), look, size);
    connect(button, &QAbstractButton::clicked, this, [this, id] { spawn(_variantOnClicked(id), this); });
    flow->add(button);
    _variantButtons.append(button);
  }
  _blocks.append(flow);
}

void FullScreenModifierView::_getModifiers(const MenuItem& item, const QList<qint64>& chosen, qint64 language,
                                           int fontSize) {
  const AppTheme theme = ThemeScope::current();
  QList<std::shared_ptr<MenuItemModifierGroup>> links = item.modifierGroups;
  // A link without a place goes after the placed ones.
  std::stable_sort(links.begin(), links.end(), [](const auto& a, const auto& b) {
    const qint64 left = a && a->orderIndex ? *a->orderIndex : std::numeric_limits<qint64>::max();
    const qint64 right = b && b->orderIndex ? *b->orderIndex : std::numeric_limits<qint64>::max();
    return left < right;
  });
  const QSize size(std::max(40, int(ResponsiveUtils::getMenuWidthByScreenSize(this))), OptionButton::kHeight);
  for (const auto& link : links) {
    if (!link || !link->modifierGroup) continue;
    const ModifierGroup& group = *link->modifierGroup;
    const QColor own = optionGroupColor(group.color);
    const QColor headerInk = own.isValid() ? own : AppTheme::color(theme.primaryColorDark);
    const QString groupName = ItemNameUtil::getModifierGroupName(link->modifierGroupID.value_or(group.id), language);
    _blocks.append(_fullScreenHeader(groupName + " " + group.getRequirementsString(), headerInk, _column));
    auto* flow = new MenuFlowPanel(kGap, _column);
    flow->setObjectName(QStringLiteral("FullScreenModifierGroup_%1").arg(group.id));
    const ModifierGroup::Ptr groupPtr = link->modifierGroup;
    for (const ModifierItem& option : group.modifierItems) {
      if (!option.enabled.value_or(false)) continue;
      const bool isChosen = chosen.contains(option.id);
      OptionButton::Look look{
          .fill = isChosen ? (own.isValid() ? own : KitStyle::ink(theme, KitStyle::Ink::primaryDark))
                           : KitStyle::ink(theme, KitStyle::Ink::cardFill),
          .ink = isChosen ? KitStyle::ink(theme, KitStyle::Ink::onPrimary)
                          : (own.isValid() ? own : KitStyle::ink(theme, KitStyle::Ink::selection)),
          .border = std::nullopt,
          .fontSize = fontSize};
      auto* button = new OptionButton(QStringLiteral("modifierButton_%1").arg(option.id),
                                      ItemNameUtil::languageChange(option.nameList, language), look, size);
      connect(button, &QAbstractButton::clicked, this, [this, option, groupPtr, chosen, groupName] {
        if (OptionLimits::modifierPickRefused(*groupPtr, chosen, option.id)) {
          spawn(InfoAlert::show(this, OptionLimits::limitMessage(groupName, groupPtr->maxSelections)), this);
          return;
        }
        spawn(_modifierOnClicked(option), this);
      });
      flow->add(button);
      _modifierButtons.append(button);
    }
    _blocks.append(flow);
  }
}

void FullScreenModifierView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _layout();
}

void FullScreenModifierView::_layout() {
  const int margin = _forCombo ? 10 : 0;
  const int footer = _done ? _done->height() + 2 * kBlockGap : 0;
  _scroll->setGeometry(0, 0, width(), std::max(0, height() - footer));
  const int scrollBar = _scroll->verticalScrollBar()->sizeHint().width();
  const int w = std::max(0, width() - scrollBar - 2 * margin);
  int y = margin;
  for (QWidget* block : _blocks) {
    if (auto* flow = qobject_cast<MenuFlowPanel*>(block)) {
      y += kBlockGap;
      const int h = flow->relayout(w);
      flow->move(margin, y);
      y += h + kBlockGap;
    } else {
      const int h = block->heightForWidth(w) > 0 ? block->heightForWidth(w) : block->sizeHint().height();
      block->setGeometry(margin, y, w, h);
      y += h;
    }
    block->show();
  }
  _column->resize(width() - scrollBar, y + margin);
  if (_done) _done->move((width() - _done->width()) / 2, height() - _done->height() - kBlockGap);
}

QCoro::Task<> FullScreenModifierView::_variantOnClicked(qint64 variantId) {
  const auto& selection = SelectedOrderItems::read()->state();
  if (selection.size() != 1) co_return;
  const SelectedOrderItem::Ptr line = selection.first();
  try {
    co_await TakingOrder::read()->setVariant(line, variantId);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "options: the variant was not set:" << e.what();
  }
}

QCoro::Task<> FullScreenModifierView::_modifierOnClicked(ModifierItem item) {
  const auto& selection = SelectedOrderItems::read()->state();
  if (selection.size() != 1) co_return;
  const SelectedOrderItem::Ptr line = selection.first();
  try {
    co_await TakingOrder::read()->addModifier(line, item.id);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "options: the modifier was not changed:" << e.what();
  }
}

void FullScreenModifierView::_doneOnClicked() { _showPanel->setState(false); }

}  // namespace landscape
