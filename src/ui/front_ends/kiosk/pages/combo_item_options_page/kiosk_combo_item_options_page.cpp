#include "ui/front_ends/kiosk/pages/combo_item_options_page/kiosk_combo_item_options_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "local_storage/item_name_util.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/store/data/data.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/selected_order_items.h"
#include "utils/async/providers.h"
#include "services/store/data/data_service.h"
#include "services/store/option/option_holders.h"
#include "ui/front_ends/kiosk/pages/modifications_page/kiosk_modifications_page.h"
#include "ui/front_ends/kiosk/widgets/kiosk_buttons.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace kiosk {
namespace combo_options {

constexpr char32_t kMinusGlyph = 62238;
constexpr char32_t kPlusGlyph = 0xf3a7;  // the icon set's plus (as on the cart)
constexpr int kTileWidth = 235;

qint64 _language() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

qint64 _heldQuantity(const std::optional<OrderComboDetail>& combo, qint64 modifierId) {
  if (!combo) return 0;
  for (const OrderModifierDetail& m : combo->modifierList)
    if (m.modifierItemID == modifierId) return m.quantity;
  return 0;
}

// The combo line the page edits; none while nothing is selected (the empty record a refresh
// selects when the line holds no such choice counts as none).
std::optional<OrderComboDetail> _combo() {
  std::optional<OrderComboDetail> combo = OptionHolders::firstComboLine();
  if (combo && !combo->id) return std::nullopt;
  return combo;
}

QLabel* _heading(QWidget* parent, const QString& name, const QString& text, int size, KitStyle::Ink ink) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), QFont::DemiBold));
  KitStyle::inkText(label, ink);
  return label;
}

// A modifier tile: white with corners of 10, the name in the primary colour over the price, a
// thick outline in the secondary colour while the combo line holds it, and a badge with the
// held quantity.
class ModifierTile : public QWidget {
 public:
  ModifierTile(const QString& key, QString name, QString price, qint64 held, int height, std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), _name(std::move(name)), _price(std::move(price)), _held(held), _onTap(std::move(onTap)) {
    setObjectName(key);
    setFixedSize(wi(kTileWidth), height);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const AppTheme theme = ThemeScope::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool held = _held >= 1;
    const double border = held ? w(5) : 0;
    const QRectF card = QRectF(rect()).adjusted(border / 2 + 1, border / 2 + 1, -border / 2 - 1, -border / 2 - 1);
    p.setPen(held ? QPen(KitStyle::ink(KitStyle::Ink::primaryDark), border) : QPen(KitStyle::ink(KitStyle::Ink::outline), 1));
    p.setBrush(KitStyle::ink(KitStyle::Ink::cardFill));
    p.drawRoundedRect(card, r(10), r(10));
    const QRectF text = card.adjusted(w(12), h(12), -w(12), -h(12));
    p.setFont(KitStyle::boldFont(theme, spi(26)));
    p.setPen(KitStyle::ink(KitStyle::Ink::primary));
    p.drawText(text.adjusted(0, 0, 0, -h(40)), Qt::AlignCenter | Qt::TextWordWrap, _name);
    p.setFont(KitStyle::font(theme, spi(20)));
    p.setPen(KitStyle::ink(KitStyle::Ink::text));
    p.drawText(QRectF(text.left(), text.bottom() - h(40), text.width(), h(40)), Qt::AlignCenter, _price);
    if (held) {
      const double d = w(50);
      const QRectF badge(card.right() - d - w(4), card.top() + h(4), d, d);
      p.setPen(Qt::NoPen);
      p.setBrush(KitStyle::ink(KitStyle::Ink::primaryDark));
      p.drawEllipse(badge);
      p.setPen(KitStyle::ink(KitStyle::Ink::onPrimary));
      p.setFont(KitStyle::boldFont(theme, spi(20)));
      p.drawText(badge, Qt::AlignCenter, QStringLiteral("x") + QString::number(_held));
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QWidget::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint()) && _onTap) _onTap();
  }

 private:
  QString _name, _price;
  qint64 _held;
  std::function<void()> _onTap;
};

}  // namespace combo_options

