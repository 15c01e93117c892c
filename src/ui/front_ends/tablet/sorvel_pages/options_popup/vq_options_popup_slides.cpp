/*
 * Builds the pages of an options popup as Qt widgets: size chips, modifier chips with slot chips,
 * and rows of combo items, plus a note card. A constructor reads the order line it is given,
 * flattens the chosen quantities into one unit per selection slot, and works out from that how a
 * chip or row looks and which taps it sends. Pressing one hands those taps to the popup's `apply`,
 * or a slot number to `setSlot` or `setSectionSlot`; the slides do not edit the line themselves.
 * What is offered comes from the popup's `rules()`. Marks and tap lists are fixed at construction,
 * so they match the body passed in and no later one.
 */
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup_slides.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "local_storage/item_name_util.h"
#include "providers/language/language_code.h"
#include "services/store/option/option_rules.h"
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/variant_group.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace tablet {
namespace {

using options::StepKind;
using options::Tap;

constexpr int kVqChipColumns = 4;

QString _slideSlotLabel(int slot) { return QStringLiteral("Selection %1").arg(slot + 1); }

// " +$1.50" for a price above 0, else "".
QString _slidePriceSuffix(std::optional<double> price) {
  // A missing price, 0 and a negative amount all give an empty string, so the price label stays
  // blank.
  if (!price || *price <= 0) return {};
  return QStringLiteral(" +") + MathUtils::currencyFormat(*price);
}

// What a step asks, as the slides word it: under a group's name nothing for one of one and for no
// limit; in a section's title "Optional" where it asks nothing.
QString _slideRequirement(const options::Requirement& r, bool section) {
  using Kind = options::Requirement::Kind;
  const QString choose = say("choose", "Choose");
  switch (r.kind) {
    case Kind::exactly:
      // For exactly 1 a group gets no hint while a section gets "Choose 1"; for exactly 2 both get
      // "Choose 2".
      return section || r.min > 1 ? choose + QStringLiteral(" %1").arg(r.min) : QString();
    case Kind::range:
      return choose + QStringLiteral(" %1 - %2").arg(r.min).arg(r.max);
    case Kind::upTo:
      return say("chooseUpTo", "Choose up to") + QStringLiteral(" %1").arg(r.max);
    case Kind::atLeast:
      return say("chooseAtLeast", "Choose at least") + QStringLiteral(" %1").arg(r.min);
    case Kind::none:
      // Leaves the switch for the last return, the one place where a group and a section differ
      // when nothing is asked.
      break;
  }
  return section ? say("optional", "Optional") : QString();
}

// Looks at the first variant link alone. The result is null when there is no link, when the link
// is null or when the link holds no group, so callers test it before use.
std::shared_ptr<VariantGroup> _slideVariantGroup(const MenuItem& item) {
  if (item.variantGroups.isEmpty() || !item.variantGroups.first()) return nullptr;
  return item.variantGroups.first()->variantGroup;
}

// The chips in rows of four.
QGridLayout* _slideChipGrid() {
  // The grid starts without a parent; the slide fills it and then gives it to its column with
  // `addLayout`, which takes ownership.
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(wi(10));
  grid->setVerticalSpacing(hi(10));
  return grid;
}

void _slidePlace(QGridLayout* grid, QWidget* chip) {
  // The next free cell follows from how many chips are already in: the fifth chip finds a count of
  // 4 and goes to row 1, column 0. This holds as long as the grid is filled through this function
  // alone, one cell per chip.
  const int at = grid->count();
  grid->addWidget(chip, at / kVqChipColumns, at % kVqChipColumns);
}

// The slot chips of a group or section that takes more than one choice.
QWidget* _slideSlotChips(QWidget* parent, int count, int current, std::function<void(int)> choose) {
  auto* box = new QWidget(parent);
  box->setObjectName("VQOptionsPopupSlots");
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(10));
  for (int slot = 0; slot < count; ++slot) {
    const bool on = slot == current;
    // The handler copies `choose` and its own `slot`, because it runs long after this function and
    // its loop variable are gone.
    row->addWidget(new Button({.key = QStringLiteral("VQOptionsPopupSlotChip-%1").arg(slot),
                               .height = hi(40),
                               .width = wi(130),
                               .onPressed = [choose, slot] { choose(slot); },
                               .radius = ri(20),
                               .elevation = 0,
                               .text = _slideSlotLabel(slot),
                               .fontSize = spi(16),
                               .fontWeight = on ? QFont::Bold : QFont::Normal,
                               .backgroundInk = on ? KitStyle::Ink::primary : KitStyle::Ink::cardFill,
                               .borderInk = KitStyle::Ink::primary,
                               .textInk = on ? KitStyle::Ink::onPrimary : KitStyle::Ink::primary},
                              box));
  }
  // The stretch takes the spare width, which keeps the chips together at the left.
  row->addStretch(1);
  return box;
}

// Passing `owner` to the layout installs it there, so `owner` must not have a layout yet.
QVBoxLayout* _slideColumn(QWidget* owner) {
  auto* column = new QVBoxLayout(owner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(10));
  return column;
}

}  // namespace

