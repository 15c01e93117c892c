#include "ui/front_ends/tablet/pages/options_page/tablet_options_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTextLayout>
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
#include "ui/front_ends/tablet/widgets/item_picture/item_picture.h"
#include "ui/front_ends/tablet/widgets/options/options_wizard_rules.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/icons.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/round_badge.h"
#include "utils/async/debouncer.h"
#include "utils/async/providers.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace tablet {
namespace {

constexpr int kOptionsNextWaitMs = 200;
// A tile or quantity press waits this long under its own control's tag: a newer press of the same
// control takes its place, and no other control's press is cancelled by it.
constexpr int kOptionsTapWaitMs = 100;
constexpr int kOptionsFirstBodyDelayMs = 100;

// A debounce tag of one control of one page.
QString _tag(const QObject* page, const QString& control) {
  return QStringLiteral("tabletOptions:%1:%2").arg(quintptr(page)).arg(control);
}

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

// The combo choice of this item in this section, as the line holds it; none when it holds none.
const OrderDetailReqBodyComboDetail* _choiceIn(const OrderDetailReqBody& body, const QString& sectionId, qint64 item) {
  for (const auto& choice : body.comboDetailsList)
    if (choice.menuItemId == item && choice.comboSectionId.value_or(QString()) == sectionId) return &choice;
  return nullptr;
}

// The options a page edits: the line's own, or those of its combo choice.
QList<OrderDetailReqBodyModifier> _workingOptions(const OrderDetailReqBody& body, bool comboOptions,
                                                  const QString& sectionId, qint64 item) {
  if (!comboOptions) return body.modifierList.list();
  const auto* choice = _choiceIn(body, sectionId, item);
  return choice ? choice->modifierList.list() : QList<OrderDetailReqBodyModifier>{};
}

std::optional<qint64> _workingVariant(const OrderDetailReqBody& body, bool comboOptions, const QString& sectionId,
                                      qint64 item) {
  if (!comboOptions) return body.variantId;
  const auto* choice = _choiceIn(body, sectionId, item);
  return choice ? choice->variantId : std::nullopt;
}

QList<std::shared_ptr<MenuMenuItemPrice>> _sharedPrices(const std::optional<QList<MenuMenuItemPrice>>& list) {
  QList<std::shared_ptr<MenuMenuItemPrice>> prices;
  if (list)
    for (const MenuMenuItemPrice& price : *list) prices << std::make_shared<MenuMenuItemPrice>(price);
  return prices;
}

QString _money(qint64 cents) { return MathUtils::currencyFormat(double(cents) / 100.0); }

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
  const QList<std::shared_ptr<MenuMenuItemPrice>> prices = _sharedPrices(priceList);
  // The rules of a guest's device and the pages of their steps, made once.
  _rules = std::make_shared<options::OptionRules>(_item, prices, options::Policy::selfOrder());
  if (_item)
    _pages = OptionsWizardRules::pages(*_rules, _item, std::const_pointer_cast<VariantGroup>(variantGroup), prices, &_steps);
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
      if (self->_isEdit) {
        // An edit starts from the line it edits, never from a body an earlier wizard left.
        const auto selected = Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName);
        if (selected && !selected->state().isEmpty() && selected->state().first()) {
          holder->setReqBodyWithOrderDetail(*selected->state().first(), true);
          self->_loaded = holder->state();
        } else {
          holder->setState(std::nullopt);
        }
      } else if (self->_item) {
        OrderDetailReqBody body = self->_rules->newLine(self->_menuId);
        body.seat = 0;
        holder->setState(body);
      }
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "tablet: the line's choices could not be started:" << e.what();
    }
    self->_ready = true;
    self->build();
  });
  shows({OrderDetailRequest::providerName});
}

TabletOrderOptionsPage::TabletOrderOptionsPage(ComboChoiceOptions, std::shared_ptr<const options::OptionRules> rules,
                                               QString sectionId, const ComboItem& choice, QWidget* parent)
    : PageBase(parent),
      _rules(std::move(rules)),
      _comboOptions(true),
      _choiceSection(std::move(sectionId)),
      _choiceItem(choice.menuItemId.value_or(0)) {
  setObjectName("OptionsPageComboOptions");
  KitStyle::cardFill(this);
  if (choice.menuItem) _item = std::make_shared<MenuItem>(*choice.menuItem);
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (_rules)
    _pages = OptionsWizardRules::choicePages(*_rules, _choiceSection, choice,
                                             data ? data->variantGroups : QList<std::shared_ptr<VariantGroup>>{}, &_steps);
  // The combo tile has put the new choice into the line already: nothing to start.
  _ready = true;
  shows({OrderDetailRequest::providerName});
}