ComboItemOptionsPage::ComboItemOptionsPage(ComboItem comboItem, QWidget* parent) : PageBase(parent), _item(std::move(comboItem)) {
  setObjectName("ComboItemOptionsPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  // The rules of the combo the choice is part of, on a guest's device.
  const MenuMenuItem::Ptr entry = Providers::read<SelectedMenuItem>(SelectedMenuItem::providerName)->state();
  if (entry && entry->menuItem) {
    _combo = entry->menuItem;
    _rules = std::make_shared<options::OptionRules>(_combo, entry->prices, options::Policy::selfOrder());
    _steps = _rules->choiceSteps(_item.sectionId.value_or(QString()), _item.menuItemId.value_or(0));
    for (const options::Step& step : _steps) {
      if (step.kind != options::StepKind::modifierGroup || !_item.menuItem) continue;
      for (const auto& link : _item.menuItem->modifierGroups)
        if (link && link->modifierGroup && link->modifierGroup->id == step.id) _groups << link->modifierGroup;
    }
  }

  GuardedAction::Options edit;
  edit.name = QStringLiteral("ComboItemOptionsPageEdit");
  edit.mask = false;  // the page stays usable; a tap meanwhile sends nothing
  edit.failureText = QStringLiteral("The choice could not be changed. Please try again.");
  edit.work = [this](GuardedRun&) -> QCoro::Task<ActionAnswer> {
    const options::StoreCall call = _call;
    const MenuItem::Ptr combo = _combo;
    const options::CallFailure failed = co_await options::sendStoreCall(call, combo);
    failed.rethrow();
    co_return ActionAnswer::accepted();
  };
  _edit = new GuardedAction(this, edit);
  shows({SelectedComboDetails::providerName, LanguageCode::providerName});
}

bool ComboItemOptionsPage::isSending() const { return _edit->isRunning(); }

void ComboItemOptionsPage::_tapOn(options::Tap tap, const QString& name, qint64 max) {
  if (_edit->isRunning() || !_rules) return;
  const OrderDetail::Ptr line = OptionHolders::firstOrderDetail();
  if (!line) return;
  tap.sectionId = _item.sectionId.value_or(QString());
  tap.comboChoice = _item.menuItemId.value_or(0);
  const OrderDetailReqBody before = _rules->fromLine(*line);
  const options::TapAnswer answer = _rules->tap(before, tap);
  if (answer.refusal != options::Refusal::none) {
    LoadingWidget::showMessage(KioskModificationsPage::refusalText(answer.refusal, name, max), 3000,
                               LoadingWidget::Position::center);
    return;
  }
  if (!answer.changed) return;
  _call = options::storeCallOf(before, answer.body, tap);
  if (_call.kind != options::StoreCall::Kind::none) _edit->trigger();
}

void ComboItemOptionsPage::build() {
  clearPage(this);
  const std::optional<OrderComboDetail> combo = combo_options::_combo();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(10), hi(10), wi(10), 0);
  column->setSpacing(hi(10));

  auto* card = new QWidget(this);
  card->setObjectName("ComboItemOptionsPageCard");
  KitStyle::fill(card, KitStyle::Ink::cardFill);
  KitStyle::shadow(card, wi(12), QPoint(0, hi(3)));
  auto* box = new QVBoxLayout(card);
  box->setContentsMargins(wi(20), hi(20), wi(20), hi(20));
  QScrollArea* area = touchScrollArea(card, QStringLiteral("ComboItemOptionsPageScroll"));
  auto* inner = new QWidget;
  auto* list = new QVBoxLayout(inner);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(hi(30));
  const bool sized = std::any_of(_steps.begin(), _steps.end(), [](const options::Step& step) {
    return step.kind == options::StepKind::variant;
  });
  if (sized) _buildSizes(list, combo);
  for (const ModifierGroup::Ptr& group : _groups) _buildGroup(list, group, combo);
  list->addStretch(1);
  area->setWidget(inner);
  keepScrollPosition(area, &_scroll);
  box->addWidget(area, 1);
  column->addWidget(card, 1);

  auto* footer = new QWidget(this);
  footer->setFixedHeight(hi(132));
  auto* row = new QHBoxLayout(footer);
  row->setContentsMargins(wi(10), hi(26), wi(10), hi(26));
  row->setSpacing(wi(20));
  Button::Options cancel = kioskButton(QStringLiteral("ComboItemOptionsPageCancel"), i18n(QStringLiteral("cancel")), KioskLook::outlined, {.width = 350, .height = 80, .fontSize = 32, .radius = 10, .elevation = 0});
  cancel.fontWeight = QFont::Bold;
  cancel.onPressed = [this] { _backClick(); };
  row->addWidget(new Button(cancel, footer));
  Button::Options confirm;
  confirm.key = QStringLiteral("ComboItemOptionsPageConfirm");
  confirm.text = i18n(QStringLiteral("confirm"));
  confirm.height = hi(80);
  confirm.fontSize = spi(32);
  confirm.fontWeight = QFont::Bold;
  confirm.radius = ri(10);
  confirm.elevation = 0;
  confirm.backgroundInk = KitStyle::Ink::primaryDark;
  confirm.borderInk = KitStyle::Ink::primaryDark;
  confirm.textInk = KitStyle::Ink::onPrimary;
  confirm.onPressed = [this] { _confirmClick(); };
  row->addWidget(new Button(confirm, footer), 1);
  column->addWidget(footer);
}