qint64 vqLanguage() { return LanguageCode::current(); }

// Turns a limit into a number of slots. A limit of 3 gives 3 slots whatever is picked, and 1 gives
// one. A limit of 0 or less counts as no limit: with 2 units picked there are 3 slots, so one
// empty slot is there to add to. For units counted from a list the result is at least 1, which the
// callers rely on when they clamp a slot to count − 1.
int vqSlotCount(qint64 maxSelections, qsizetype unitsPicked) {
  if (maxSelections > 1) return int(maxSelections);
  if (maxSelections == 1) return 1;
  return int(unitsPicked) + 1;
}

// Spreads quantities out so that a position in the result is a slot number. Entries of option 5
// with quantity 2 and option 8 with quantity 1 give [5, 5, 8]: slots 0 and 1 hold 5, slot 2 holds
// 8. Entries without a modifier id or from another group are passed over, and a quantity of 0 adds
// nothing. The order is that of the entries, so the line keeps no slot number of its own here.
QList<qint64> vqUnits(const QList<OrderDetailReqBodyModifier>& entries, const QList<qint64>& optionIds) {
  QList<qint64> out;
  for (const OrderDetailReqBodyModifier& e : entries)
    if (e.modifierId && optionIds.contains(*e.modifierId))
      for (qint64 n = 0; n < e.quantity; ++n) out << *e.modifierId;
  return out;
}

// The same spreading for combo choices. A choice without a section id counts as belonging to the
// section with the empty id; the slides turn a section's missing id into an empty string too, so
// both sides compare alike.
QList<qint64> vqUnits(const QList<OrderDetailReqBodyComboDetail>& choices, const QString& sectionId) {
  QList<qint64> out;
  for (const OrderDetailReqBodyComboDetail& c : choices)
    if (c.comboSectionId.value_or(QString()) == sectionId)
      for (qint64 n = 0; n < c.quantity; ++n) out << c.menuItemId;
  return out;
}

// Translates a press in a slot into changes of quantity. With a limit of 3 and units [5, 8],
// pressing 8 in slot 1 gives remove 8; pressing 9 there gives remove 8, add 9; pressing 9 in the
// empty slot 2 gives add 9.
QList<Tap> vqSlotTaps(Tap base, qint64 maxSelections, const QList<qint64>& units, int slot) {
  // A slot past the end of the units is an empty one, shown as no value, which equals no choice id
  // in the test below.
  const std::optional<qint64> shown = slot >= 0 && slot < units.size() ? std::optional(units[slot]) : std::nullopt;
  // This test has to come before the one for a limit of 1, or pressing the chosen option of a
  // single-choice group would pick it again and it could not be taken off.
  if (shown == base.choiceId) {
    base.kind = Tap::Kind::remove;
    return {base};
  }
  // With one choice allowed, a single pick stands for the whole change, with no separate removal
  // of the old option.
  if (maxSelections == 1) {
    base.kind = Tap::Kind::pick;
    return {base};
  }
  base.kind = Tap::Kind::add;
  if (!shown) return {base};
  // `off` copies the section, group and combo fields of `base`, so the removal aims at the same
  // list as the add. It goes first: applied in order, a full list of 3 passes through 2 and back
  // to 3, not through 4.
  Tap off = base;
  off.kind = Tap::Kind::remove;
  off.choiceId = *shown;
  return {off, base};
}

