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
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup.h"
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup_rules.h"
#include "ui/front_ends/tablet/widgets/options/options_wizard_rules.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace tablet {
namespace {

using namespace VQOptionsRules;

constexpr int kVqChipColumns = 4;

// The chips in rows of four.
QGridLayout* _slideChipGrid() {
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(wi(10));
  grid->setVerticalSpacing(hi(10));
  return grid;
}

void _slidePlace(QGridLayout* grid, QWidget* chip) {
  const int at = grid->count();
  grid->addWidget(chip, at / kVqChipColumns, at % kVqChipColumns);
}

// The slot chips of a group or section that takes more than one choice.
QWidget* _slideSlotChips(QWidget* parent, qint64 maxSelections, int current, std::function<void(int)> choose) {
  auto* box = new QWidget(parent);
  box->setObjectName("VQOptionsPopupSlots");
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(10));
  for (int slot = 0; slot < slotCount(maxSelections); ++slot) {
    const bool on = slot == current;
    row->addWidget(new Button({.key = QStringLiteral("VQOptionsPopupSlotChip-%1").arg(slot),
                               .height = hi(40),
                               .width = wi(130),
                               .onPressed = [choose, slot] { choose(slot); },
                               .radius = ri(20),
                               .elevation = 0,
                               .text = slotLabel(slot),
                               .fontSize = spi(16),
                               .fontWeight = on ? QFont::Bold : QFont::Normal,
                               .backgroundInk = on ? KitStyle::Ink::primary : KitStyle::Ink::cardFill,
                               .borderInk = KitStyle::Ink::primary,
                               .textInk = on ? KitStyle::Ink::onPrimary : KitStyle::Ink::primary},
                              box));
  }
  row->addStretch(1);
  return box;
}

QVBoxLayout* _slideColumn(QWidget* owner) {
  auto* column = new QVBoxLayout(owner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(10));
  return column;
}

}  // namespace

qint64 vqLanguage() { return LanguageCode::current(); }