void ComboItemOptionsPage::_buildSizes(QVBoxLayout* list, const std::optional<OrderComboDetail>& combo) {
  QWidget* inner = list->parentWidget();
  auto* header = new QHBoxLayout;
  header->addWidget(combo_options::_heading(inner, "ComboItemOptionsPageSizeTitle", i18n(QStringLiteral("kiosk.option.select")) + QStringLiteral("Size "), 32,
                             KitStyle::Ink::text),
                    1);
  header->addWidget(combo_options::_heading(inner, "ComboItemOptionsPageSizeMark", i18n(QStringLiteral("kiosk.option.required")), 28, KitStyle::Ink::primary));
  list->addLayout(header);
  auto* grid = new QGridLayout;
  grid->setSpacing(wi(20));
  int cell = 0;
  for (const ComboItemPrice& size : _rules->choiceVariants(_item.sectionId.value_or(QString()), _item.menuItemId.value_or(0))) {
    const qint64 variantId = size.variantId.value_or(0);
    const bool chosen = combo && size.variantId && combo->variantID == size.variantId;
    Button::Options o;
    o.key = QStringLiteral("ComboItemOptionsPageVariant-%1").arg(variantId);
    o.text = size.variantName.value_or(QString()) + QLatin1Char('\n') + MathUtils::currencyFormat(size.price.value_or(0));
    o.width = wi(combo_options::kTileWidth);
    o.height = wi(combo_options::kTileWidth);
    o.fontSize = spi(34);
    o.fontWeight = QFont::Bold;
    o.radius = ri(10);
    o.elevation = 0;
    o.backgroundInk = chosen ? KitStyle::Ink::primary : KitStyle::Ink::cardFill;
    o.borderInk = chosen ? KitStyle::Ink::primary : KitStyle::Ink::outline;
    o.textInk = chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::primary;
    o.onPressed = [this, variantId] {
      _tapOn({options::Tap::Kind::pick, options::StepKind::variant, 0, {}, variantId, {}}, QString(), 0);
    };
    grid->addWidget(new Button(o, inner), cell / 4, cell % 4, Qt::AlignTop | Qt::AlignLeft);
    ++cell;
  }
  grid->setColumnStretch(4, 1);
  list->addLayout(grid);
}