// `size` is the unscaled design size; it is scaled here, so callers must not pass it through `spi`
// themselves.
QLabel* vqText(QWidget* parent, const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  KitStyle::inkText(label, ink);
  return label;
}

// Fills `owner` with the card and returns its field, which the caller needs to read the typed
// text, since `onConfirm` gets no argument. The field belongs to the card and goes with it, so the
// pointer must not be kept beyond `owner`. `owner` must come without a layout.
QLineEdit* vqNoteCard(QWidget* owner, const QString& keyPrefix, const QString& note, std::function<void()> onConfirm) {
  auto* outer = new QVBoxLayout(owner);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new DialogCard({.key = keyPrefix + QStringLiteral("Card"),
                               .titleLook = DialogCard::TitleLook::none,
                               .radius = ri(20),
                               .width = wi(408) + wi(48),
                               .padding = QMargins(wi(24), hi(24), wi(24), hi(24)),
                               .spacing = hi(24)},
                              owner);
  outer->addWidget(card);
  auto* title = vqText(card, keyPrefix + QStringLiteral("Title"), say("tabletOrder.menuPage.cart.note", "Note"), 20, QFont::Normal,
                       KitStyle::Ink::text);
  title->setAlignment(Qt::AlignCenter);
  card->body()->addWidget(title);
  auto* field = new QLineEdit(note, card);
  field->setObjectName(keyPrefix + QStringLiteral("Field"));
  field->setFont(KitStyle::font(ThemeScope::current(), spi(18)));
  field->setFixedHeight(hi(44));
  // This helper serves for the look. The calls that make the field editable and focusable must
  // stay below it, so that they have the last word.
  KitStyle::readOnlyField(field, {.borderWidth = 1, .radius = ri(10), .text = KitStyle::Ink::text, .outline = KitStyle::Ink::text});
  field->setReadOnly(false);
  field->setFocusPolicy(Qt::StrongFocus);
  field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  card->body()->addWidget(field);
  card->body()->addWidget(new PrimaryColorButton({.key = keyPrefix + QStringLiteral("Confirm"),
                                                  .text = say("confirm", "Confirm"),
                                                  .width = wi(200),
                                                  .height = hi(50),
                                                  .onPressed = std::move(onConfirm),
                                                  .outlined = true},
                                                 card),
                          0, Qt::AlignHCenter);
  // Focus is asked for through the event queue, after the caller has finished its own work on the
  // new card. The guarded pointer covers a field deleted before then.
  QPointer<QLineEdit> kept(field);
  QMetaObject::invokeMethod(field, [kept] { if (kept) kept->setFocus(); }, Qt::QueuedConnection);
  return field;
}

// `look` settles colours, handler and properties together. An unavailable chip is filled like a
// selected one but half transparent, and gets an empty handler, so `onTap` is dropped for it.
QAbstractButton* vqChip(QWidget* parent, const QString& key, const QString& name, const QString& price, VQChipLook look,
                        std::function<void()> onTap) {
  auto* face = new QWidget;
  auto* row = new QHBoxLayout(face);
  row->setContentsMargins(wi(14), 0, wi(14), 0);
  row->setSpacing(0);
  const bool filled = look != VQChipLook::plain;
  auto* nameLabel = vqText(face, key + QStringLiteral("Name"), name, 16, QFont::Normal,
                          filled ? KitStyle::Ink::onPrimary : KitStyle::Ink::primary);
  auto* priceLabel = vqText(face, key + QStringLiteral("Price"), price, 16, QFont::Normal,
                           filled ? KitStyle::Ink::onPrimary : KitStyle::Ink::text);
  // The labels cover part of the face; without this they would be the targets of presses on the
  // text.
  for (QLabel* label : {nameLabel, priceLabel}) label->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addStretch(1);
  row->addWidget(nameLabel);
  row->addWidget(priceLabel);
  row->addStretch(1);
  auto* chip = new Button({.key = key,
                           .height = hi(50),
                           .child = face,
                           .onPressed = look == VQChipLook::unavailable ? std::function<void()>() : std::move(onTap),
                           .radius = ri(25),
                           .elevation = 0,
                           .backgroundInk = filled ? KitStyle::Ink::primary : KitStyle::Ink::cardFill,
                           .borderInk = KitStyle::Ink::primary},
                          parent);
  // The state is also kept as properties on the widget, because the fill colour alone does not
  // tell selected from unavailable.
  chip->setProperty("chosen", look == VQChipLook::selected);
  chip->setProperty("unavailable", look == VQChipLook::unavailable);
  if (look == VQChipLook::unavailable) {
    // The effect fades the whole chip, labels and border included; the chip takes ownership of it.
    auto* half = new QGraphicsOpacityEffect(chip);
    half->setOpacity(0.5);
    chip->setGraphicsEffect(half);
  }
  return chip;
}