QLabel* vqText(QWidget* parent, const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  KitStyle::inkText(label, ink);
  return label;
}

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
  QPointer<QLineEdit> kept(field);
  QMetaObject::invokeMethod(field, [kept] { if (kept) kept->setFocus(); }, Qt::QueuedConnection);
  return field;
}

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
  chip->setProperty("chosen", look == VQChipLook::selected);
  chip->setProperty("unavailable", look == VQChipLook::unavailable);
  if (look == VQChipLook::unavailable) {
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
  if (!in.menuItem || (in.isCombo && !in.comboItemMenuItem)) return;
  const MenuItem& owner = in.isCombo ? *in.comboItemMenuItem : *in.menuItem;
  const std::shared_ptr<VariantGroup> group = firstVariantGroup(owner);
  const QList<qint64> ids = in.isCombo ? comboEnabledVariantIds(*in.menuItem, in.comboSectionId, *in.comboItemMenuItem)
                                       : enabledVariantIds(*in.menuItem, in.menuBookItem.get());
  if (ids.isEmpty() || !group) return;
  const qint64 language = vqLanguage();
  column->addWidget(vqText(this, QStringLiteral("VQOptionsPopupVariantsTitle"),
                          ItemNameUtil::languageChange(group->nameList, language, true), 20, QFont::Bold,
                          KitStyle::Ink::primary));
  std::shared_ptr<ComboItem> comboItem;
  int choice = -1;
  if (in.isCombo && in.comboItemMenuItem->id) {
    comboItem = comboItemOf(*in.menuItem, in.comboSectionId, *in.comboItemMenuItem->id);
    choice = choiceIndex(body.comboDetailsList.list(), *in.comboItemMenuItem->id, in.comboSectionId, in.orderIndex);
  }
  auto* grid = _slideChipGrid();
  QPointer<VQOptionsPopup> kept(popup);
  for (const qint64 id : ids) {
    std::shared_ptr<VariantItem> variant;
    for (const auto& v : group->variantList)
      if (v && v->id == id) variant = v;
    if (!variant) continue;
    const std::optional<double> price =
        in.isCombo ? (comboItem ? comboVariantPrice(*comboItem, id) : std::nullopt) : menuVariantPrice(in.menuBookItem.get(), id);
    const QString suffix =
        price && *price != 0 ? QStringLiteral(" +") + MathUtils::currencyFormat(*price) : QString();
    const std::optional<qint64> current =
        in.isCombo ? (choice >= 0 ? body.comboDetailsList.list()[choice].variantId : std::nullopt) : body.variantId;
    const bool selected = current == id;
    std::function<void()> tap;
    if (!in.isCombo) {
      tap = [kept, menuBook = in.menuBookItem, id] {
        const auto now = VQOptionsPopup::body();
        if (kept && now) kept->setBody(withItemVariant(*now, menuBook.get(), id));
      };
    } else {
      tap = [kept, comboItem, menuItemId = *in.comboItemMenuItem->id, sectionId = in.comboSectionId, slot = in.orderIndex, id] {
        const auto now = VQOptionsPopup::body();
        if (!kept || !now) return;
        const QList<OrderDetailReqBodyComboDetail> choices = now->comboDetailsList.list();
        const int at = choiceIndex(choices, menuItemId, sectionId, slot);
        if (at < 0) return;  // the choice is gone: nothing to change
        double price = choices[at].basePrice.value_or(0.0);
        if (comboItem) {
          if (const std::optional<double> listed = comboVariantPrice(*comboItem, id)) price = *listed;
          else if (comboItem->price) price = *comboItem->price;
        }
        kept->setBody(withComboVariant(*now, at, id, price));
      };
    }
    _slidePlace(grid, vqChip(this, QStringLiteral("VQOptionsPopupVariantChip-%1").arg(id),
                        ItemNameUtil::languageChange(variant->nameList, language, true), suffix,
                        selected ? VQChipLook::selected : VQChipLook::plain, tap));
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
  if (!in.group) return;
  const ModifierGroup& group = *in.group;
  const QList<OrderDetailReqBodyComboDetail> choices = body.comboDetailsList.list();
  const Modifiers entries = !in.isCombo ? body.modifierList.list()
                            : (in.choiceIndex >= 0 && in.choiceIndex < choices.size()
                                   ? choices[in.choiceIndex].modifierList.list()
                                   : Modifiers{});
  const qint64 language = vqLanguage();
  column->addWidget(vqText(this, QStringLiteral("VQOptionsPopupGroupName"),
                          ItemNameUtil::languageChange(group.nameList, language), 20, QFont::Bold, KitStyle::Ink::primary));
  const QString hint = modifierGroupHint(group.minSelections, group.maxSelections);
  if (!hint.isEmpty())
    column->addWidget(vqText(this, QStringLiteral("VQOptionsPopupGroupHint"), hint, 20, QFont::Bold, KitStyle::Ink::primary));
  QPointer<VQOptionsPopup> kept(popup);
  if (group.maxSelections > 1)
    column->addWidget(_slideSlotChips(this, group.maxSelections, in.slot, [kept](int slot) {
      if (kept) kept->setSlot(slot);
    }));
  auto* grid = _slideChipGrid();
  for (const ModifierItem& modifier : offeredModifiers(group)) {
    const bool unavailable = isModifierUnavailable(group, modifier.id, entries, in.slot);
    const bool selected = isModifierSelected(modifier.id, entries, in.slot);
    const VQChipLook look = unavailable ? VQChipLook::unavailable : selected ? VQChipLook::selected : VQChipLook::plain;
    auto tap = [kept, groupPtr = in.group, modifier, isCombo = in.isCombo, index = in.choiceIndex, slot = in.slot] {
      const auto now = VQOptionsPopup::body();
      if (!kept || !now) return;
      if (!isCombo) {
        kept->setBody(withItemModifiers(*now, clickModifier(*groupPtr, modifier, now->modifierList.list(), slot)));
        return;
      }
      const auto list = now->comboDetailsList.list();
      if (index < 0 || index >= list.size()) return;
      kept->setBody(withComboChoiceModifiers(*now, index, clickModifier(*groupPtr, modifier, list[index].modifierList.list(), slot)));
    };
    _slidePlace(grid, vqChip(this, QStringLiteral("VQOptionsPopupModifierChip-%1").arg(modifier.id),
                        ItemNameUtil::languageChange(modifier.nameList, language), priceSuffix(modifier.price), look, tap));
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
  if (step) {
    step->setParent(this);
    column->addWidget(step, 1);
    return;
  }
  if (!section) return;
  const Choices choices = body ? body->comboDetailsList.list() : Choices{};
  const qint64 language = vqLanguage();
  QPointer<VQOptionsPopup> kept(popup);
  for (const std::shared_ptr<ComboItem>& item : OptionsWizardRules::listedComboItems(*section)) {
    if (!item->menuItemId) continue;
    const bool unavailable = isComboItemUnavailable(*section, *item, choices, slot);
    const bool chosen = choiceIndex(choices, *item->menuItemId, item->sectionId, slot) >= 0;
    auto* face = new QWidget;
    face->setFixedWidth(wi(860));  // the row's content starts at the left, across the page area
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(wi(8), 0, wi(8), 0);
    row->setSpacing(wi(12));
    auto* marker = new QLabel(face);
    marker->setObjectName(QStringLiteral("VQOptionsPopupComboMarker-%1").arg(*item->menuItemId));
    const int side = wi(22);
    marker->setFixedSize(side, side);
    QPixmap ring(side * 2, side * 2);
    ring.fill(Qt::transparent);
    {
      QPainter p(&ring);
      p.setRenderHint(QPainter::Antialiasing);
      QColor primary = KitStyle::ink(KitStyle::Ink::primary);
      if (unavailable) primary.setAlphaF(0.5);
      p.setPen(QPen(primary, 3));
      p.setBrush(unavailable || chosen ? QBrush(primary) : QBrush(Qt::NoBrush));
      p.drawEllipse(QRectF(2, 2, side * 2 - 4, side * 2 - 4));
    }
    ring.setDevicePixelRatio(2);
    marker->setPixmap(ring);
    marker->setProperty("chosen", chosen);
    marker->setProperty("unavailable", unavailable);
    row->addWidget(marker);
    row->addWidget(vqText(face, QStringLiteral("VQOptionsPopupComboName-%1").arg(*item->menuItemId),
                         ItemNameUtil::getItemName(*item->menuItemId, language), 18, QFont::Normal, KitStyle::Ink::text));
    const double price = comboItemPrice(*item, choices, slot);
    row->addWidget(vqText(face, QStringLiteral("VQOptionsPopupComboPrice-%1").arg(*item->menuItemId), priceSuffix(price), 18,
                         QFont::Normal, KitStyle::Ink::primary));
    row->addStretch(1);
    for (QLabel* label : face->findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto tap = [kept, section, item, slot] {
      const auto now = VQOptionsPopup::body();
      if (!kept || !now) return;
      if (isComboItemUnavailable(*section, *item, now->comboDetailsList.list(), slot)) return;
      const ComboClick click = clickComboItem(*now, *section, *item, slot);
      if (!click.changed) return;
      kept->setBody(click.body);
      if (click.opensSteps) kept->openComboSteps(item, slot);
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
  if (!section) return;
  QPointer<VQOptionsPopup> kept(popup);
  if (!step) {
    const QString title = section->sectionName.value_or(QString()) + QStringLiteral(" (") +
                          comboRequirement(section->minSelections, section->maxSelections) + QStringLiteral(")");
    column->addWidget(vqText(this, QStringLiteral("VQOptionsPopupSectionTitle"), title, 20, QFont::Bold, KitStyle::Ink::text));
    if (section->maxSelections > 1)
      column->addWidget(_slideSlotChips(this, section->maxSelections, slot, [kept](int chosen) {
        if (kept) kept->setSectionSlot(chosen);
      }));
  }
  column->addWidget(new VQOptionsPopupComboItemsSlide(popup, body, section, slot, step, this), 1);
}

}  // namespace tablet
