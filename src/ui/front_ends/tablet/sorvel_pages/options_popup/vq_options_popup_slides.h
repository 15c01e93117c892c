#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/modifier_group.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "services/store/option/option_rules.h"
#include "ui/shared_widgets/kit_style.h"

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace tablet {

class VQOptionsPopup;

// The language the guest reads (1, English, when none is set).
qint64 vqLanguage();

// A text of the branded pages at a design size and weight, in a colour of the theme.
QLabel* vqText(QWidget* parent, const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink);

// The note card of the branded pages, filling `owner`: the title, a one-line field that holds
// `note` and takes the focus at once, and the outlined confirm button. Its parts are named
// `keyPrefix` and "Card", "Title", "Field" and "Confirm". Gives the field back.
QLineEdit* vqNoteCard(QWidget* owner, const QString& keyPrefix, const QString& note, std::function<void()> onConfirm);

// The look of a chip of the slides.
enum class VQChipLook { plain, selected, unavailable };

// The "Selection" slots of a group or section are a view over its picks, one unit each in the
// order the line holds them: as many as its maximum above 1, one for a maximum of 1, and for no
// maximum one more than the units picked (the empty one takes the next pick). `units` gives the
// id of each unit picked.
int vqSlotCount(qint64 maxSelections, qsizetype unitsPicked);
QList<qint64> vqUnits(const QList<OrderDetailReqBodyModifier>& entries, const QList<qint64>& optionIds);
QList<qint64> vqUnits(const QList<OrderDetailReqBodyComboDetail>& choices, const QString& sectionId);
// The taps of a chip's tap in `slot` (of `units`): on the pick the slot shows, one unit off; in a
// group of one, the new pick in its place; on a slot that shows another pick, that unit off and
// the new pick on; on an empty slot, the new pick.
QList<options::Tap> vqSlotTaps(options::Tap base, qint64 maxSelections, const QList<qint64>& units, int slot);

// A chip of the slides: the name in the primary colour and the price in near-black on white with
// a primary outline; chosen: both white on the primary colour; unavailable: the same at half
// opacity, and it ignores taps.
QAbstractButton* vqChip(QWidget* parent, const QString& key, const QString& name, const QString& price, VQChipLook look,
                        std::function<void()> onTap);

// The variant page of the item (item mode), or the variant step of a combo item chosen in a slot
// (combo mode: `combo` is the combo's own item, `comboItemMenuItem` the chosen one). Always
// complete; shows nothing when no variant is offered.
class VQOptionsPopupVariantsSlide : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    std::shared_ptr<const MenuItem> menuItem;           // item mode: the item; combo mode: the combo
    std::shared_ptr<const MenuItem> comboItemMenuItem;  // combo mode
    std::shared_ptr<const MenuMenuItem> menuBookItem;   // item mode
    bool isCombo = false;
    QString comboSectionId;
  };
  VQOptionsPopupVariantsSlide(VQOptionsPopup* popup, const OrderDetailReqBody& body, Inputs inputs, QWidget* parent);
};

// One modifier group: its name and hint, the slot chips when it takes more than one pick, and a
// chip per option guests are offered. In combo mode it edits the options of the combo choice of
// `comboChoice` in `comboSectionId`.
class VQOptionsPopupModifierGroupSlide : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    std::shared_ptr<ModifierGroup> group;
    bool isCombo = false;
    QString comboSectionId;  // combo mode
    qint64 comboChoice = 0;  // combo mode: the choice's menu item
    int slot = 0;            // the current slot
  };
  VQOptionsPopupModifierGroupSlide(VQOptionsPopup* popup, const OrderDetailReqBody& body, Inputs inputs, QWidget* parent);
};

// The items a combo section offers in its current slot, one row each; while a chosen item's steps
// are open, `step` (that item's current variant or modifier step) in their place.
class VQOptionsPopupComboItemsSlide : public QWidget {
  Q_OBJECT
 public:
  VQOptionsPopupComboItemsSlide(VQOptionsPopup* popup, const OrderDetailReqBody* body,
                                const std::shared_ptr<ComboSection>& section, int slot, QWidget* step, QWidget* parent);
};

// One combo section: its title with the requirement and the slot chips (only while no combo
// item's steps are open), then its items.
class VQOptionsPopupComboSectionSlide : public QWidget {
  Q_OBJECT
 public:
  VQOptionsPopupComboSectionSlide(VQOptionsPopup* popup, const OrderDetailReqBody* body,
                                  const std::shared_ptr<ComboSection>& section, int slot, QWidget* step, QWidget* parent);
};

}  // namespace tablet