// --- VQOptionsPopupVariantsSlide ---

VQOptionsPopupVariantsSlide::VQOptionsPopupVariantsSlide(VQOptionsPopup* popup, const OrderDetailReqBody& body,
                                                         Inputs in, QWidget* parent)
    : QWidget(parent) {
  setObjectName("VQOptionsPopupVariantsSlide");
  auto* column = _slideColumn(this);
  // The later code dereferences these pointers and the combo item's id without asking again, so
  // the checks must stay ahead of it. On a miss the slide remains an empty column.
  if (!popup || !in.menuItem || (in.isCombo && (!in.comboItemMenuItem || !in.comboItemMenuItem->id))) return;
  const options::OptionRules& rules = popup->rules();
  // In a combo the sizes and their names come from the chosen item, not from the combo that
  // contains it.
  const MenuItem& owner = in.isCombo ? *in.comboItemMenuItem : *in.menuItem;
  const std::shared_ptr<VariantGroup> group = _slideVariantGroup(owner);
  const qint64 language = vqLanguage();
  // The sizes the rules offer, each with its price and its name (the group's, else the price's own).
  struct Size {
    qint64 id = 0;
    // No value means that no price row was found for the size; the chip then shows its name alone.
    std::optional<double> price;
    QString name;
  };
  QList<Size> sizes;
  const auto nameOf = [&](qint64 id, const QString& fallback) {
    if (group)
      for (const auto& v : group->variantList)
        if (v && v->id == id) return ItemNameUtil::languageChange(v->nameList, language, true);
    // Reached when there is no group or the group does not list the id. Combo sizes pass the
    // price's own variant name here, plain ones an empty string.
    return fallback;
  };
  if (in.isCombo) {
    for (const ComboItemPrice& p : rules.choiceVariants(in.comboSectionId, *in.comboItemMenuItem->id))
      if (p.variantId) sizes << Size{*p.variantId, p.price, nameOf(*p.variantId, p.variantName.value_or(QString()))};
  } else {
    for (const qint64 id : rules.variantIds()) {
      std::optional<double> price;
      // The menu row may be missing or have no price for this size; the size is still listed,
      // without a price.
      if (in.menuBookItem)
        for (const auto& row : in.menuBookItem->prices)
          if (row && row->variantId == id) price = row->price;
      sizes << Size{id, price, nameOf(id, QString())};
    }
  }
  // With nothing offered the title is left out as well.
  if (sizes.isEmpty()) return;
  column->addWidget(vqText(this, QStringLiteral("VQOptionsPopupVariantsTitle"),
                          group ? ItemNameUtil::languageChange(group->nameList, language, true) : QString(), 20, QFont::Bold,
                          KitStyle::Ink::primary));
  // The size the line (or its combo choice) holds; 0 for none.
  qint64 current = body.variantId.value_or(0);
  if (in.isCombo) {
    // The line's own variant belongs to the combo itself, so it is dropped before the search. If
    // the choice is not on the line, 0 remains.
    current = 0;
    for (const OrderDetailReqBodyComboDetail& c : body.comboDetailsList.list())
      if (c.menuItemId == *in.comboItemMenuItem->id && c.comboSectionId.value_or(QString()) == in.comboSectionId) {
        // Item and section must both match, since the same item can be offered in two sections
        // with a different size in each.
        current = c.variantId.value_or(0);
        break;
      }
  }
  auto* grid = _slideChipGrid();
  QPointer<VQOptionsPopup> kept(popup);
  for (const Size& size : sizes) {
    const QString suffix = size.price && *size.price != 0 ? QStringLiteral(" +") + MathUtils::currencyFormat(*size.price) : QString();
    // Sizes send a plain pick, also from the chip already selected, so a variant can be changed
    // here but not cleared. The 0 stands where a modifier group's id would go.
    Tap tap{Tap::Kind::pick, StepKind::variant, 0, {}, size.id, {}};
    if (in.isCombo) {
      tap.sectionId = in.comboSectionId;
      tap.comboChoice = *in.comboItemMenuItem->id;
    }
    _slidePlace(grid, vqChip(this, QStringLiteral("VQOptionsPopupVariantChip-%1").arg(size.id), size.name, suffix,
                             current == size.id ? VQChipLook::selected : VQChipLook::plain, [kept, tap] {
                               // The popup may be gone by the time the handler runs, so it is
                               // reached through the guarded pointer.
                               if (kept) kept->apply({tap});
                             }));
  }
  column->addLayout(grid);
  column->addStretch(1);
}

