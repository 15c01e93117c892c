#include "ui/front_ends/tablet/pages/options_page/tablet_options_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "local_storage/item_name_util.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/modifier_group.h"
#include "models/menu/variant_group.h"
#include "models/store/data/data.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/order_detail_request.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/store/data/data_service.h"
#include "services/store/option/order_detail_service.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/options/options_wizard_rules.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/icons.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/providers.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace tablet {
namespace {

const QString kOptionsNextTag = QStringLiteral("nextPage");
constexpr int kOptionsNextWaitMs = 200;
// A tile or quantity press waits this long under the next button's tag: a newer press (the next
// button's included) takes its place.
constexpr int kOptionsTapWaitMs = 100;
constexpr int kOptionsFirstBodyDelayMs = 100;

qint64 _optionsLanguage() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

std::optional<OrderDetailReqBody> _optionsBody() {
  try {
    if (const auto holder = OrderDetailRequest::read()) return holder->state();
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// The options a page edits: the line's own, or those of its last combo choice.
QList<OrderDetailReqBodyModifier> _workingOptions(const OrderDetailReqBody& body, bool comboOptions) {
  if (!comboOptions) return body.modifierList.list();
  const auto choice = OptionsWizardRules::lastComboChoice(body);
  return choice ? choice->modifierList.list() : QList<OrderDetailReqBodyModifier>{};
}

std::optional<qint64> _workingVariant(const OrderDetailReqBody& body, bool comboOptions) {
  if (!comboOptions) return body.variantId;
  const auto choice = OptionsWizardRules::lastComboChoice(body);
  return choice ? choice->variantId : std::nullopt;
}

std::optional<QList<std::shared_ptr<MenuMenuItemPrice>>> _sharedPrices(const std::optional<QList<MenuMenuItemPrice>>& list) {
  if (!list) return std::nullopt;
  QList<std::shared_ptr<MenuMenuItemPrice>> prices;
  for (const MenuMenuItemPrice& price : *list) prices << std::make_shared<MenuMenuItemPrice>(price);
  return prices;
}

QLabel* _optionsText(const QString& key, const QString& text, const QFont& font, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(font);
  return label;
}

}  // namespace

TabletOrderOptionsPage::TabletOrderOptionsPage(std::shared_ptr<const MenuItem> item, qint64 menuId,
                                               std::shared_ptr<const VariantGroup> variantGroup,
                                               std::optional<QList<MenuMenuItemPrice>> priceList, bool isEdit,
                                               QWidget* parent)
    : PageBase(parent), _menuId(menuId), _isEdit(isEdit) {
  setObjectName("TabletOrderOptionsPage");
  KitStyle::cardFill(this);
  if (item) _item = std::make_shared<MenuItem>(*item);
  _prices = _sharedPrices(priceList);
  // The pages, made once.
  if (const std::shared_ptr<const Data> data = DataService::storeData(); data && _item)
    _pages = OptionsWizardRules::pageList(*_item, std::const_pointer_cast<VariantGroup>(variantGroup), _prices, *data);
  _send = new GuardedAction(this, {.name = QStringLiteral("TabletOrderOptionsSend"),
                                   .work = [this](GuardedRun& run) { return _run(run); },
                                   .mask = false});
  // The body of this wizard is set a moment after it first shows; nothing is shown until then,
  // so a body left by an earlier wizard never is.
  QPointer<TabletOrderOptionsPage> self(this);
  QTimer::singleShot(kOptionsFirstBodyDelayMs, this, [self] {
    if (!self) return;
    try {
      const auto holder = OrderDetailRequest::read();
      if (!self->_isEdit && self->_item) holder->setReqBodyWithoutOrderDetail(self->_menuId, *self->_item, self->_prices);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "tablet: the line's choices could not be started:" << e.what();
    }
    self->_ready = true;
    self->build();
  });
  shows({OrderDetailRequest::providerName});
}

TabletOrderOptionsPage::TabletOrderOptionsPage(ComboChoiceOptions, std::shared_ptr<const MenuItem> comboItem,
                                               std::shared_ptr<const VariantGroup> variantGroup,
                                               std::optional<QList<MenuMenuItemPrice>> priceList,
                                               const QList<std::shared_ptr<ModifierGroup>>& modificationGroups,
                                               QWidget* parent)
    : PageBase(parent), _comboOptions(true) {
  setObjectName("OptionsPageComboOptions");
  KitStyle::cardFill(this);
  if (comboItem) _item = std::make_shared<MenuItem>(*comboItem);
  _prices = _sharedPrices(priceList);
  if (_item)
    _pages = OptionsWizardRules::comboOptionsPageList(*_item, std::const_pointer_cast<VariantGroup>(variantGroup),
                                                      _prices, modificationGroups);
  // The combo tile has put the new choice into the line already: nothing to start.
  _ready = true;
  shows({OrderDetailRequest::providerName});
}

TabletComboItemOptionsPage::TabletComboItemOptionsPage(std::shared_ptr<const MenuItem> comboItem,
                                                       std::shared_ptr<const VariantGroup> variantGroup,
                                                       std::optional<QList<MenuMenuItemPrice>> priceList,
                                                       const QList<std::shared_ptr<ModifierGroup>>& modificationGroups,
                                                       QWidget* parent)
    : TabletOrderOptionsPage(ComboChoiceOptions{}, std::move(comboItem), std::move(variantGroup), std::move(priceList),
                             modificationGroups, parent) {}

void TabletOrderOptionsPage::showEvent(QShowEvent* event) {
  PageBase::showEvent(event);
  // The system back action leaves the wizard in place; it closes a combo item's options,
  // keeping the choice.
  if (_comboOptions) return;
  if (Route* route = Navigator::routeOf(this)) route->willPop = [] { return false; };
}

void TabletOrderOptionsPage::build() {
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (!_ready) {
    column->addStretch(1);
    return;
  }
  const std::optional<OrderDetailReqBody> shownBody = _optionsBody();
  if (_comboOptions && !(shownBody && OptionsWizardRules::lastComboChoice(*shownBody))) {
    // The choice these options edit has gone from the line: nothing left to edit here.
    column->addStretch(1);
    QMetaObject::invokeMethod(this, [self = QPointer<TabletOrderOptionsPage>(this)] {
      if (self) self->_close();
    }, Qt::QueuedConnection);
    return;
  }
  column->addWidget(_header());
  column->addSpacing(hi(10));
  column->addWidget(_titleArea());
  column->addSpacing(hi(25));
  auto* pager = new QWidget(this);
  pager->setObjectName("OptionsPagePager");
  auto* pagerColumn = new QVBoxLayout(pager);
  pagerColumn->setContentsMargins(0, 0, 0, 0);
  if (_current >= 0 && _current < _pages.size()) {
    // The choices of the page shown; the footer at its lower edge.
    const OptionPageData& shown = _pages[_current];
    QWidget* choices = shown.type == QLatin1String("variant")    ? _variantGrid(shown, pager)
                       : shown.type == QLatin1String("modifier") ? _modifierGrid(shown, pager)
                       : shown.type == QLatin1String("combo")    ? _comboGrid(shown, pager)
                                                                 : new QWidget(pager);
    choices->setObjectName(QStringLiteral("OptionsPageBody_%1").arg(_current));
    pagerColumn->addWidget(choices, 1);
    pagerColumn->addWidget(_footer(_current));
  } else {
    pagerColumn->addStretch(1);
  }
  column->addWidget(pager, 1);
  column->addSpacing(hi(20));
}

QWidget* TabletOrderOptionsPage::_header() {
  auto* bar = new QWidget(this);
  bar->setObjectName("OptionsPageHeader");
  bar->setFixedHeight(hi(170));
  KitStyle::fill(bar, KitStyle::Ink::primary);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(wi(48), 0, wi(20), 0);
  row->setSpacing(0);
  if (!_isEdit) {
    auto* back = new QPushButton(bar);
    back->setObjectName("OptionsPageHeaderBack");
    KitStyle::flatButton(back);
    back->setFocusPolicy(Qt::NoFocus);
    KitStyle::themedGlyph(back, AppIcons::arrowBack, spi(76), [](const AppTheme& theme) {
      return KitStyle::ink(theme, KitStyle::Ink::onPrimary);
    });
    // Closing from here sends nothing and leaves the order and the body as they are; a combo
    // item's options also take their choice out of the line.
    connect(back, &QPushButton::clicked, this, [this] {
      if (_comboOptions) {
        _dropComboChoiceAndClose();
        return;
      }
      if (Navigator* nav = Navigator::rootOf(this)) nav->pop();
    });
    row->addWidget(back);
    row->addSpacing(wi(20));
  }
  QString name;
  if (_isEdit) {
    if (const auto selected = Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName);
        selected && !selected->state().isEmpty())
      name = selected->state().first()->menuItemName.value_or(QString());
  } else if (_item) {
    name = ItemNameUtil::getItemName(_item->id.value_or(0), _optionsLanguage());
  }
  auto* title = _optionsText("OptionsPageHeaderName", name, KitStyle::font(ThemeScope::current(), spi(45)), bar);
  KitStyle::inkText(title, KitStyle::Ink::onPrimary);
  row->addWidget(title);
  row->addStretch(1);
  auto* sums = new QVBoxLayout;
  sums->setContentsMargins(0, hi(20), 0, hi(20));
  const int box = (hi(170) - hi(50)) / 2;
  auto* amounts = new QHBoxLayout;
  amounts->setSpacing(0);
  amounts->addStretch(1);
  const std::optional<OrderDetailReqBody> body = _optionsBody();
  const QStringList parts = OptionsWizardRules::subtotalTexts(body ? &*body : nullptr, _pages);
  for (int i = 0; i < parts.size(); ++i) {
    auto* part = _optionsText(QStringLiteral("OptionsPageSubtotal_%1").arg(i), parts[i], KitStyle::font(ThemeScope::current(), 18), bar);
    KitStyle::inkText(part, KitStyle::Ink::onPrimary);
    amounts->addWidget(part);
  }
  auto* amountsBox = new QWidget(bar);
  amountsBox->setFixedHeight(box);
  amountsBox->setLayout(amounts);
  sums->addWidget(amountsBox);
  auto* total = _optionsText("OptionsPageHeaderTotal", MathUtils::currencyFormat(body ? body->total : 0.0),
                      KitStyle::boldFont(ThemeScope::current(), qMax(1, box - hi(13))), bar);
  total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  KitStyle::inkText(total, KitStyle::Ink::onPrimary);
  sums->addWidget(total);
  row->addLayout(sums);
  return bar;
}

QString TabletOrderOptionsPage::_pageTitle(const OptionPageData& page, std::optional<int> index) const {
  const qint64 language = _optionsLanguage();
  if (page.type == QLatin1String("variant") && page.variantGroup)
    return OptionsWizardRules::titlePrefix(index) + ItemNameUtil::languageChange(page.variantGroup->nameList, language, true);
  if (page.type == QLatin1String("modifier") && page.modifierGroup) {
    const ModifierGroup& group = *page.modifierGroup;
    return OptionsWizardRules::selectionTitle(
        index, ItemNameUtil::languageChange(group.nameList, language),
        OptionsWizardRules::countText(group.minSelections, group.maxSelections, group.type == QStringLiteral("0")));
  }
  if (page.type == QLatin1String("combo") && page.comboSection) {
    const ComboSection& section = *page.comboSection;
    return OptionsWizardRules::selectionTitle(index, section.sectionName.value_or(QString()),
                                              OptionsWizardRules::countText(section.minSelections, section.maxSelections));
  }
  return {};
}

QWidget* TabletOrderOptionsPage::_titleArea() {
  auto* area = new QWidget(this);
  area->setObjectName("OptionsPageTitleArea");
  auto* row = new QHBoxLayout(area);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  const QFont font = KitStyle::font(ThemeScope::current(), spi(30));
  if (_pages.size() < 2) {
    auto* title = _optionsText("OptionsPageTitle", _pages.isEmpty() ? QString() : _pageTitle(_pages.first(), std::nullopt), font, area);
    title->setAlignment(Qt::AlignCenter);
    KitStyle::inkText(title, KitStyle::Ink::text);
    row->addWidget(title, 1);
    return area;
  }
  const auto window = OptionsWizardRules::stepperWindow(_current, _pages.size());
  const int barWidth = qMax(1, int(width() > 0 ? width() : ScreenUtil::screenWidth()) - 24 * int(_pages.size())) / 3;
  row->addStretch(1);
  for (int k = 0; k < window.count; ++k) {
    const int index = window.offset + k;
    auto* step = new QWidget(area);
    step->setObjectName(QStringLiteral("OptionsPageStepper_%1").arg(index));
    step->setProperty("shown", index == _current);
    auto* stepColumn = new QVBoxLayout(step);
    stepColumn->setContentsMargins(12, hi(50), 12, 0);
    stepColumn->setSpacing(10);
    auto* bar = new QWidget(step);
    bar->setFixedSize(barWidth, 20);
    KitStyle::fill(bar, index == _current ? KitStyle::Ink::primary : KitStyle::Ink::primaryLight);
    stepColumn->addWidget(bar);
    auto* title = _optionsText(QStringLiteral("OptionsPageStepperTitle_%1").arg(index), _pageTitle(_pages[index], index), font, step);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setFixedWidth(barWidth);
    KitStyle::inkText(title, KitStyle::Ink::text);
    stepColumn->addWidget(title);
    stepColumn->addStretch(1);
    step->setFixedHeight(hi(350));
    row->addWidget(step);
  }
  row->addStretch(1);
  return area;
}

qint64 TabletOrderOptionsPage::_selectedQty(const OptionPageData& page) const {
  const std::optional<OrderDetailReqBody> body = _optionsBody();
  if (!body) return 0;
  if (page.type == QLatin1String("modifier") && page.modifierGroup)
    return OptionsWizardRules::modifierCount(OptionsWizardRules::listedOptions(*page.modifierGroup),
                                             _workingOptions(*body, _comboOptions));
  if (page.type == QLatin1String("combo") && page.comboSection)
    return OptionsWizardRules::comboCount(*page.comboSection, body->comboDetailsList.list());
  return 0;
}

QWidget* TabletOrderOptionsPage::_footer(int index) {
  const OptionPageData& page = _pages[index];
  auto* bar = new QWidget(this);
  bar->setObjectName("OptionsPageFooter");
  bar->setFixedHeight(hi(180));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(spi(150), 0, spi(150), 0);
  row->setSpacing(0);
  if (OptionsWizardRules::showsBackButton(_isEdit, _current)) {
    row->addWidget(new Button({.key = "OptionsPageFooterBack",
                               .height = 80,
                               .width = 250,
                               .onPressed = [this] { back(); },
                               .radius = 10,
                               .elevation = 0,
                               .text = OptionsWizardRules::backButtonText(_current),
                               .fontSize = 25,
                               .fontWeight = QFont::Bold,
                               .backgroundInk = KitStyle::Ink::cardFill,
                               .borderInk = KitStyle::Ink::primary,
                               .textInk = KitStyle::Ink::primary},
                              bar));
  } else {
    row->addSpacing(250);
  }
  row->addStretch(1);
  const bool last = _current + 1 == _pages.size();
  auto* forward = new Button({.key = "OptionsPageFooterNext",
                              .height = 80,
                              .width = 250,
                              .onPressed = [this] { next(); },
                              .radius = 10,
                              .elevation = 0,
                              .text = OptionsWizardRules::nextButtonText(last, page.type == QLatin1String("variant"),
                                                                         _selectedQty(page)),
                              .fontSize = 25,
                              .fontWeight = QFont::Bold,
                              .textInk = KitStyle::Ink::onPrimary},
                             bar);
  row->addWidget(forward);
  return bar;
}

namespace {

// One cell of a choice grid: the tile (its name, its price at the lower right and, once chosen,
// its quantity over all of it) and, where the same choice may be taken again, a minus and a plus
// under it. `stem` names its parts: <stem>_<id>, <stem>Name_<id>, <stem>Price_<id>, <stem>Qty_<id>,
// <stem>Minus_<id>, <stem>Plus_<id>.
struct ChoiceCell {
  QString stem;
  QString id;
  QString name;
  QString price;  // "": none shown
  int nameSize = 36;
  qint64 quantity = 0;
  bool chosen = false;
  bool quantityRow = false;
  bool full = false;
  std::function<void()> onTap, onMinus, onPlus;
};

QWidget* _choiceCell(const ChoiceCell& c, int side, QWidget* parent) {
  auto* column = new QWidget(parent);
  column->setObjectName(c.stem + QStringLiteral("Cell_") + c.id);
  auto* cellColumn = new QVBoxLayout(column);
  cellColumn->setContentsMargins(0, 0, 0, 0);
  cellColumn->setSpacing(0);
  auto* face = new QWidget;
  face->setFixedSize(side, side);
  auto* stack = new QGridLayout(face);
  stack->setContentsMargins(0, 0, 10, 5);
  auto* name = _optionsText(c.stem + QStringLiteral("Name_") + c.id, c.name, KitStyle::font(ThemeScope::current(), spi(c.nameSize)), face);
  name->setAlignment(Qt::AlignCenter);
  name->setWordWrap(true);
  KitStyle::inkText(name, KitStyle::Ink::text);
  stack->addWidget(name, 0, 0);
  if (!c.price.isEmpty()) {
    auto* amount = _optionsText(c.stem + QStringLiteral("Price_") + c.id, c.price, KitStyle::font(ThemeScope::current(), spi(36)), face);
    amount->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    KitStyle::inkText(amount, KitStyle::Ink::text);
    stack->addWidget(amount, 0, 0, Qt::AlignRight | Qt::AlignBottom);
  }
  if (c.quantity > 0) {
    auto* count = _optionsText(c.stem + QStringLiteral("Qty_") + c.id, QString::number(c.quantity),
                               KitStyle::font(ThemeScope::current(), spi(200)), face);
    count->setAlignment(Qt::AlignCenter);
    KitStyle::inkText(count, KitStyle::Ink::onPrimary);
    stack->addWidget(count, 0, 0);
  }
  for (QWidget* part : face->findChildren<QWidget*>()) part->setAttribute(Qt::WA_TransparentForMouseEvents);
  const KitStyle::Ink tileInk = c.chosen ? KitStyle::Ink::disabledFill : KitStyle::Ink::primaryLight;
  auto* tile = new Button({.key = c.stem + QStringLiteral("_") + c.id,
                           .height = side,
                           .width = side,
                           .child = face,
                           .onPressed = c.onTap,
                           .radius = 20,
                           .elevation = 0,
                           .padding = 0,
                           .backgroundInk = tileInk,
                           .borderInk = tileInk},
                          column);
  tile->setProperty("chosen", c.chosen);
  cellColumn->addWidget(tile);
  cellColumn->addSpacing(15);
  if (c.quantityRow) {
    auto* rowBox = new QWidget(column);
    rowBox->setFixedWidth(side);
    auto* row = new QHBoxLayout(rowBox);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const int half = (side - wi(20)) / 2;
    row->addWidget(new Button({.key = c.stem + QStringLiteral("Minus_") + c.id,
                               .height = hi(80),
                               .width = half,
                               .onPressed = c.onMinus,
                               .radius = 10,
                               .elevation = 0,
                               .text = QStringLiteral("\u2212"),
                               .fontSize = 40,
                               .fontWeight = QFont::Bold,
                               .backgroundInk = KitStyle::Ink::mutedText,
                               .borderInk = KitStyle::Ink::mutedText,
                               .textInk = KitStyle::Ink::onPrimary},
                              rowBox));
    row->addStretch(1);
    // A full group or section shows its plus faded.
    const KitStyle::Ink plusInk = c.full ? KitStyle::Ink::primaryLight : KitStyle::Ink::primary;
    auto* plus = new Button({.key = c.stem + QStringLiteral("Plus_") + c.id,
                             .height = hi(80),
                             .width = half,
                             .onPressed = c.onPlus,
                             .radius = 10,
                             .elevation = 0,
                             .text = QStringLiteral("+"),
                             .fontSize = 40,
                             .fontWeight = QFont::Bold,
                             .backgroundInk = plusInk,
                             .borderInk = plusInk,
                             .textInk = KitStyle::Ink::onPrimary},
                            rowBox);
    plus->setProperty("full", c.full);
    row->addWidget(plus);
    cellColumn->addWidget(rowBox);
  }
  cellColumn->addStretch(1);
  return column;
}

QGridLayout* _choiceGridLayout(QWidget* grid) {
  auto* layout = new QGridLayout(grid);
  layout->setContentsMargins(wi(100), 0, wi(100), 0);
  layout->setHorizontalSpacing(wi(20));
  layout->setVerticalSpacing(hi(30));
  layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  return layout;
}

// Runs a press after the shared wait under the next button's tag (a newer press takes its place)
// and stores what it makes of the line's body; nothing is sent.
// `written`, when given, runs once the new body is stored, with the body before and after.
using BodyWritten = std::function<void(const OrderDetailReqBody& before, const OrderDetailReqBody& after)>;
void _later(QObject* context, std::function<std::optional<OrderDetailReqBody>(const OrderDetailReqBody&)> change,
            BodyWritten written = {}) {
  Debouncer::debounce(kOptionsNextTag, kOptionsTapWaitMs, context, [change, written] {
    std::optional<OrderDetailReqBody> before, after;
    try {
      const auto holder = OrderDetailRequest::read();
      if (!holder->state()) return;
      before = *holder->state();
      after = change(*before);
      if (!after) return;
      holder->setState(*after);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "tablet: the choice could not be changed:" << e.what();
      return;
    }
    if (written) written(*before, *after);
  });
}

}  // namespace

QWidget* TabletOrderOptionsPage::_variantGrid(const OptionPageData& page, QWidget* parent) {
  auto* grid = new QWidget(parent);
  QGridLayout* layout = _choiceGridLayout(grid);
  const std::optional<OrderDetailReqBody> body = _optionsBody();
  const qint64 language = _optionsLanguage();
  int cell = 0;
  if (!page.variantGroup || !page.priceList) return grid;
  for (const auto& price : *page.priceList) {
    if (!price || !price->variantId || !price->isActived.value_or(false)) continue;
    std::shared_ptr<VariantItem> variant;
    for (const auto& candidate : page.variantGroup->variantList)
      if (candidate && candidate->id == *price->variantId) {
        variant = candidate;
        break;
      }
    if (!variant) continue;
    QString name = ItemNameUtil::unknownItem;
    for (const VariantItemName& entry : variant->nameList)
      if (entry.languageID == language && entry.fullName) {
        name = *entry.fullName;
        break;
      }
    const qint64 id = variant->id;
    const std::optional<double> amount = price->price;
    ChoiceCell c{.stem = QStringLiteral("OptionsPageVariant"),
                 .id = QString::number(id),
                 .name = name,
                 .price = amount.value_or(0.0) > 0 ? MathUtils::currencyFormat(*amount) : QString(),
                 .nameSize = 48,
                 .chosen = body && _workingVariant(*body, _comboOptions) == id};
    // A tap chooses at once: only the body changes, nothing is sent.
    c.onTap = [id, amount, combo = _comboOptions] {
      try {
        const auto holder = OrderDetailRequest::read();
        if (holder->state())
          holder->setState(combo ? OptionsWizardRules::withComboChoiceVariant(*holder->state(), id, amount)
                                 : OptionsWizardRules::withVariant(*holder->state(), id, amount));
      } catch (const std::exception& e) {
        qCWarning(lcUi) << "tablet: the variant could not be chosen:" << e.what();
      }
    };
    layout->addWidget(_choiceCell(c, hi(290), grid), cell / 5, cell % 5);
    ++cell;
  }
  layout->setRowStretch((cell + 4) / 5, 1);
  return grid;
}

QWidget* TabletOrderOptionsPage::_modifierGrid(const OptionPageData& page, QWidget* parent) {
  auto* grid = new QWidget(parent);
  QGridLayout* layout = _choiceGridLayout(grid);
  if (!page.modifierGroup) return grid;
  // The options a guest is shown; a combo item's groups come as the store has them.
  const ModifierGroup group = OptionsWizardRules::listedOptions(*page.modifierGroup);
  const std::optional<OrderDetailReqBody> body = _optionsBody();
  const OptionsWizardRules::ModifierEntries entries =
      body ? _workingOptions(*body, _comboOptions) : OptionsWizardRules::ModifierEntries{};
  const qint64 language = _optionsLanguage();
  using Entries = OptionsWizardRules::ModifierEntries;
  const auto change = [this, combo = _comboOptions](std::function<std::optional<Entries>(const Entries&)> edit) {
    _later(this, [edit, combo](const OrderDetailReqBody& now) -> std::optional<OrderDetailReqBody> {
      const auto next = edit(_workingOptions(now, combo));
      if (!next) return std::nullopt;
      return combo ? OptionsWizardRules::withComboChoiceModifiers(now, *next) : OptionsWizardRules::withModifiers(now, *next);
    });
  };
  const bool keep = OptionsWizardRules::keepsChosenOnTap(group);
  int cell = 0;
  for (const ModifierItem& option : group.modifierItems) {
    bool chosen = false;
    for (const auto& entry : entries) chosen = chosen || entry.modifierId == option.id;
    ChoiceCell c{.stem = QStringLiteral("OptionsPageModifier"),
                 .id = QString::number(option.id),
                 .name = ItemNameUtil::languageChange(option.nameList, language),
                 .price = option.price.value_or(0.0) > 0 ? MathUtils::currencyFormat(*option.price) : QString(),
                 .quantity = OptionsWizardRules::modifierQuantity(option.id, entries),
                 .chosen = chosen,
                 .quantityRow = OptionsWizardRules::showsQuantityRow(group),
                 .full = OptionsWizardRules::modifierFull(group, entries)};
    c.onTap = [change, group, option, keep] {
      change([=](const Entries& now) { return std::optional(OptionsWizardRules::toggleModifier(group, option, now, keep)); });
    };
    c.onMinus = [change, group, option] {
      change([=](const Entries& now) { return OptionsWizardRules::stepModifier(group, option, now, false); });
    };
    c.onPlus = [change, group, option] {
      change([=](const Entries& now) { return OptionsWizardRules::stepModifier(group, option, now, true); });
    };
    layout->addWidget(_choiceCell(c, hi(290), grid), cell / 5, cell % 5);
    ++cell;
  }
  // The tiles stand at the top; the free height below them.
  layout->setRowStretch((cell + 4) / 5, 1);
  return grid;
}

QWidget* TabletOrderOptionsPage::_comboGrid(const OptionPageData& page, QWidget* parent) {
  auto* grid = new QWidget(parent);
  QGridLayout* layout = _choiceGridLayout(grid);
  if (!page.comboSection) return grid;
  const ComboSection section = *page.comboSection;
  const std::optional<OrderDetailReqBody> body = _optionsBody();
  using Choices = OptionsWizardRules::ComboChoices;
  const Choices choices = body ? body->comboDetailsList.list() : Choices{};
  const qint64 language = _optionsLanguage();
  // `opening`: the item whose own options open when the press made it the line's newest choice.
  const auto change = [this](std::function<std::optional<Choices>(const Choices&)> edit,
                             std::optional<ComboItem> opening = std::nullopt) {
    QPointer<TabletOrderOptionsPage> self(this);
    BodyWritten written;
    if (opening)
      written = [self, item = *opening](const OrderDetailReqBody& before, const OrderDetailReqBody& after) {
        if (self && OptionsWizardRules::opensComboItemOptions(item, before.comboDetailsList.list(),
                                                              after.comboDetailsList.list()))
          self->_openComboItemOptions(item);
      };
    _later(
        this,
        [edit](const OrderDetailReqBody& now) -> std::optional<OrderDetailReqBody> {
          const auto next = edit(now.comboDetailsList.list());
          if (!next) return std::nullopt;
          return OptionsWizardRules::withComboChoices(now, *next);
        },
        written);
  };
  const bool keep = section.allowSameOption.value_or(false);
  int cell = 0;
  for (const std::shared_ptr<ComboItem>& listed : OptionsWizardRules::listedComboItems(section)) {
    const ComboItem item = *listed;
    const qint64 quantity = OptionsWizardRules::comboQuantity(item, choices);
    bool chosen = false;
    for (const auto& choice : choices)
      chosen = chosen || (choice.comboSectionId == item.sectionId && item.menuItemId && choice.menuItemId == *item.menuItemId);
    ChoiceCell c{.stem = QStringLiteral("OptionsPageCombo"),
                 .id = QString::number(item.menuItemId.value_or(0)),
                 .name = ItemNameUtil::getItemName(item.menuItem->id.value_or(0), language),
                 .price = item.price.value_or(0.0) > 0 ? MathUtils::currencyFormat(*item.price) : QString(),
                 .quantity = quantity,
                 .chosen = chosen,
                 .quantityRow = keep && section.maxSelections != 1,
                 .full = OptionsWizardRules::comboFull(section, choices)};
    c.onTap = [change, section, item, keep] {
      change([=](const Choices& now) { return std::optional(OptionsWizardRules::toggleComboItem(section, item, now, keep)); },
             item);
    };
    c.onMinus = [change, section, item] {
      change([=](const Choices& now) { return OptionsWizardRules::stepComboItem(section, item, now, false); });
    };
    c.onPlus = [change, section, item] {
      change([=](const Choices& now) { return OptionsWizardRules::stepComboItem(section, item, now, true); }, item);
    };
    layout->addWidget(_choiceCell(c, hi(290), grid), cell / 5, cell % 5);
    ++cell;
  }
  layout->setRowStretch((cell + 4) / 5, 1);
  return grid;
}

void TabletOrderOptionsPage::back() {
  if (_current > 0) {
    _turn(_current - 1);
    return;
  }
  if (_comboOptions) {
    _dropComboChoiceAndClose();
    return;
  }
  // On the first page: closed, nothing sent, no line changed.
  if (Navigator* nav = Navigator::rootOf(this)) nav->pop();
}

void TabletOrderOptionsPage::_dropComboChoiceAndClose() {
  try {
    const auto holder = OrderDetailRequest::read();
    if (holder->state()) holder->setState(OptionsWizardRules::withoutLastComboChoice(*holder->state()));
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet: the combo choice could not be taken out:" << e.what();
  }
  _close();
}

void TabletOrderOptionsPage::_close() {
  // Once: a rebuild while closing may ask again.
  if (_closing) return;
  Route* route = Navigator::routeOf(this);
  Navigator* nav = route ? route->navigator() : nullptr;
  if (!nav) return;
  _closing = true;
  if (nav->top() == route) nav->pop();
  else nav->removeRoute(route);
}

void TabletOrderOptionsPage::_openComboItemOptions(const ComboItem& item) {
  Route* route = Navigator::routeOf(this);
  Navigator* nav = route ? route->navigator() : nullptr;
  if (!nav || !item.menuItem) return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  const QList<ModifierGroup::Ptr> groups = data ? data->modificationGroups : QList<ModifierGroup::Ptr>{};
  const std::shared_ptr<VariantGroup> variantGroup =
      data ? OptionsWizardRules::comboItemVariantGroup(item, data->variantGroups) : nullptr;
  auto* options = new TabletComboItemOptionsPage(item.menuItem, variantGroup, OptionsWizardRules::comboItemPriceList(item),
                                                 groups);
  // An item whose prices and links leave nothing to choose keeps the choice as it was made.
  if (options->pages().isEmpty()) {
    delete options;
    return;
  }
  nav->pushWidget(options, RouteSettings::named(QStringLiteral("OptionsPageComboOptions")));
}

void TabletOrderOptionsPage::next() {
  QPointer<TabletOrderOptionsPage> self(this);
  Debouncer::debounce(kOptionsNextTag, kOptionsNextWaitMs, this, [self] {
    if (self) self->_onNextPage();
  });
}

void TabletOrderOptionsPage::_onNextPage() {
  if (_current < 0 || _current >= _pages.size()) return;
  const QString refusal = OptionsWizardRules::nextPageRefusal(_pages[_current], _selectedQty(_pages[_current]));
  if (!refusal.isEmpty()) {
    LoadingWidget::showMessage(refusal, 3000, LoadingWidget::Position::center);
    return;
  }
  if (_current + 1 < _pages.size()) {
    _turn(_current + 1);
    return;
  }
  // A combo item's options only close: the wizard below sends the line with the choice.
  if (_comboOptions) {
    _close();
    return;
  }
  _send->trigger();
}

void TabletOrderOptionsPage::_turn(int page) {
  _current = page;
  build();
}

QCoro::Task<ActionAnswer> TabletOrderOptionsPage::_run(GuardedRun& run) {
  const std::optional<OrderDetailReqBody> body = _optionsBody();
  if (!body) co_return ActionAnswer::dropped();
  const std::shared_ptr<OrderDetailService> service = OrderDetailService::read();
  Order::Ptr order;
  if (_isEdit) {
    const auto selected = Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName);
    if (!selected || selected->state().isEmpty()) co_return ActionAnswer::dropped();
    order = co_await service->replaceOrderDetail(selected->state().first()->id.value_or(QString()), *body);
  } else {
    order = co_await service->createOrderDetail(*body);
  }
  if (run.pageGone()) co_return ActionAnswer::dropped();
  // The wizard closes once the store took the line; a refusal leaves the guest's choices here.
  if (!order) co_return ActionAnswer::refused(QStringLiteral("The item could not be added."));
  if (Navigator* nav = Navigator::rootOf(this)) nav->pop();
  co_return ActionAnswer::accepted();
}

}  // namespace tablet