void ComboItemOptionsPage::_buildGroup(QVBoxLayout* list, const ModifierGroup::Ptr& group, const std::optional<OrderComboDetail>& combo) {
  QWidget* inner = list->parentWidget();
  const qint64 language = combo_options::_language();
  auto* header = new QHBoxLayout;
  const QString title = i18n(QStringLiteral("kiosk.option.select")) +
                        KioskModificationsPage::countText(*group, i18n(QStringLiteral("kiosk.option.upTo"))) +
                        ItemNameUtil::getModifierGroupName(group->id, language);
  header->addWidget(combo_options::_heading(inner, QStringLiteral("ComboItemOptionsPageGroupTitle-%1").arg(group->id), title, 32, KitStyle::Ink::text), 1);
  qint64 min = group->minSelections, max = group->maxSelections;
  for (const options::Step& step : _steps)
    if (step.kind == options::StepKind::modifierGroup && step.id == group->id) {
      min = step.min;
      max = step.max;
    }
  const bool required = min > 0;
  header->addWidget(combo_options::_heading(inner, QStringLiteral("ComboItemOptionsPageGroupMark-%1").arg(group->id),
                             i18n(required ? QStringLiteral("kiosk.option.required") : QStringLiteral("kiosk.option.optional")), 28,
                             required ? KitStyle::Ink::primary : KitStyle::Ink::hintText));
  list->addLayout(header);
  const bool same = group->allowSameOption.value_or(false);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(wi(20));
  grid->setVerticalSpacing(same ? hi(1) : hi(20));
  int cell = 0;
  const QString name = ItemNameUtil::getModifierGroupName(group->id, language);
  const qint64 groupId = group->id;
  const auto tapOf = [groupId](options::Tap::Kind kind, qint64 option) {
    return options::Tap{kind, options::StepKind::modifierGroup, groupId, {}, option, {}};
  };
  for (const ModifierItem& option : _rules->offeredOptions(*group)) {
    const qint64 id = option.id;
    const qint64 held = combo_options::_heldQuantity(combo, id);
    const QString key = QStringLiteral("ComboItemOptionsPageModifier-%1").arg(id);
    auto* holder = new QWidget(inner);
    auto* col = new QVBoxLayout(holder);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(hi(6));
    col->addWidget(new combo_options::ModifierTile(key, ItemNameUtil::getModifierName(id, language), MathUtils::currencyFormat(option.price.value_or(0)), held,
                                    same ? hi(200) : wi(combo_options::kTileWidth),
                                    [this, id, tapOf, name, max] { _tapOn(tapOf(options::Tap::Kind::pick, id), name, max); },
                                    holder));
    if (same) {
      auto* steps = new QHBoxLayout;
      steps->addWidget(stepIcon(holder, key + QStringLiteral("Minus"), combo_options::kMinusGlyph, wi(56), [this, id, tapOf, name, max] {
        _tapOn(tapOf(options::Tap::Kind::remove, id), name, max);
      }, held >= 1));
      steps->addStretch(1);
      steps->addWidget(stepIcon(holder, key + QStringLiteral("Plus"), combo_options::kPlusGlyph, wi(56), [this, id, tapOf, name, max] {
        _tapOn(tapOf(options::Tap::Kind::add, id), name, max);
      }));
      col->addLayout(steps);
    }
    grid->addWidget(holder, cell / 4, cell % 4, Qt::AlignTop | Qt::AlignLeft);
    ++cell;
  }
  grid->setColumnStretch(4, 1);
  list->addLayout(grid);
}

void ComboItemOptionsPage::_confirmClick() {
  if (_edit->isRunning()) return;  // the last edit's answer first
  // The first of the choice's own steps the rules find unmet keeps the guest here.
  const OrderDetail::Ptr line = OptionHolders::firstOrderDetail();
  if (_rules && line) {
    const QList<options::Unmet> unmet = _rules->validateChoice(_rules->fromLine(*line), _item.sectionId.value_or(QString()),
                                                               _item.menuItemId.value_or(0));
    for (const options::Step& step : _steps) {
      const bool short_ = std::any_of(unmet.begin(), unmet.end(), [&](const options::Unmet& u) { return u.kind == step.kind && u.id == step.id; });
      if (!short_) continue;
      const QString name = step.kind == options::StepKind::variant
                               ? QStringLiteral("Size")
                               : ItemNameUtil::getModifierGroupName(step.id, combo_options::_language());
      LoadingWidget::showMessage(i18n(QStringLiteral("kiosk.option.atLeast"), {{"min", QString::number(std::max<qint64>(step.min, 1))}, {"name", name}}),
                                 3000, LoadingWidget::Position::center);
      return;
    }
  }
  if (Navigator* nav = Navigator::of(this)) nav->maybePop();
}

void ComboItemOptionsPage::_backClick() {
  if (_edit->isRunning()) return;
  if (Navigator* nav = Navigator::of(this)) nav->maybePop(kCancel);
}

}  // namespace kiosk