// --- VQOptionsPopupModifierGroupSlide ---

VQOptionsPopupModifierGroupSlide::VQOptionsPopupModifierGroupSlide(VQOptionsPopup* popup, const OrderDetailReqBody& body,
                                                                   Inputs in, QWidget* parent)
    : QWidget(parent) {
  setObjectName("VQOptionsPopupModifierGroupSlide");
  auto* column = _slideColumn(this);
  if (!popup || !in.group) return;
  const options::OptionRules& rules = popup->rules();
  const ModifierGroup& group = *in.group;
  QList<OrderDetailReqBodyModifier> entries = body.modifierList.list();
  if (in.isCombo) {
    // Emptied first, so that a combo choice missing from the line shows nothing selected instead
    // of the modifiers of the line itself.
    entries.clear();
    for (const OrderDetailReqBodyComboDetail& c : body.comboDetailsList.list())
      if (c.menuItemId == in.comboChoice && c.comboSectionId.value_or(QString()) == in.comboSectionId) {
        entries = c.modifierList.list();
        break;
      }
  }
  // The ids come from the full group, not from the offered options below, so an option the line
  // holds but the rules no longer offer still takes up its slot.
  QList<qint64> ids;
  for (const ModifierItem& o : group.modifierItems) ids << o.id;
  const QList<qint64> units = vqUnits(entries, ids);
  const int slotTotal = vqSlotCount(group.maxSelections, units.size());
  // The slot passed in can be too high once units were removed. Without a limit, 3 units make 4
  // slots, and slot 3 is valid; after one removal there are 3 slots and it becomes 2.
  const int slot = std::clamp(in.slot, 0, slotTotal - 1);
  const qint64 language = vqLanguage();
  column->addWidget(vqText(this, QStringLiteral("VQOptionsPopupGroupName"),
                          ItemNameUtil::languageChange(group.nameList, language), 20, QFont::Bold, KitStyle::Ink::primary));
  const QString hint = _slideRequirement(options::requirementOf(group.minSelections, group.maxSelections), false);
  if (!hint.isEmpty())
    column->addWidget(vqText(this, QStringLiteral("VQOptionsPopupGroupHint"), hint, 20, QFont::Bold, KitStyle::Ink::primary));
  QPointer<VQOptionsPopup> kept(popup);
  // A group without a limit shows no slot chips while it is empty, and gets them with the first
  // unit, when the count becomes 2.
  if (slotTotal > 1)
    column->addWidget(_slideSlotChips(this, slotTotal, slot, [kept](int chosen) {
      if (kept) kept->setSlot(chosen);
    }));
  const bool same = group.allowSameOption.value_or(false);
  auto* grid = _slideChipGrid();
  for (const ModifierItem& option : rules.offeredOptions(group)) {
    const bool selected = slot < units.size() && units[slot] == option.id;
    // An option held in another slot is blocked unless the group allows repeats. With units [5,
    // 8], slot 0 current and no repeats, 5 is selected, 8 is unavailable and the rest are plain.
    const bool unavailable = !same && !selected && units.contains(option.id);
    const VQChipLook look = unavailable ? VQChipLook::unavailable : selected ? VQChipLook::selected : VQChipLook::plain;
    Tap base{Tap::Kind::pick, StepKind::modifierGroup, group.id, {}, option.id, {}};
    if (in.isCombo) {
      base.sectionId = in.comboSectionId;
      base.comboChoice = in.comboChoice;
    }
    // Worked out now from the same units as the look, so that what a press does agrees with what
    // the chip shows.
    const QList<Tap> taps = vqSlotTaps(base, group.maxSelections, units, slot);
    _slidePlace(grid, vqChip(this, QStringLiteral("VQOptionsPopupModifierChip-%1").arg(option.id),
                             ItemNameUtil::languageChange(option.nameList, language), _slidePriceSuffix(option.price), look,
                             [kept, taps] {
                               if (kept) kept->apply(taps);
                             }));
  }
  column->addLayout(grid);
  column->addStretch(1);
}

