/*
 * Draws the sheet in which a combo is put together from its size, its own modifiers and the items
 * of its sections, and a smaller sheet for one chosen item. The line being built lives in the
 * OrderDetailRequest provider: a tap hands that body to the option rules and stores the body they
 * answer with, and both sheets watch the provider. "Add to Order" validates the body and marks
 * what is unmet, or else runs a guarded action that creates or replaces the order line. A busy
 * flag, held while the modal waits, keeps item taps and sending apart.
 */
#include "ui/front_ends/handheld/dialogs/combo_modal/combo_modal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/variant_group.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/order_detail_request.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/option/option_rules.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/front_ends/handheld/widgets/option_faces/option_faces.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace handpos {
namespace {

using Ink = KitStyle::Ink;

// The edit glyph of the icon font, as on the line sheet's edit button.
constexpr char32_t kEditGlyph = 62195;

// What the body holds of a choice or an option, as the sheets show it: whether the item is chosen in
// its section, its units over every section (the badge), the units of one option.
bool _isChosen(const ComboItem& item, const QList<OrderDetailReqBodyComboDetail>& choices) {
  // Item and section must both match, so the same item taken in another section does not count as
  // chosen here. An item without an id is not chosen.
  return std::any_of(choices.begin(), choices.end(), [&](const OrderDetailReqBodyComboDetail& c) {
    return item.menuItemId && c.menuItemId == *item.menuItemId && c.comboSectionId == item.sectionId;
  });
}

// Sections are left out of the test on purpose: 2 units in one section and 1 in another give 3.
qint64 _itemUnits(qint64 menuItemId, const QList<OrderDetailReqBodyComboDetail>& choices) {
  qint64 sum = 0;
  for (const auto& c : choices)
    if (c.menuItemId == menuItemId) sum += c.quantity;
  return sum;
}

// An option without an entry gives 0, which the callers read as not taken.
qint64 _optionUnits(qint64 modifierId, const QList<OrderDetailReqBodyModifier>& entries) {
  qint64 sum = 0;
  for (const auto& m : entries)
    if (m.modifierId == modifierId) sum += m.quantity;
  return sum;
}

// A tap on a combo item of a section, as the rules take it.
options::Tap _itemTap(const ComboSection& section, qint64 menuItemId, options::Tap::Kind kind = options::Tap::Kind::pick) {
  options::Tap tap;
  tap.kind = kind;
  tap.step = options::StepKind::comboSection;
  tap.sectionId = section.id.value_or(QString());
  tap.choiceId = menuItemId;
  return tap;
}

// One function shared by all combo modals. As a local static it is made on first use, so it can be
// set at any point of the start-up without depending on the order in which other statics are
// built.
ComboModal::ChoiceOptions& _choiceOptions() {
  static ComboModal::ChoiceOptions open;
  return open;
}

QFont _font(double size, int weight = QFont::Bold) { return KitStyle::font(ThemeScope::current(), spi(size), weight); }

QLabel* _label(const QString& text, double size, QWidget* parent, int weight = QFont::Bold) {
  auto* label = new QLabel(text, parent);
  label->setFont(_font(size, weight));
  label->setWordWrap(true);
  return label;
}

// A white sheet with rounded top corners.
class SheetFace : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = r(25);
    QPainterPath path;
    // The shape reaches one radius below the widget, so its lower round corners fall outside and
    // are clipped. With a height of 800 and a radius of 25 it ends at 825, and its lower curves
    // begin just at the visible edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
    p.fillPath(path, KitStyle::ink(Ink::cardFill));
  }
};

// The red badge of an item chosen more than once.
class CountBadge : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // The inner block ends the painter before QLabel paints the text, because Qt allows one active
  // painter on a widget at a time. The circle has to come first, or it would cover the text.
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(KitStyle::ink(Ink::danger));
      p.drawEllipse(QRectF(rect()));
    }
    QLabel::paintEvent(event);
  }
};

}  // namespace

// Sets the function that _openChoiceOptions() calls to show an item's own sizes and modifiers.
// While it is empty, that step is skipped and a chosen item keeps its defaults.
void ComboModal::setChoiceOptions(ChoiceOptions open) { _choiceOptions() = std::move(open); }