TabletComboItemOptionsPage::TabletComboItemOptionsPage(std::shared_ptr<const options::OptionRules> rules,
                                                       QString sectionId, const ComboItem& choice, QWidget* parent)
    : TabletOrderOptionsPage(ComboChoiceOptions{}, std::move(rules), std::move(sectionId), choice, parent) {}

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
  if (_comboOptions && !(shownBody && _choiceIn(*shownBody, _choiceSection, _choiceItem))) {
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
  // An edit can be left as well: nothing is sent and the line stays as the store holds it.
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
  const QStringList parts =
      OptionsWizardRules::subtotalTexts(body ? std::optional(_rules->priceParts(*body)) : std::nullopt);
  for (int i = 0; i < parts.size(); ++i) {
    auto* part = _optionsText(QStringLiteral("OptionsPageSubtotal_%1").arg(i), parts[i], KitStyle::font(ThemeScope::current(), 18), bar);
    KitStyle::inkText(part, KitStyle::Ink::onPrimary);
    amounts->addWidget(part);
  }
  auto* amountsBox = new QWidget(bar);
  amountsBox->setFixedHeight(box);
  amountsBox->setLayout(amounts);
  sums->addWidget(amountsBox);
  auto* total = _optionsText("OptionsPageHeaderTotal", _money(body ? _rules->unitCents(*body) : 0),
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
  const qsizetype at = _pages.indexOf(page);
  if (at < 0 || at >= _steps.size()) return {};
  const options::Requirement requirement = _rules->requirement(_steps[at]);
  if (page.type == QLatin1String("modifier") && page.modifierGroup)
    return OptionsWizardRules::selectionTitle(index, ItemNameUtil::languageChange(page.modifierGroup->nameList, language),
                                              requirement);
  if (page.type == QLatin1String("combo") && page.comboSection)
    return OptionsWizardRules::selectionTitle(index, page.comboSection->sectionName.value_or(QString()), requirement);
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
  const qsizetype at = _pages.indexOf(page);
  if (!body || at < 0 || at >= _steps.size() || page.type == QLatin1String("variant")) return 0;
  return _rules->chosenCount(*body, _steps[at], _comboOptions ? std::optional(_choiceItem) : std::nullopt);
}

QWidget* TabletOrderOptionsPage::_footer(int index) {
  const OptionPageData& page = _pages[index];
  auto* bar = new QWidget(this);
  bar->setObjectName("OptionsPageFooter");
  bar->setFixedHeight(hi(180));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(spi(150), 0, spi(150), 0);
  row->setSpacing(0);
  // Every page has a way back, an edit's first page too: cancel leaves the line as it is.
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
// the primary fill with a small count badge at the upper right, clear of the name) and, where the
// same choice may be taken again, a minus and a plus under it. `stem` names its parts: <stem>_<id>, <stem>Name_<id>, <stem>Price_<id>, <stem>Qty_<id>,
// <stem>Minus_<id>, <stem>Plus_<id>.
struct ChoiceCell {
  QString stem;
  QString id;
  QString name;
  QString price;  // "": none shown
  QString picture;  // the option's picture address; "": the name alone, centred
  int nameSize = 36;
  qint64 quantity = 0;
  bool chosen = false;
  bool quantityRow = false;
  bool full = false;
  std::function<void()> onTap, onMinus, onPlus;
};

// An option's picture on its tile: cropped to cover the box, its top corners rounded as the
// tile's; an empty box until the picture is in.
class OptionPicture : public QWidget {
 public:
  OptionPicture(int radius, QWidget* parent) : QWidget(parent), _radius(radius) {}
  void setPicture(const QImage& picture) {
    _picture = picture;
    update();
  }
  bool hasPicture() const { return !_picture.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (_picture.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Rounded at the top only: the lower corners run past the box and are cut by it.
    QPainterPath box;
    box.addRoundedRect(QRectF(0, 0, width(), height() + _radius), _radius, _radius);
    p.setClipPath(box);
    p.setClipRect(rect(), Qt::IntersectClip);
    KitStyle::paintCover(p, QRectF(rect()), _picture);
  }

 private:
  int _radius;
  QImage _picture;
};

// `text` on at most two lines of `width`, the second cut with an ellipsis.
QString _twoLines(const QString& text, const QFont& font, int width) {
  const QFontMetrics metrics(font);
  if (metrics.horizontalAdvance(text) <= width) return text;
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine first = layout.createLine();
  if (!first.isValid()) {
    layout.endLayout();
    return text;
  }
  first.setLineWidth(width);
  layout.endLayout();
  const int cut = first.textLength();
  const QString head = text.left(cut);
  const QString rest = text.mid(cut).trimmed();
  if (rest.isEmpty()) return text;
  return head.trimmed() + QLatin1Char('\n') + metrics.elidedText(rest, Qt::ElideRight, width);
}

QWidget* _choiceCell(const ChoiceCell& c, int side, QWidget* parent) {
  auto* column = new QWidget(parent);
  column->setObjectName(c.stem + QStringLiteral("Cell_") + c.id);
  auto* cellColumn = new QVBoxLayout(column);
  cellColumn->setContentsMargins(0, 0, 0, 0);
  cellColumn->setSpacing(0);
  auto* face = new QWidget;
  face->setFixedSize(side, side);
  auto* stack = new QGridLayout(face);
  stack->setContentsMargins(wi(10), hi(10), wi(10), hi(5));
  // A chosen tile is filled with the primary colour, its texts on it; an open one is light.
  const KitStyle::Ink textInk = c.chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::text;
  const bool pictured = !c.picture.isEmpty();
  auto* name = _optionsText(c.stem + QStringLiteral("Name_") + c.id, c.name, KitStyle::font(ThemeScope::current(), spi(c.nameSize)), face);
  name->setAlignment(Qt::AlignCenter);
  name->setWordWrap(true);
  KitStyle::inkText(name, textInk);
  stack->addWidget(name, 1, 0);
  stack->setRowStretch(1, 1);
  if (!c.price.isEmpty()) {
    auto* amount = _optionsText(c.stem + QStringLiteral("Price_") + c.id, c.price, KitStyle::font(ThemeScope::current(), spi(36)), face);
    amount->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    KitStyle::inkText(amount, textInk);
    stack->addWidget(amount, 2, 0, Qt::AlignRight | Qt::AlignBottom);
  }
  if (pictured) {
    // The picture fills the tile's upper part up to its edges, the name under it; the name keeps
    // to two lines so that the picture keeps its room.
    stack->setContentsMargins(0, 0, 0, 0);
    name->setContentsMargins(wi(10), hi(4), wi(10), 0);
    name->setText(_twoLines(c.name, name->font(), side - 2 * wi(10)));
    if (auto* amount = face->findChild<QLabel*>(c.stem + QStringLiteral("Price_") + c.id)) amount->setContentsMargins(0, 0, 10, 5);
    auto* shot = new OptionPicture(ri(20), face);
    shot->setObjectName(c.stem + QStringLiteral("Picture_") + c.id);
    shot->setFixedHeight(side * 11 / 20);
    stack->addWidget(shot, 0, 0);
    // Until the picture is in (and when it never comes) the name stands alone in the middle.
    shot->hide();
    loadItemPicture(shot, c.picture, [shot](const QImage& picture) {
      shot->setPicture(picture);
      shot->show();
    });
  }
  // The count: a small round badge in its own row above the name, never across it (over the
  // picture's corner on a tile with one).
  const int badgeSide = wi(56);
  auto* badgeRow = new QWidget(face);
  badgeRow->setFixedHeight(badgeSide);
  auto* badgeLine = new QHBoxLayout(badgeRow);
  badgeLine->setContentsMargins(0, pictured ? hi(10) : 0, pictured ? wi(10) : 0, 0);
  badgeLine->addStretch(1);
  if (c.quantity > 0) {
    auto* count = new RoundBadge(KitStyle::Ink::cardFill, QString::number(c.quantity), badgeRow);
    count->setObjectName(c.stem + QStringLiteral("Qty_") + c.id);
    count->setFont(KitStyle::font(ThemeScope::current(), spi(30), QFont::Bold));
    count->setAlignment(Qt::AlignCenter);
    count->setFixedSize(badgeSide, badgeSide);
    KitStyle::inkText(count, KitStyle::Ink::primary);
    badgeLine->addWidget(count);
  }
  if (pictured) badgeRow->setFixedHeight(badgeSide + hi(10));
  stack->addWidget(badgeRow, 0, 0, Qt::AlignTop);
  for (QWidget* part : face->findChildren<QWidget*>()) part->setAttribute(Qt::WA_TransparentForMouseEvents);
  const KitStyle::Ink tileInk = c.chosen ? KitStyle::Ink::primary : KitStyle::Ink::primaryLight;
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

}  // namespace

options::Tap TabletOrderOptionsPage::_tap(options::Tap::Kind kind, options::StepKind step, qint64 stepId,
                                          qint64 choiceId) const {
  options::Tap tap{kind, step, stepId, {}, choiceId, {}};
  if (_comboOptions) {
    tap.sectionId = _choiceSection;
    tap.comboChoice = _choiceItem;
  }
  return tap;
}

void TabletOrderOptionsPage::_tapLater(const QString& control, const options::Tap& tap, const ComboItem* opens) {
  QPointer<TabletOrderOptionsPage> self(this);
  std::optional<ComboItem> opening = opens ? std::optional(*opens) : std::nullopt;
  Debouncer::debounce(_tag(this, QStringLiteral("tap:") + control), kOptionsTapWaitMs, this, [self, tap, opening] {
    if (!self) return;
    bool added = false;
    try {
      const auto holder = OrderDetailRequest::read();
      if (!holder->state()) return;
      const OrderDetailReqBody before = *holder->state();
      const options::TapAnswer answer = self->_rules->tap(before, tap);
      // A refused tap changes nothing: the faded plus already shows a full step.
      if (!answer.changed) return;
      added = opening && !_choiceIn(before, tap.sectionId, tap.choiceId) &&
              _choiceIn(answer.body, tap.sectionId, tap.choiceId);
      holder->setState(answer.body);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "tablet: the choice could not be changed:" << e.what();
      return;
    }
    if (added && self) self->_openComboItemOptions(*opening);
  });
}

QWidget* TabletOrderOptionsPage::_variantGrid(const OptionPageData& page, QWidget* parent) {
  auto* grid = new QWidget(parent);
  QGridLayout* layout = _choiceGridLayout(grid);
  const std::optional<OrderDetailReqBody> body = _optionsBody();
  const qint64 language = _optionsLanguage();
  int cell = 0;
  if (!page.priceList) return grid;
  for (const auto& price : *page.priceList) {
    if (!price || !price->variantId) continue;
    std::shared_ptr<VariantItem> variant;
    if (page.variantGroup)
      for (const auto& candidate : page.variantGroup->variantList)
        if (candidate && candidate->id == *price->variantId) {
          variant = candidate;
          break;
        }
    QString name = ItemNameUtil::unknownItem;
    if (variant) {
      // The current language's name, else the only one a size has.
      for (const VariantItemName& entry : variant->nameList)
        if (entry.fullName && (entry.languageID == language || variant->nameList.size() == 1)) {
          name = *entry.fullName;
          break;
        }
    }
    const qint64 id = *price->variantId;
    const std::optional<double> amount = price->price;
    ChoiceCell c{.stem = QStringLiteral("OptionsPageVariant"),
                 .id = QString::number(id),
                 .name = name,
                 .price = amount.value_or(0.0) > 0 ? MathUtils::currencyFormat(*amount) : QString(),
                 .nameSize = 48,
                 .chosen = body && _workingVariant(*body, _comboOptions, _choiceSection, _choiceItem) == id};
    c.quantity = c.chosen ? 1 : 0;  // the chosen size wears its "1" like a chosen option
    // A tap chooses at once: only the body changes, nothing is sent.
    const options::Tap tap = _tap(options::Tap::Kind::pick, options::StepKind::variant, 0, id);
    c.onTap = [self = QPointer<TabletOrderOptionsPage>(this), tap] {
      if (!self) return;
      try {
        const auto holder = OrderDetailRequest::read();
        if (!holder->state()) return;
        const options::TapAnswer answer = self->_rules->tap(*holder->state(), tap);
        if (answer.changed) holder->setState(answer.body);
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
  const qsizetype at = _pages.indexOf(page);
  if (!page.modifierGroup || at < 0 || at >= _steps.size()) return grid;
  // The page's group holds the options offered only.
  const ModifierGroup& group = *page.modifierGroup;
  const options::Step step = _steps[at];
  const std::optional<OrderDetailReqBody> body = _optionsBody();
  const QList<OrderDetailReqBodyModifier> entries =
      body ? _workingOptions(*body, _comboOptions, _choiceSection, _choiceItem) : QList<OrderDetailReqBodyModifier>{};
  const bool full = body && _rules->full(*body, step, _comboOptions ? std::optional(_choiceItem) : std::nullopt);
  const qint64 language = _optionsLanguage();
  const bool keep = OptionsWizardRules::keepsChosenOnTap(group);
  int cell = 0;
  for (const ModifierItem& option : group.modifierItems) {
    qint64 quantity = 0;
    for (const auto& entry : entries)
      if (entry.modifierId == option.id) quantity += entry.quantity;
    const bool chosen = quantity > 0;
    const QString key = QString::number(option.id);
    ChoiceCell c{.stem = QStringLiteral("OptionsPageModifier"),
                 .id = key,
                 .name = ItemNameUtil::languageChange(option.nameList, language),
                 .price = option.price.value_or(0.0) > 0 ? MathUtils::currencyFormat(*option.price) : QString(),
                 .picture = option.image ? option.image->imageUrl.value_or(QString()).trimmed() : QString(),
                 .quantity = quantity,
                 .chosen = chosen,
                 .quantityRow = OptionsWizardRules::showsQuantityRow(group),
                 .full = full};
    using Kind = options::Tap::Kind;
    const auto tapOf = [&](Kind kind) { return _tap(kind, options::StepKind::modifierGroup, group.id, option.id); };
    // A chosen option of a group that keeps it on a tile tap goes only by its "-".
    if (!(chosen && keep))
      c.onTap = [this, key, tap = tapOf(Kind::pick)] { _tapLater(QStringLiteral("tile_") + key, tap); };
    else
      c.onTap = [] {};
    c.onMinus = [this, key, tap = tapOf(Kind::remove)] { _tapLater(QStringLiteral("minus_") + key, tap); };
    c.onPlus = [this, key, tap = tapOf(Kind::add)] { _tapLater(QStringLiteral("plus_") + key, tap); };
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
  const qsizetype at = _pages.indexOf(page);
  if (!page.comboSection || at < 0 || at >= _steps.size()) return grid;
  // The page's section holds the items offered only.
  const ComboSection& section = *page.comboSection;
  const options::Step step = _steps[at];
  const std::optional<OrderDetailReqBody> body = _optionsBody();
  const bool full = body && _rules->full(*body, step);
  const qint64 language = _optionsLanguage();
  const bool keep = section.allowSameOption.value_or(false);
  int cell = 0;
  for (const std::shared_ptr<ComboItem>& offered : section.items) {
    if (!offered || !offered->menuItem) continue;
    ComboItem item = *offered;
    if (!item.sectionId) item.sectionId = step.sectionId;  // the choice's options go by its section
    const qint64 id = item.menuItemId.value_or(0);
    qint64 quantity = 0;
    if (body)
      for (const auto& choice : body->comboDetailsList)
        if (choice.menuItemId == id && choice.comboSectionId.value_or(QString()) == step.sectionId)
          quantity += choice.quantity;
    const bool chosen = quantity > 0;
    const QString key = QString::number(id);
    ChoiceCell c{.stem = QStringLiteral("OptionsPageCombo"),
                 .id = key,
                 .name = ItemNameUtil::getItemName(item.menuItem->id.value_or(0), language),
                 .price = item.price.value_or(0.0) > 0 ? MathUtils::currencyFormat(*item.price) : QString(),
                 .quantity = quantity,
                 .chosen = chosen,
                 .quantityRow = keep && section.maxSelections != 1,
                 .full = full};
    using Kind = options::Tap::Kind;
    const auto tapOf = [&](Kind kind) {
      return options::Tap{kind, options::StepKind::comboSection, 0, step.sectionId, id, {}};
    };
    // A chosen item of a section that allows it again goes only by its "-".
    if (!(chosen && keep))
      c.onTap = [this, key, item, tap = tapOf(Kind::pick)] { _tapLater(QStringLiteral("tile_") + key, tap, &item); };
    else
      c.onTap = [] {};
    c.onMinus = [this, key, tap = tapOf(Kind::remove)] { _tapLater(QStringLiteral("minus_") + key, tap); };
    c.onPlus = [this, key, item, tap = tapOf(Kind::add)] { _tapLater(QStringLiteral("plus_") + key, tap, &item); };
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
    if (holder->state() && _rules) {
      // The choice came in with this tap, one unit: its "-" takes it out again.
      const options::Tap out{options::Tap::Kind::remove, options::StepKind::comboSection, 0, _choiceSection, _choiceItem, {}};
      const options::TapAnswer answer = _rules->tap(*holder->state(), out);
      if (answer.changed) holder->setState(answer.body);
    }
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
  if (!nav || !item.menuItem || !_rules) return;
  const QString section = item.sectionId.value_or(QString());
  // A choice whose sizes and groups leave nothing to choose keeps the choice as it was made.
  if (_rules->choiceSteps(section, item.menuItemId.value_or(0)).isEmpty()) return;
  auto* options = new TabletComboItemOptionsPage(_rules, section, item);
  nav->pushWidget(options, RouteSettings::named(QStringLiteral("OptionsPageComboOptions")));
}

void TabletOrderOptionsPage::next() {
  QPointer<TabletOrderOptionsPage> self(this);
  Debouncer::debounce(_tag(this, QStringLiteral("next")), kOptionsNextWaitMs, this, [self] {
    if (self) self->_onNextPage();
  });
}

void TabletOrderOptionsPage::_onNextPage() {
  // The guest's taps still waiting count first: Next never judges nor sends the line without a
  // choice the guest made just before it.
  Debouncer::flushPrefixed(_tag(this, QStringLiteral("tap:")));
  if (_current < 0 || _current >= _pages.size() || _current >= _steps.size()) return;
  const std::optional<OrderDetailReqBody> body = _optionsBody();
  if (!body) return;
  const QList<options::Unmet> unmet =
      _comboOptions ? _rules->validateChoice(*body, _choiceSection, _choiceItem) : _rules->validate(*body);
  // This page's step first; on the last page, the first step still unmet anywhere.
  const bool last = _current + 1 == _pages.size();
  for (int i = 0; i < _steps.size(); ++i) {
    if (i != _current && !last) continue;
    for (const options::Unmet& u : unmet) {
      if (!OptionsWizardRules::isStep(u, _steps[i])) continue;
      if (i != _current) _turn(i);
      LoadingWidget::showMessage(OptionsWizardRules::refusalText(u, _steps[i]), 3000, LoadingWidget::Position::center);
      return;
    }
  }
  if (!last) {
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
  const std::optional<OrderDetailReqBody> held = _optionsBody();
  if (!held) co_return ActionAnswer::dropped();
  // Nothing the guest has not finished goes to the store.
  if (!_rules->validate(*held).isEmpty()) co_return ActionAnswer::dropped();
  const OrderDetailReqBody body = _rules->forSending(*held, _loaded ? &*_loaded : nullptr);
  const std::shared_ptr<OrderDetailService> service = OrderDetailService::read();
  Order::Ptr order;
  if (_isEdit) {
    const auto selected = Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName);
    if (!selected || selected->state().isEmpty()) co_return ActionAnswer::dropped();
    order = co_await service->replaceOrderDetail(selected->state().first()->id.value_or(QString()), body);
  } else {
    order = co_await service->createOrderDetail(body);
  }
  if (run.pageGone()) co_return ActionAnswer::dropped();
  // The wizard closes once the store took the line; a refusal leaves the guest's choices here.
  if (!order) co_return ActionAnswer::refused(i18n(QStringLiteral("tabletOrder.error.itemNotAdded")));
  if (Navigator* nav = Navigator::rootOf(this)) nav->pop();
  co_return ActionAnswer::accepted();
}

}  // namespace tablet