// --- VQOptionsPopupComboItemsSlide ---

VQOptionsPopupComboItemsSlide::VQOptionsPopupComboItemsSlide(VQOptionsPopup* popup, const OrderDetailReqBody* body,
                                                             const std::shared_ptr<ComboSection>& section, int slot,
                                                             QWidget* step, QWidget* parent)
    : QWidget(parent) {
  setObjectName("VQOptionsPopupComboItemsSlide");
  auto* column = _slideColumn(this);
  // An open step of a combo item takes the place of the list: the slide adopts the widget, gives
  // it all the height and builds no rows.
  if (step) {
    step->setParent(this);
    column->addWidget(step, 1);
    return;
  }
  if (!section || !popup) return;
  const options::OptionRules& rules = popup->rules();
  const QString sectionId = section->id.value_or(QString());
  // `body` may be null here; the list is then shown with nothing chosen.
  const QList<OrderDetailReqBodyComboDetail> choices =
      body ? body->comboDetailsList.list() : QList<OrderDetailReqBodyComboDetail>{};
  const QList<qint64> units = vqUnits(choices, sectionId);
  // The same clamp as for the slot chips in the section slide, so the highlighted chip and the
  // marked row speak of one slot.
  const int at = std::clamp(slot, 0, vqSlotCount(section->maxSelections, units.size()) - 1);
  const bool same = section->allowSameOption.value_or(false);
  const qint64 language = vqLanguage();
  QPointer<VQOptionsPopup> kept(popup);
  for (const std::shared_ptr<ComboItem>& item : rules.offeredComboItems(*section)) {
    // Without a menu item id a row would have no name, key or tap target.
    if (!item->menuItemId) continue;
    const qint64 id = *item->menuItemId;
    const bool chosen = at < units.size() && units[at] == id;
    // Blocked when the item sits in another slot and the section does not allow repeats.
    const bool unavailable = !same && !chosen && units.contains(id);
    auto* face = new QWidget;
    face->setFixedWidth(wi(860));  // the row's content starts at the left, across the page area
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(wi(8), 0, wi(8), 0);
    row->setSpacing(wi(12));
    auto* marker = new QLabel(face);
    marker->setObjectName(QStringLiteral("VQOptionsPopupComboMarker-%1").arg(*item->menuItemId));
    const int side = wi(22);
    marker->setFixedSize(side, side);
    // Drawn at twice the size for a sharp ring: a side of 22 gives 44 pixels and an ellipse 40
    // wide. The pen of 3 reaches 1.5 beyond that, within the margin of 2, so the edge is not cut.
    QPixmap ring(side * 2, side * 2);
    // A new pixmap has undefined content, so it is cleared before drawing.
    ring.fill(Qt::transparent);
    {
      // The block ends the painter before the pixmap is handed to the label.
      QPainter p(&ring);
      p.setRenderHint(QPainter::Antialiasing);
      QColor primary = KitStyle::ink(KitStyle::Ink::primary);
      if (unavailable) primary.setAlphaF(0.5);
      p.setPen(QPen(primary, 3));
      p.setBrush(unavailable || chosen ? QBrush(primary) : QBrush(Qt::NoBrush));
      p.drawEllipse(QRectF(2, 2, side * 2 - 4, side * 2 - 4));
    }
    // Set after drawing; set earlier, it would make the painter scale the coordinates above by 2.
    ring.setDevicePixelRatio(2);
    marker->setPixmap(ring);
    marker->setProperty("chosen", chosen);
    marker->setProperty("unavailable", unavailable);
    row->addWidget(marker);
    row->addWidget(vqText(face, QStringLiteral("VQOptionsPopupComboName-%1").arg(*item->menuItemId),
                         ItemNameUtil::getItemName(*item->menuItemId, language), 18, QFont::Normal, KitStyle::Ink::text));
    // The price of the choice as the line holds it, else as a tap would add it.
    std::optional<double> price;
    // The loop runs to its end, so with several choices of this item the last one's base price is
    // shown.
    for (const OrderDetailReqBodyComboDetail& c : choices)
      if (c.menuItemId == id && c.comboSectionId.value_or(QString()) == sectionId) price = c.basePrice;
    if (!price)
      if (const auto fresh = rules.choiceOf(sectionId, id)) price = fresh->basePrice;
    row->addWidget(vqText(face, QStringLiteral("VQOptionsPopupComboPrice-%1").arg(id), _slidePriceSuffix(price), 18,
                         QFont::Normal, KitStyle::Ink::primary));
    row->addStretch(1);
    // Must follow the last label added to the face, as it reaches just the labels that exist by
    // now.
    for (QLabel* label : face->findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QList<Tap> taps =
        vqSlotTaps(Tap{Tap::Kind::pick, StepKind::comboSection, 0, sectionId, id, {}}, section->maxSelections, units, at);
    // Taken from the units before the press. After `apply` the item would be on the line either
    // way, and a new choice could not be told from a repeated one.
    const bool had = units.contains(id);
    auto tap = [kept, item, taps, had, sectionId, id] {
      // Stops when the change was refused, and also when the section already held the item, so
      // removing it or adding a second one opens no steps.
      if (!kept || !kept->apply(taps) || had) return;
      // A new choice with steps of its own opens them.
      const auto now = VQOptionsPopup::body();
      if (now && !kept->rules().choiceSteps(sectionId, id).isEmpty()) kept->openComboSteps(item);
    };
    auto* button = new Button({.key = QStringLiteral("VQOptionsPopupComboRow-%1").arg(*item->menuItemId),
                               .height = hi(44),
                               .child = face,
                               .onPressed = unavailable ? std::function<void()>() : std::function<void()>(tap),
                               .noBorder = true,
                               .elevation = 0,
                               .backgroundInk = KitStyle::Ink::cardFill},
                              this);
    button->setProperty("chosen", chosen);
    button->setProperty("unavailable", unavailable);
    column->addWidget(button);
  }
  column->addStretch(1);
}

// --- VQOptionsPopupComboSectionSlide ---

VQOptionsPopupComboSectionSlide::VQOptionsPopupComboSectionSlide(VQOptionsPopup* popup, const OrderDetailReqBody* body,
                                                                 const std::shared_ptr<ComboSection>& section, int slot,
                                                                 QWidget* step, QWidget* parent)
    : QWidget(parent) {
  setObjectName("VQOptionsPopupComboSectionSlide");
  auto* column = _slideColumn(this);
  // Without a section an open step is not shown either.
  if (!section) return;
  QPointer<VQOptionsPopup> kept(popup);
  // An open step stands alone, without the section's title and slot chips.
  if (!step) {
    // In a section the requirement always has wording, "Optional" at the least, so the brackets
    // are never empty: "Drinks (Choose 1 - 3)".
    const QString title = section->sectionName.value_or(QString()) + QStringLiteral(" (") +
                          _slideRequirement(options::requirementOf(section->minSelections, section->maxSelections), true) +
                          QStringLiteral(")");
    column->addWidget(vqText(this, QStringLiteral("VQOptionsPopupSectionTitle"), title, 20, QFont::Bold, KitStyle::Ink::text));
    const int slotTotal = vqSlotCount(section->maxSelections,
                                  vqUnits(body ? body->comboDetailsList.list() : QList<OrderDetailReqBodyComboDetail>{},
                                          section->id.value_or(QString()))
                                      .size());
    if (slotTotal > 1)
      column->addWidget(_slideSlotChips(this, slotTotal, std::clamp(slot, 0, slotTotal - 1), [kept](int chosen) {
        // Goes to the section's slot, which the popup sets apart from the one for modifier groups.
        if (kept) kept->setSectionSlot(chosen);
      }));
  }
  // `slot` is passed on as it came, because the inner slide clamps it against the same count.
  column->addWidget(new VQOptionsPopupComboItemsSlide(popup, body, section, slot, step, this), 1);
}

}  // namespace tablet