// The order of the steps matters: the rules need the menu-book prices, and the lists of sections
// and groups are then read from the rules. Without a menu-book entry the rules get an empty price
// list.
ComboModal::ComboModal(std::shared_ptr<MenuItem> item, qint64 menuId, bool isEdit, std::function<void()> onDone,
                       QWidget* parent)
    : PageBase(parent), _item(std::move(item)), _menuId(menuId), _isEdit(isEdit), _onDone(std::move(onDone)) {
  setObjectName(QStringLiteral("TakingOrderPageComboModal"));
  // The menu-book entry is looked up once, and only while an order is open.
  if (_item && _item->id && TakingOrder::read()->state()) _menuBookItem = LocalStorage::getMenuBookItem(_menuId, *_item->id);
  _optionRules = std::make_shared<const options::OptionRules>(
      _item, _menuBookItem ? _menuBookItem->prices : QList<std::shared_ptr<MenuMenuItemPrice>>{}, handheldPolicy());
  if (_item) {
    // The sections in the order of the item's steps (a section without a place comes last), as
    // the rules test them at "Add to Order".
    for (const options::Step& step : _rules().steps()) {
      if (step.kind != options::StepKind::comboSection) continue;
      for (const std::shared_ptr<ComboSection>& section : _item->comboSections)
        if (section && section->id == step.sectionId) _sections.append(section);
    }
    // The combo's own groups as the rules show them, in their order.
    _groups = _rules().offeredGroups(*_item);
    // The flags run parallel to _sections and _groups by index. They start as true, so nothing is
    // marked red before the first press of "Add to Order".
    _sectionValid = QList<bool>(_sections.size(), true);
    _groupValid = QList<bool>(_groups.size(), true);
  }
  // The edited line as it was loaded: what the store charged for each choice holds only while the
  // choice keeps its size.
  if (_isEdit) _loaded = _body();
  auto* face = new SheetFace(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(face);
  _outer = new QVBoxLayout(face);
  _outer->setContentsMargins(0, 0, 0, 0);
  setFixedHeight(int(ScreenUtil::screenHeight() * 0.8));
  GuardedAction::Options o;
  o.name = QStringLiteral("TakingOrderPageComboModalAddToOrder");
  // The action has no accepted step: done() awaits run() and does the closing itself, since it
  // also has to emit finished() and call _onDone.
  o.work = [this](GuardedRun& run) { return _work(run); };
  _action = new GuardedAction(this, std::move(o));
  // A change of these providers redraws the page, which is why the tap handlers return right after
  // _store() without calling build().
  shows({OrderDetailRequest::providerName, LanguageCode::providerName});
}

std::optional<OrderDetailReqBody> ComboModal::_body() const { return OrderDetailRequest::read()->state(); }

const options::OptionRules& ComboModal::_rules() const { return *_optionRules; }

// Asks the rules for the same list that _buildSections() draws, so a button's index finds the same
// item again in tapItem(). A bad index or a null section gives an empty list.
QList<std::shared_ptr<ComboItem>> ComboModal::sectionItems(int sectionIndex) const {
  if (sectionIndex < 0 || sectionIndex >= _sections.size() || !_sections[sectionIndex]) return {};
  return _rules().offeredComboItems(*_sections[sectionIndex]);
}

void ComboModal::_store(const OrderDetailReqBody& body) { OrderDetailRequest::read()->setState(body); }

// Bad indexes, the negative one included, and null entries all end as nullptr, so callers test one
// pointer. The group stays owned by _groups.
ModifierGroup* ComboModal::_group(int index) const {
  if (index < 0 || index >= _groups.size() || !_groups.at(index)) return nullptr;
  return _groups.at(index).get();
}

// The editor needs both a remembered group and a remembered option; the handlers clear
// _selectedModifier to hide it.
bool ComboModal::showQuantityEditor() const {
  if (_groups.isEmpty() || _selectedGroupIndex < 0 || !_selectedModifier) return false;
  // Where an option may be taken more than once, with a maximum or without one.
  const ModifierGroup* group = _group(_selectedGroupIndex);
  return group && group->allowSameOption.value_or(false);
}

void ComboModal::build() {
  // The old content is about to be deleted together with its scroll area, so the position is saved
  // first and set again at the end. Without this each tap would throw the list back to the top.
  if (_scroll) _scrollValue = _scroll->verticalScrollBar()->value();
  if (_content) delete _content;
  // These point to widgets of the content just deleted. The two build steps below fill them again,
  // in the order of _groups and _sections.
  _sectionKeys.clear();
  _groupKeys.clear();
  _content = new QWidget(this);
  auto* column = new QVBoxLayout(_content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const qint64 language = LanguageCode::current();

  // The header on its light band: the combo mark, the name, the close button.
  auto* header = new QWidget(_content);
  header->setObjectName(QStringLiteral("TakingOrderPageComboModalHeader"));
  header->setAutoFillBackground(true);
  KitStyle::fill(header, Ink::primaryLight);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(wi(20), hi(16), wi(12), hi(16));
  headerRow->setSpacing(wi(12));
  auto* mark = new CountBadge(QStringLiteral("C"), header);
  mark->setObjectName(QStringLiteral("TakingOrderPageComboModalMark"));
  mark->setFixedSize(wi(36), wi(36));
  mark->setAlignment(Qt::AlignCenter);
  mark->setFont(_font(20));
  KitStyle::inkText(mark, Ink::onDanger);
  headerRow->addWidget(mark);
  auto* name = _label(_item && _item->id ? ItemNameUtil::getItemName(*_item->id, language) : QString(), 28, header);
  name->setObjectName(QStringLiteral("TakingOrderPageComboModalName"));
  KitStyle::inkText(name, Ink::text);
  headerRow->addWidget(name, 1);
  IconButton::Options close;
  close.key = QStringLiteral("TakingOrderPageComboModalClose");
  close.glyph = AppIcons::brelmClose;
  close.size = wi(56);
  close.iconSize = wi(30);
  close.ink = Ink::text;
  // The this-> is needed, since the local options variable close hides the method of the same
  // name.
  close.onPressed = [this] { this->close(); };
  headerRow->addWidget(new IconButton(close, header));
  column->addWidget(header);

  _scroll = new QScrollArea(_content);
  _scroll->setObjectName(QStringLiteral("TakingOrderPageComboModalBody"));
  _scroll->setWidgetResizable(true);
  _scroll->setFrameShape(QFrame::NoFrame);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QScroller::grabGesture(_scroll->viewport(), QScroller::TouchGesture);
  auto* inner = new QWidget(_scroll);
  auto* innerColumn = new QVBoxLayout(inner);
  innerColumn->setContentsMargins(wi(20), hi(16), wi(20), hi(16));
  innerColumn->setSpacing(hi(16));
  // Just the first variant group counts as the combo's size, here as in _buildOptions(), done()
  // and hasOptions().
  const bool hasVariantGroup =
      _item && !_item->variantGroups.isEmpty() && _item->variantGroups.first() && _item->variantGroups.first()->variantGroup;
  if (_item && (hasVariantGroup || !_groups.isEmpty())) {
    innerColumn->addWidget(_buildOptions(inner));
    innerColumn->addWidget(KitStyle::divider(Qt::Horizontal, inner));
  }
  innerColumn->addWidget(_buildSections(inner));
  innerColumn->addStretch(1);
  _scroll->setWidget(inner);
  KitStyle::clearScroll(_scroll);
  column->addWidget(_scroll, 1);

  // The editor stands outside the scroll area, so it stays in view above the bottom button
  // wherever the list is scrolled.
  if (showQuantityEditor()) column->addWidget(_buildQuantityEditor(_content));

  auto* bottom = new QWidget(_content);
  auto* bottomRow = new QHBoxLayout(bottom);
  bottomRow->setContentsMargins(wi(20), hi(12), wi(20), hi(20));
  Button* add = iconFace(QStringLiteral("TakingOrderPageComboModalAddToOrder"), QStringLiteral("Add to Order"),
                         FaceIcon::glyph(AppIcons::checkCircle), bottom, 0, hi(96), 30, Ink::primary, Ink::onPrimary);
  // The button starts done() and not the guarded action, because the choices have to be validated
  // before anything is sent.
  connect(add, &QPushButton::clicked, this, [this] { spawn(done(), this); });
  bottomRow->addWidget(add);
  column->addWidget(bottom);

  _outer->addWidget(_content);
  // A scroll bar clamps a value to its present range, so the content gets its size before the
  // saved position is set; otherwise the position could be cut down to the range of an area not
  // yet laid out.
  _scroll->widget()->adjustSize();
  _scroll->verticalScrollBar()->setValue(_scrollValue);
}

QWidget* ComboModal::_buildOptions(QWidget* parent) {
  const std::optional<OrderDetailReqBody> body = _body();
  const qint64 language = LanguageCode::current();
  auto* box = new QFrame(parent);
  box->setObjectName(QStringLiteral("TakingOrderPageComboModalOptions"));
  box->setAutoFillBackground(true);
  KitStyle::fill(box, Ink::primaryLight);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(wi(16), hi(16), wi(16), hi(16));
  column->setSpacing(hi(12));
  auto* title = _label(QStringLiteral("Customize Your Combo"), 26, box);
  KitStyle::inkText(title, Ink::primaryDark);
  column->addWidget(title);
  // Three cells fill one row: the screen less the body's margins (2 x 20), the box's margins (2 x
  // 16) and two gaps of 8. At a scale of one and a width of 480 that is (480 - 40 - 32 - 16) / 3 =
  // 130.67, cut to 130 so that the row does not grow wider than the screen.
  const int cellWidth = int((ScreenUtil::screenWidth() - w(40) - w(32) - 2 * w(8)) / 3);

  // The combo's own variant row, one button per size the rules offer, in their order.
  const auto& groups = _item->variantGroups;
  if (!groups.isEmpty() && groups.first() && groups.first()->variantGroup) {
    const VariantGroup& group = *groups.first()->variantGroup;
    auto* name = _label(ItemNameUtil::languageChange(group.nameList, language, true), 24, box);
    name->setObjectName(QStringLiteral("TakingOrderPageComboModalVariants"));
    KitStyle::inkText(name, Ink::primaryDark);
    column->addWidget(name);
    auto* grid = new QGridLayout;
    grid->setSpacing(wi(8));
    int n = 0;
    const QList<std::shared_ptr<MenuMenuItemPrice>> prices = _menuBookItem ? _menuBookItem->prices : QList<std::shared_ptr<MenuMenuItemPrice>>{};
    // The rules decide which sizes are shown and in which order; the group's list supplies the
    // names. An offered id that the list does not hold is skipped.
    for (const qint64 offered : _rules().variantIds()) {
      std::shared_ptr<VariantItem> variant;
      for (const auto& v : group.variantList)
        if (v && v->id == offered) variant = v;
      if (!variant) continue;
      // The price is shown when exactly one entry belongs to this size. With two entries, say 5
      // and 6, amount would just hold the last one, so the button shows the name alone.
      int same = 0;
      std::optional<double> amount;
      for (const auto& p : prices)
        if (p && p->variantId == offered) {
          ++same;
          amount = p->price;
        }
      QString text = ItemNameUtil::languageChange(variant->nameList, language, true);
      if (same == 1 && amount) text += QStringLiteral("\n") + MathUtils::currencyFormat(*amount);
      Button* button = optionFace(QStringLiteral("TakingOrderPageComboModalVariant%1").arg(variant->id), text, box, cellWidth,
                             hi(90), 20, 4);
      const bool chosen = body && body->variantId == variant->id;
      if (chosen) button->setInks(Ink::primaryDark, Ink::primaryDark, Ink::onPrimary);
      else button->setInks(Ink::cardFill, Ink::outline, Ink::text);
      const qint64 id = variant->id;
      connect(button, &QPushButton::clicked, this, [this, id] { tapVariant(id); });
      // n counts the buttons really added, so skipped sizes leave no gap: the fifth button has n =
      // 4 and stands in row 1, column 1.
      grid->addWidget(button, n / 3, n % 3);
      ++n;
    }
    column->addLayout(grid);
  }

  // The combo's own modifier groups.
  for (int g = 0; g < _groups.size(); ++g) {
    const ModifierGroup* group = _group(g);
    auto* holder = new QWidget(box);
    holder->setObjectName(QStringLiteral("TakingOrderPageComboModalModifierGroup%1").arg(g));
    // Added before the null test, so _groupKeys keeps the indexes of _groups and done() can scroll
    // to the first unmet one.
    _groupKeys.append(holder);
    if (!group) continue;
    auto* groupColumn = new QVBoxLayout(holder);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(hi(8));
    const bool valid = g < _groupValid.size() ? _groupValid[g] : true;
    const std::optional<QColor> color = modifierGroupColor(*group);
    auto* name = _label(ItemNameUtil::languageChange(group->nameList, language), 24, holder);
    name->setObjectName(QStringLiteral("TakingOrderPageComboModalModifierGroupName%1").arg(g));
    const QString words = requirementWords(group->minSelections, group->maxSelections);
    auto* hint = _label(words.isEmpty() ? QString() : QStringLiteral("(") + words + QStringLiteral(")"), 20, holder);
    hint->setObjectName(QStringLiteral("TakingOrderPageComboModalModifierGroupHint%1").arg(g));
    // An unmet group is drawn in the danger ink even if it has a colour of its own, so the mark is
    // not lost among coloured groups.
    if (!valid) {
      KitStyle::inkText(name, Ink::danger);
      KitStyle::inkText(hint, Ink::danger);
    } else if (color) {
      KitStyle::inkText(name, *color);
      KitStyle::inkText(hint, KitStyle::dimmed(*color));
    } else {
      KitStyle::inkText(name, Ink::primaryDark);
      KitStyle::inkText(hint, Ink::selection);
    }
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(name);
    titleRow->addWidget(hint, 1);
    groupColumn->addLayout(titleRow);
    auto* grid = new QGridLayout;
    grid->setSpacing(wi(8));
    int n = 0;
    for (const ModifierItem& modifier : _rules().offeredOptions(*group)) {
      QString text = ItemNameUtil::languageChange(modifier.nameList, language);
      // A missing price counts as 0, and a price that is not above 0 is left off the button.
      if (modifier.price.value_or(0) > 0) text += QStringLiteral("\n") + MathUtils::currencyFormat(*modifier.price);
      Button* button = optionFace(QStringLiteral("TakingOrderPageComboModalModifier%1").arg(modifier.id), text, holder,
                             cellWidth, hi(90), 20, 4);
      const bool chosen = body && _optionUnits(modifier.id, body->modifierList) > 0;
      // An ink names a theme colour, while a group's own colour is a plain QColor, so buttons of
      // such a group get it through applyFace(). Groups without a colour are drawn with theme inks
      // alone.
      if (chosen && color) {
        button->setInks(std::nullopt, std::nullopt, Ink::onPrimary);
        KitStyle::applyFace(button, {*color, KitStyle::ink(Ink::onPrimary), *color, ri(8)});
      } else if (chosen) {
        button->setInks(Ink::primaryDark, Ink::primaryDark, Ink::onPrimary);
      } else {
        button->setInks(Ink::cardFill, Ink::outline, color ? std::nullopt : std::optional<Ink>(Ink::primaryDark));
        if (color) KitStyle::applyFace(button, {KitStyle::ink(Ink::cardFill), *color, KitStyle::ink(Ink::outline), ri(8)});
      }
      // Index and id are captured by value, as the loop's variables are gone by the time of the
      // tap.
      const qint64 id = modifier.id;
      connect(button, &QPushButton::clicked, this, [this, g, id] { tapModifier(g, id); });
      grid->addWidget(button, n / 3, n % 3);
      ++n;
    }
    groupColumn->addLayout(grid);
    column->addWidget(holder);
  }
  return box;
}

QWidget* ComboModal::_buildSections(QWidget* parent) {
  const std::optional<OrderDetailReqBody> body = _body();
  const QList<OrderDetailReqBodyComboDetail> choices = body ? body->comboDetailsList.list() : QList<OrderDetailReqBodyComboDetail>{};
  const qint64 language = LanguageCode::current();
  const options::OptionRules& rules = _rules();
  auto* list = new QWidget(parent);
  list->setObjectName(QStringLiteral("TakingOrderPageComboModalComboSections"));
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(20));
  // As in the options box but without its inner margins: a width of 480 at a scale of one gives
  // (480 - 40 - 16) / 3 = 141.33, cut to 141, and the cells are half as high, 70.
  const int cellWidth = int((ScreenUtil::screenWidth() - w(40) - 2 * w(8)) / 3);
  for (int s = 0; s < _sections.size(); ++s) {
    const std::shared_ptr<ComboSection>& section = _sections[s];
    auto* holder = new QWidget(list);
    holder->setObjectName(QStringLiteral("TakingOrderPageComboModalSection%1").arg(s));
    // Added for a null section too, so that _sectionKeys, _sectionValid and _sections share one
    // index.
    _sectionKeys.append(holder);
    if (!section) continue;
    const bool valid = s < _sectionValid.size() ? _sectionValid[s] : true;
    auto* sectionColumn = new QVBoxLayout(holder);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(hi(8));
    auto* name = _label(section->sectionName.value_or(QString()), 26, holder);
    name->setObjectName(QStringLiteral("TakingOrderPageComboModalSectionName%1").arg(s));
    KitStyle::inkText(name, valid ? Ink::text : Ink::danger);
    sectionColumn->addWidget(name);
    // A section that asks nothing is said to be optional.
    const QString words = section->minSelections == 0 && section->maxSelections == 0
                              ? i18n(QStringLiteral("optional"))
                              : requirementWords(section->minSelections, section->maxSelections);
    auto* requirement = _label(words, 20, holder);
    requirement->setObjectName(QStringLiteral("TakingOrderPageComboModalSectionRequirement%1").arg(s));
    KitStyle::inkText(requirement, valid ? Ink::mutedText : Ink::danger);
    sectionColumn->addWidget(requirement);
    auto* grid = new QGridLayout;
    grid->setSpacing(wi(8));
    const QList<std::shared_ptr<ComboItem>> items = rules.offeredComboItems(*section);
    for (int i = 0; i < items.size(); ++i) {
      const std::shared_ptr<ComboItem>& item = items[i];
      // A skipped entry leaves its place in the grid empty, because i must stay the index in the
      // offered list: tapItem() uses it to find the item.
      if (!item || !item->menuItemId) continue;
      const QString key = QStringLiteral("TakingOrderPageComboModalItem_%1_%2").arg(s).arg(i);
      auto* cell = new QWidget(holder);
      cell->setFixedSize(cellWidth, cellWidth / 2);
      // The name, and under it what the choice adds to the combo's price as it comes (its
      // default size and options).
      QString text = ItemNameUtil::getItemName(*item->menuItemId, language);
      const std::optional<OrderDetailReqBodyComboDetail> asChosen = rules.choiceOf(section->id.value_or(QString()), *item->menuItemId);
      // The plus sign marks an addition to the combo's price; a choice that adds nothing shows its
      // name alone.
      if (asChosen && asChosen->total.value_or(0) > 0) text += QStringLiteral("\n+") + MathUtils::currencyFormat(*asChosen->total);
      Button* button = optionFace(key, text, cell, cellWidth, cellWidth / 2, ResponsiveUtils::getHandposMenuItemNameFontSize(), 4);
      const bool chosen = _isChosen(*item, choices);
      if (chosen) button->setInks(Ink::primary, Ink::primaryDark, Ink::onPrimary);
      else button->setInks(Ink::cardFill, Ink::outline, Ink::text);
      // The chosen face is of this section, the count is of the whole combo: an item taken once in
      // each of two sections shows a badge of 2 in both. A single unit needs no badge.
      const qint64 count = _itemUnits(*item->menuItemId, choices);
      if (count > 1) {
        auto* badge = new CountBadge(QString::number(count), cell);
        badge->setObjectName(key + QStringLiteral("_Badge"));
        badge->setAlignment(Qt::AlignCenter);
        badge->setFont(_font(16));
        KitStyle::inkText(badge, Ink::onDanger);
        const int side = wi(34);
        // The cell has no layout, so the badge is placed by hand, flush with the right edge: a
        // cell of 141 and a side of 34 put it at x = 107. It has to lie over the button, which
        // fills the whole cell.
        badge->setGeometry(cellWidth - side, 0, side, side);
        badge->raise();
      }
      connect(button, &QPushButton::clicked, this, [this, s, i] { spawn(tapItem(s, i), this); });
      grid->addWidget(cell, i / 3, i % 3);
    }
    sectionColumn->addLayout(grid);
    column->addWidget(holder);
  }
  return list;
}

QWidget* ComboModal::_buildQuantityEditor(QWidget* parent) {
  const ModifierGroup* group = _group(_selectedGroupIndex);
  const std::optional<OrderDetailReqBody> body = _body();
  auto* bar = new QWidget(parent);
  bar->setObjectName(QStringLiteral("TakingOrderPageComboModalModifierQuantity"));
  bar->setAutoFillBackground(true);
  KitStyle::fill(bar, Ink::pageBackground);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(wi(20), hi(8), wi(20), hi(8));
  // The name is looked up among all of the group's options, not just the offered ones. If the
  // option is not found, the label stays empty.
  QString name;
  if (group)
    for (const ModifierItem& m : group->modifierItems)
      if (m.id == _selectedModifier) name = ItemNameUtil::languageChange(m.nameList, LanguageCode::current());
  auto* label = _label(name, 24, bar);
  KitStyle::inkText(label, Ink::text);
  row->addWidget(label, 1);
  Button* minus = optionFace(QStringLiteral("TakingOrderPageComboModalModifierMinus"), QStringLiteral("-"), bar, wi(80), hi(70), 30, 4);
  minus->setInks(Ink::cardFill, Ink::primary, Ink::primary);
  connect(minus, &QPushButton::clicked, this, [this] { stepModifier(false); });
  row->addWidget(minus);
  // The number is read from the body at every build and is not counted here, so it shows what the
  // rules accepted and not how often a button was pressed.
  auto* number = _label(QString::number(body && _selectedModifier ? _optionUnits(*_selectedModifier, body->modifierList) : 0),
                        28, bar);
  number->setObjectName(QStringLiteral("TakingOrderPageComboModalModifierQuantityNumber"));
  number->setAlignment(Qt::AlignCenter);
  number->setMinimumWidth(wi(60));
  KitStyle::inkText(number, Ink::text);
  row->addWidget(number);
  Button* plus = optionFace(QStringLiteral("TakingOrderPageComboModalModifierPlus"), QStringLiteral("+"), bar, wi(80), hi(70), 30, 4);
  plus->setInks(Ink::primary, Ink::primary, Ink::onPrimary);
  connect(plus, &QPushButton::clicked, this, [this] { stepModifier(true); });
  row->addWidget(plus);
  return bar;
}

// Choosing a size closes the quantity editor in any case. The maximum of 1 given to showRefusal()
// stands for the single size a combo can have.
void ComboModal::tapVariant(qint64 variantId) {
  const std::optional<OrderDetailReqBody> body = _body();
  if (!body) return;
  _selectedModifier.reset();
  // The size sets the line's price with it.
  options::Tap tap;
  tap.step = options::StepKind::variant;
  tap.choiceId = variantId;
  const options::TapAnswer answer = _rules().tap(*body, tap);
  if (answer.refusal != options::Refusal::none) showRefusal(answer.refusal, QString(), 1);
  // A stored change redraws the page through the provider. If the rules changed nothing there is
  // no such redraw, so the code below builds by hand to take the editor away.
  if (answer.changed) {
    _store(answer.body);
    return;
  }
  screenWatch()->flush();
  build();  // the quantity editor goes
}

// Either shows the tapped option in the quantity editor or lets the rules change the body. For
// example, an option with 2 units in a group that allows repeats stays at 2 and appears in the
// editor, while one with 0 units is picked.
void ComboModal::tapModifier(int groupIndex, qint64 modifierId) {
  const ModifierGroup* group = _group(groupIndex);
  const std::optional<OrderDetailReqBody> body = _body();
  if (!group || !body) return;
  // Set on both paths below, because the editor finds its option through this group.
  _selectedGroupIndex = groupIndex;
  // A tap on an option taken already that may be taken more than once only shows it in the
  // quantity editor, whose "+" and "-" change the count.
  const bool chosen = _optionUnits(modifierId, body->modifierList) > 0;
  if (chosen && group->allowSameOption.value_or(false)) {
    _selectedModifier = modifierId;
    screenWatch()->flush();
    build();
    return;
  }
  // Otherwise the rules' pick: taken, taken off, or the group's single choice replaced; a full
  // group takes nothing more, and the editor stays on what it showed.
  options::Tap tap;
  tap.stepId = group->id;
  tap.choiceId = modifierId;
  const options::TapAnswer answer = _rules().tap(*body, tap);
  if (answer.refusal != options::Refusal::none) {
    showRefusal(answer.refusal, ItemNameUtil::languageChange(group->nameList, LanguageCode::current()), group->maxSelections);
    return;
  }
  if (!answer.changed) return;
  // chosen tells the state before the tap, so true means that the option has just been taken off
  // and must leave the editor. This is settled before _store(), since the redraw reads
  // _selectedModifier.
  if (chosen) _selectedModifier.reset();
  else _selectedModifier = modifierId;
  _store(answer.body);
}

// Works on the option shown in the editor and on the group it was tapped in. Both kinds go through
// the rules, so the group's limits hold here as they do for a tap.
void ComboModal::stepModifier(bool add) {
  const ModifierGroup* group = _group(_selectedGroupIndex);
  const std::optional<OrderDetailReqBody> body = _body();
  if (!group || !body || !_selectedModifier) return;
  options::Tap tap;
  tap.kind = add ? options::Tap::Kind::add : options::Tap::Kind::remove;
  tap.stepId = group->id;
  tap.choiceId = *_selectedModifier;
  const options::TapAnswer answer = _rules().tap(*body, tap);
  if (answer.refusal != options::Refusal::none) {
    showRefusal(answer.refusal, ItemNameUtil::languageChange(group->nameList, LanguageCode::current()), group->maxSelections);
    return;
  }
  if (!answer.changed) return;
  // Down to none, the option leaves the editor with it.
  if (_optionUnits(*_selectedModifier, answer.body.modifierList) == 0) _selectedModifier.reset();
  _store(answer.body);
}

// An item not yet chosen is added; a chosen one opens its own sheet. Section and item are held as
// shared pointers of the coroutine, so they outlive the waits, and self tells after each wait
// whether the modal still exists.
QCoro::Task<> ComboModal::tapItem(int sectionIndex, int itemIndex) {
  if (_busy || sectionIndex < 0 || sectionIndex >= _sections.size() || !_sections[sectionIndex]) co_return;
  const std::shared_ptr<ComboSection> section = _sections[sectionIndex];
  const QList<std::shared_ptr<ComboItem>> items = sectionItems(sectionIndex);
  if (itemIndex < 0 || itemIndex >= items.size() || !items[itemIndex]) co_return;
  const std::shared_ptr<ComboItem> item = items[itemIndex];
  QPointer<ComboModal> self(this);
  _selectedModifier.reset();
  const std::optional<OrderDetailReqBody> body = _body();
  if (!body) co_return;
  if (!_isChosen(*item, body->comboDetailsList)) {
    // Held until the item is added and its options sheet is closed, so that a second tap or "Add
    // to Order" does nothing meanwhile.
    _busy = true;
    co_await _addItem(section, item);
    if (self) _busy = false;
    co_return;
  }
  // A chosen item: its own sheet, whose answer edits or removes it.
  QPointer<Navigator> nav(Navigator::rootOf(this));
  if (!nav) co_return;
  _busy = true;
  // The sheet shares this modal's rules, so its stepper counts by the same limits and prices.
  auto* sheet = new ComboItemEditSheet(item, section, _optionRules);
  const DialogOptions options =
      DialogOptions().dismissible(true).barrier(Qt::transparent).named(QStringLiteral("TakingOrderPageComboModalEditModal"));
  const QVariant answer = co_await nav->showBottomSheet(sheet, options);
  if (!self) co_return;
  _busy = false;
  // The sheet answers true for edit, false for delete and nothing when it is just closed. An empty
  // QVariant also reads as false, so without this test closing the sheet would delete the item.
  if (answer.metaType() != QMetaType::fromType<bool>()) co_return;
  if (answer.toBool()) {
    co_await _openChoiceOptions(section, item, true);
    co_return;
  }
  // Delete: the rules' tap on a chosen item takes it out of its section.
  const std::optional<OrderDetailReqBody> now = _body();
  if (!now || !item->menuItemId) co_return;
  const options::TapAnswer removed = _rules().tap(*now, _itemTap(*section, *item->menuItemId));
  if (removed.changed) _store(removed.body);
}

// Asks first and changes later: the sold-out question and the weight come before the body is
// touched, so leaving either one leaves the line as it was. Then the item is picked, weighed,
// stored and, if it has options, opened for editing.
QCoro::Task<> ComboModal::_addItem(std::shared_ptr<ComboSection> section, std::shared_ptr<ComboItem> item) {
  QPointer<ComboModal> self(this);
  QPointer<Navigator> nav(Navigator::rootOf(this));
  if (!nav) co_return;
  const std::shared_ptr<MenuItem> menuItem = item->menuItem;
  if (menuItem && menuItem->isSoldOut.value_or(false)) {
    const QString title = i18n(QStringLiteral("notice"));
    const QString text = i18n(QStringLiteral("soldOut.content"));
    const std::optional<bool> yes = co_await ConfirmDialog::show(nav, title, text, false);
    // The answer is optional, so a dialog left without an answer counts as a no, just like a
    // pressed no.
    if (!self || !nav || yes != true) co_return;
  }
  // Stays empty for an item that is not weighed, so its choice keeps what the rules gave it.
  std::optional<double> weight;
  if (menuItem && menuItem->useScale.value_or(false)) {
    NumberInputPopup::Options o;
    o.title = i18n(QStringLiteral("enterWeight")) + QStringLiteral(" (") + menuItem->unitType.value_or(QString()) +
              QStringLiteral(")");
    o.inputType = QStringLiteral("double");
    o.initValue = 0.0;
    o.closeGivesNothing = true;
    auto* popup = new NumberInputPopup(o);
    const DialogOptions options = DialogOptions().dismissible(true).named(QStringLiteral("NumberInputPopup"));
    const QVariant value = co_await nav->showDialog(popup, options);
    if (!self) co_return;
    bool ok = false;
    const double entered = value.toDouble(&ok);
    // A popup closed without a number gives no value, and then the item is not added at all.
    if (!value.isValid() || !ok) co_return;
    weight = entered;
  }
  // Read after the dialogs, so that the pick starts from the body as it stands now and not as it
  // was before the waits.
  const std::optional<OrderDetailReqBody> body = _body();
  if (!body || !item->menuItemId) co_return;
  // The rules' pick: the item with its default size and options, in place of the section's
  // single choice, or refused at the section's maximum.
  const options::TapAnswer answer = _rules().tap(*body, _itemTap(*section, *item->menuItemId));
  if (answer.refusal != options::Refusal::none) {
    showRefusal(answer.refusal, section->sectionName.value_or(QString()), section->maxSelections);
    co_return;
  }
  if (!answer.changed) co_return;
  OrderDetailReqBody next = answer.body;
  if (weight) {
    // The new choice is the item's last one in the section: it carries the weight typed in.
    QList<OrderDetailReqBodyComboDetail> choices = next.comboDetailsList;
    // The search runs from the end because the same item may be in the section already: with A, B,
    // A in one section the third entry gets the weight and the first keeps its own.
    for (qsizetype i = choices.size() - 1; i >= 0; --i)
      if (choices[i].menuItemId == *item->menuItemId && choices[i].comboSectionId == section->id) {
        choices[i].weight = *weight;
        break;
      }
    next.comboDetailsList = choices;
    // The rules priced the pick before the weight was known, so the line is priced again with it.
    next = _rules().reprice(next);
  }
  _store(next);
  // Tested on the stored body, so the options open just for an item that is really in its section.
  if (_isChosen(*item, next.comboDetailsList)) co_await _openChoiceOptions(section, item, false);
}

// Ends without doing anything if the item has no options, no function was set or the combo has no
// id. Callers can therefore await it after any choice.
QCoro::Task<> ComboModal::_openChoiceOptions(std::shared_ptr<ComboSection> section, std::shared_ptr<ComboItem> item,
                                             bool editing) {
  const std::shared_ptr<MenuItem> menuItem = item->menuItem;
  if (!menuItem || !ComboItemEditSheet::hasOptions(*menuItem) || !_choiceOptions() || !_item || !_item->id) co_return;
  // The copy lives in the coroutine, so the function stays alive through the wait even if
  // setChoiceOptions() replaces the shared one.
  const ChoiceOptions open = _choiceOptions();
  const QString sectionId = section->id.value_or(QString());
  const qint64 comboId = *_item->id;
  QWidget* context = this;
  co_await open(context, menuItem, comboId, sectionId, editing);
}

// Moves the list to a holder of the present content; a null target leaves it where it is.
void ComboModal::_scrollTo(QWidget* target) {
  if (!target || !_scroll || !_scroll->widget()) return;
  // Measured inside the scrolled content, so the result does not depend on how far the list is
  // scrolled now.
  const int top = target->mapTo(_scroll->widget(), QPoint(0, 0)).y();
  // The scroll area owns the animation, so a build() that deletes the area during the move ends
  // the animation with it.
  auto* animation = new QPropertyAnimation(_scroll->verticalScrollBar(), "value", _scroll);
  animation->setDuration(300);
  animation->setEasingCurve(QEasingCurve::InOutQuad);
  animation->setStartValue(_scroll->verticalScrollBar()->value());
  // A target near the end cannot reach the top: at y = 900 with a maximum of 600 the move ends at
  // 600.
  animation->setEndValue(std::min(top, _scroll->verticalScrollBar()->maximum()));
  connect(animation, &QPropertyAnimation::finished, this, [this, animation] { _scrollValue = animation->endValue().toInt(); });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Validates, marks and sends. The new flags come first, then build() to draw them, and the
// scrolling last, because build() replaces the widgets it aims at. Each call that gets past the
// first tests and finds the modal alive emits finished(), with true just for a line that was made.
QCoro::Task<> ComboModal::done() {
  if (_busy || !_item) co_return;
  QPointer<ComboModal> self(this);
  const std::optional<OrderDetailReqBody> body = _body();
  if (!body) co_return;
  // Both lists of flags are renewed before either test, from the item's one set of rules: an
  // unmet group or section is marked where it is shown.
  const QList<options::Unmet> unmet = _rules().validate(*body);
  // Sections are known by a text id and the other steps by a number, so each caller fills one of
  // the two and passes 0 or an empty string for the other.
  const auto unmetStep = [&unmet](options::StepKind kind, qint64 id, const QString& sectionId) {
    return std::any_of(unmet.begin(), unmet.end(), [&](const options::Unmet& u) {
      return u.kind == kind && (kind == options::StepKind::comboSection ? u.sectionId == sectionId : u.id == id);
    });
  };
  // A null section or group has nothing to ask and counts as met.
  for (int i = 0; i < _sectionValid.size(); ++i)
    _sectionValid[i] = !_sections[i] || !unmetStep(options::StepKind::comboSection, 0, _sections[i]->id.value_or(QString()));
  for (int i = 0; i < _groupValid.size(); ++i) {
    const ModifierGroup* group = _group(i);
    _groupValid[i] = !group || !unmetStep(options::StepKind::modifierGroup, group->id, QString());
  }
  // The size has no flag of its own and no mark in the sheet; it is reported together with the
  // modifier groups below.
  const bool variantUnmet = unmetStep(options::StepKind::variant, _item->variantGroups.isEmpty() || !_item->variantGroups.first()
                                                                      ? 0
                                                                      : _item->variantGroups.first()->variantGroupID,
                                      QString());
  // indexOf() gives -1 when all flags are true; the flags true, false, false give 1, the first
  // unmet place.
  const int firstGroup = int(_groupValid.indexOf(false));
  const int firstSection = int(_sectionValid.indexOf(false));
  if (variantUnmet || firstGroup >= 0 || firstSection >= 0) {
    build();
    // The options box stands above the sections, so its faults are shown first and the sections'
    // message waits for the next try. If just the size is unmet, there is no holder to scroll to
    // and the list stays still.
    if (variantUnmet || firstGroup >= 0) {
      _scrollTo(firstGroup >= 0 && firstGroup < _groupKeys.size() ? _groupKeys[firstGroup].data() : nullptr);
      LoadingWidget::showMessage(kModifiersUnmet, 3000, LoadingWidget::Position::center);
    } else {
      _scrollTo(firstSection < _sectionKeys.size() ? _sectionKeys[firstSection].data() : nullptr);
      LoadingWidget::showMessage(kSectionsUnmet, 3000, LoadingWidget::Position::center);
    }
    emit finished(false);
    co_return;
  }
  // Draws the renewed flags, which takes away red marks left from an earlier try.
  build();
  _busy = true;
  // Cleared before the run, so that a true value found afterwards comes from this run of _work().
  _made = false;
  const ActionEnd end = co_await _action->run();
  // The modal may be gone after the wait, so no field is touched before this test.
  if (!self) co_return;
  _busy = false;
  // Both are needed: the action has to end as accepted, and _work() has to have reached its last
  // step.
  const bool made = end == ActionEnd::accepted && _made;
  emit finished(made);
  if (!made) co_return;
  if (_onDone) _onDone();
  QPointer<ComboModal> modal(this);
  // Queued, so the modal closes from the event loop after this coroutine has ended and not in the
  // middle of it. The guarded pointer covers a modal that is destroyed before the call comes.
  QMetaObject::invokeMethod(this, [modal] { if (modal) modal->close(); }, Qt::QueuedConnection);
}

// Sends the body as it stands at that moment. A missing body, or an edit without a selected line,
// ends as dropped, and done() then leaves the modal open.
QCoro::Task<ActionAnswer> ComboModal::_work(GuardedRun&) {
  QPointer<ComboModal> self(this);
  const std::optional<OrderDetailReqBody> body = _body();
  if (!body) co_return ActionAnswer::dropped();
  const options::OptionRules rules = _rules();
  // An edited line brings along its loaded state, a new line passes null.
  const OrderDetailReqBody sent = rules.forSending(*body, _loaded ? &*_loaded : nullptr);
  // The shared pointer keeps the order provider alive until the awaited call returns.
  std::shared_ptr<TakingOrder> order = TakingOrder::read();
  if (_isEdit) {
    const auto& selected = SelectedOrderItems::read()->state();
    if (selected.isEmpty() || !selected.first()) co_return ActionAnswer::dropped();
    // Copied before the wait, since the reference into the selection may not hold the same line
    // afterwards.
    const QString id = selected.first()->rowId;
    co_await order->replaceOrderDetail(id, sent);
  } else {
    co_await order->createOrderDetail(sent);
  }
  // Reached after the order call has returned without an exception. The action is accepted even if
  // the modal is gone by then, because the line exists.
  if (self) _made = true;
  co_return ActionAnswer::accepted();
}

// The answer is _made, so the close button gives false before anything was sent, while the queued
// close after a successful run gives true. Without a route nothing happens.
void ComboModal::close() {
  Route* route = Navigator::routeOf(this);
  if (route && route->navigator()) route->navigator()->removeRoute(route, QVariant(_made));
}

// The provider must already hold the line to show, since this function does not fill it:
// openForNewLine() does so for a new line, and for an edit it is up to the caller. A missing
// navigator or item gives false.
QCoro::Task<bool> ComboModal::open(QWidget* context, std::shared_ptr<MenuItem> item, qint64 menuId, bool isEdit,
                                   std::function<void()> onDone) {
  QPointer<Navigator> nav(context ? Navigator::rootOf(context) : nullptr);
  if (!nav || !item) co_return false;
  auto* modal = new ComboModal(std::move(item), menuId, isEdit, std::move(onDone));
  // Closed only by its own buttons.
  const DialogOptions options =
      DialogOptions().dismissible(false).barrier(Qt::transparent).named(QStringLiteral("TakingOrderPageComboModal"));
  const QVariant made = co_await nav->showBottomSheet(modal, options);
  // An answer without a value reads as false.
  co_return made.toBool();
}

QCoro::Task<bool> ComboModal::openForNewLine(QWidget* context, std::shared_ptr<MenuItem> item, qint64 menuId) {
  if (!item || !item->id) co_return false;
  // Replaces whatever the provider held with a fresh line. It has to come before open(), because
  // the modal reads its body from there.
  OrderDetailRequest::read()->setState(handheldRules(item, menuId).newLine(menuId));
  co_return co_await open(context, item, menuId, false);
}

// --- the sheet of a chosen item ---

QString ComboItemEditSheet::comboName(const OrderDetailReqBodyComboDetail& choice, qint64 languageId) {
  // The size is added in brackets if the choice has one: "Burger" with the size "Large" gives
  // "Burger (Large)".
  QString name = ItemNameUtil::getItemName(choice.menuItemId, languageId);
  if (choice.variantId)
    name += QStringLiteral(" (") + ItemNameUtil::getVariantName(*choice.variantId, languageId) + QStringLiteral(")");
  return name;
}

// Decides both whether the edit button is shown and whether _openChoiceOptions() opens anything,
// so the two agree.
bool ComboItemEditSheet::hasOptions(const MenuItem& item) {
  return !item.modifierGroups.isEmpty() ||
         (!item.variantGroups.isEmpty() && item.variantGroups.first() && item.variantGroups.first()->variantGroup);
}

// The item must not be null, since it is read without a test; the section and the rules are tested
// where they are used.
ComboItemEditSheet::ComboItemEditSheet(std::shared_ptr<ComboItem> item, std::shared_ptr<ComboSection> section,
                                       std::shared_ptr<const options::OptionRules> rules, QWidget* parent)
    : PageBase(parent), _item(std::move(item)), _section(std::move(section)), _rules(std::move(rules)) {
  setObjectName(QStringLiteral("TakingOrderPageComboModalEditModal"));
  // A stepper where the section takes the same item more than once.
  _flag = _section && _section->allowSameOption.value_or(false) && _section->maxSelections > 1;
  // Copies the first entry of this item in its section, for the name and the modifiers shown. The
  // copy is not renewed while the sheet is open; the number in the stepper is read from the body
  // at each build.
  if (const std::optional<OrderDetailReqBody> body = OrderDetailRequest::read()->state())
    for (const auto& c : body->comboDetailsList)
      if (_item->menuItemId && c.menuItemId == *_item->menuItemId && c.comboSectionId == _item->sectionId) {
        _choice = c;
        break;
      }
  auto* face = new SheetFace(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(face);
  _outer = new QVBoxLayout(face);
  _outer->setContentsMargins(wi(20), hi(20), wi(20), hi(24));
  shows({OrderDetailRequest::providerName, LanguageCode::providerName});
}

void ComboItemEditSheet::build() {
  if (_content) delete _content;
  _content = new QWidget(this);
  auto* column = new QVBoxLayout(_content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(12));
  const qint64 language = LanguageCode::current();
  const std::optional<OrderDetailReqBody> body = OrderDetailRequest::read()->state();
  const QList<OrderDetailReqBodyComboDetail> choices = body ? body->comboDetailsList.list() : QList<OrderDetailReqBodyComboDetail>{};

  auto* top = new QHBoxLayout;
  auto* name = _label(comboName(_choice, language), 28, _content);
  name->setObjectName(QStringLiteral("TakingOrderPageComboModalEditModalName"));
  KitStyle::inkText(name, Ink::text);
  top->addWidget(name, 1);
  IconButton::Options close;
  close.key = QStringLiteral("TakingOrderPageComboModalEditModalClose");
  close.glyph = AppIcons::brelmClose;
  close.size = wi(56);
  close.iconSize = wi(30);
  close.ink = Ink::text;
  // No value means closed without a decision, which tapItem() keeps apart from true for edit and
  // false for delete.
  close.onPressed = [this] { answer(std::nullopt); };
  top->addWidget(new IconButton(close, _content));
  column->addLayout(top);
  for (const auto& m : _choice.modifierList) {
    if (!m.modifierId) continue;
    QString text = ItemNameUtil::getModifierName(*m.modifierId, language);
    // The count is added from 2 units on, as in "Cheese x2"; a single unit shows the name alone.
    if (m.quantity > 1) text += QStringLiteral(" x%1").arg(m.quantity);
    auto* line = _label(text, 22, _content, QFont::Normal);
    KitStyle::inkText(line, Ink::secondaryText);
    column->addWidget(line);
  }
  if (_flag && _item->menuItemId) {
    auto* box = new QWidget(_content);
    box->setObjectName(QStringLiteral("TakingOrderPageComboModalEditModalQuantity"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* word = _label(QStringLiteral("Quantity"), 24, box);
    KitStyle::inkText(word, Ink::text);
    row->addWidget(word, 1);
    const qint64 quantity = _itemUnits(*_item->menuItemId, choices);
    Button* minus = optionFace(QStringLiteral("TakingOrderPageComboModalEditModalMinus"), QStringLiteral("-"), box, wi(80), hi(70), 30, 4);
    // At a count of 1 the button is disabled, which leaves taking the item out to the delete
    // button.
    minus->setEnabled(quantity > 1);
    minus->setInks(quantity > 1 ? Ink::cardFill : Ink::disabledFill, quantity > 1 ? Ink::primary : Ink::outline,
                   quantity > 1 ? Ink::primary : Ink::mutedText);
    connect(minus, &QPushButton::clicked, this, [this] { step(false); });
    row->addWidget(minus);
    auto* number = _label(QString::number(quantity), 28, box);
    number->setObjectName(QStringLiteral("TakingOrderPageComboModalEditModalQuantityNumber"));
    number->setAlignment(Qt::AlignCenter);
    number->setMinimumWidth(wi(60));
    KitStyle::inkText(number, Ink::text);
    row->addWidget(number);
    Button* plus = optionFace(QStringLiteral("TakingOrderPageComboModalEditModalPlus"), QStringLiteral("+"), box, wi(80), hi(70), 30, 4);
    plus->setInks(Ink::primary, Ink::primary, Ink::onPrimary);
    connect(plus, &QPushButton::clicked, this, [this] { step(true); });
    row->addWidget(plus);
    column->addWidget(box);
  }
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(wi(16));
  // Two buttons share the width less the margins and one gap: at a scale of one and a width of 480
  // each gets (480 - 40 - 16) / 2 = 212.
  const int half = int((ScreenUtil::screenWidth() - w(40) - w(16)) / 2);
  if (_item->menuItem && hasOptions(*_item->menuItem)) {
    Button* edit = iconFace(QStringLiteral("TakingOrderPageComboModalEditModalEdit"),
                            i18n(QStringLiteral("handpos.takingOrderPage.edit")), FaceIcon::glyph(kEditGlyph), _content, half,
                            hi(90), 26, Ink::primary, Ink::onPrimary);
    connect(edit, &QPushButton::clicked, this, [this] { answer(true); });
    buttons->addWidget(edit);
  } else {
    // Keeps the place of the absent edit button, so delete stays in the right half.
    buttons->addSpacing(half);
  }
  Button* remove = iconFace(QStringLiteral("TakingOrderPageComboModalEditModalDelete"),
                            i18n(QStringLiteral("handpos.takingOrderPage.delete")),
                            FaceIcon::svg(QStringLiteral("assets/icons/taking_order_page/delete-icon.svg")), _content, half,
                            hi(90), 26, Ink::danger, Ink::onDanger);
  connect(remove, &QPushButton::clicked, this, [this] { answer(false); });
  buttons->addWidget(remove);
  column->addLayout(buttons);
  _outer->addWidget(_content);
}

// Writes to the provider and not to the sheet, so the count here and the badge in the modal below
// both follow from the same body.
void ComboItemEditSheet::step(bool add) {
  const std::optional<OrderDetailReqBody> body = OrderDetailRequest::read()->state();
  if (!body || !_section || !_rules || !_item->menuItemId) return;
  // One unit more or less of the item in its section, as the rules count it: at the section's
  // maximum "+" is refused, and "-" on the last unit takes the item out.
  const options::TapAnswer answer =
      _rules->tap(*body, _itemTap(*_section, *_item->menuItemId, add ? options::Tap::Kind::add : options::Tap::Kind::remove));
  if (answer.refusal != options::Refusal::none) {
    showRefusal(answer.refusal, _section->sectionName.value_or(QString()), _section->maxSelections);
    return;
  }
  // The sheet watches the provider, so the stored body also redraws the number and the state of
  // the minus button.
  if (answer.changed) OrderDetailRequest::read()->setState(answer.body);
}

// Gives one answer at most: once the route is being removed, further taps are ignored. The flag is
// set after the route is found, so a call that finds none can be repeated.
void ComboItemEditSheet::answer(std::optional<bool> edit) {
  if (_closed) return;
  Route* route = Navigator::routeOf(this);
  if (!route || !route->navigator()) return;
  _closed = true;
  route->navigator()->removeRoute(route, edit ? QVariant(*edit) : QVariant());
}

}  // namespace handpos
