#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item.h"
#include "models/order/order_detail.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "services/store/option/option_rules.h"
#include "ui/runtime/page_base.h"

class ActionAnswer;
class GuardedAction;
class GuardedRun;
class QLabel;
class QLineEdit;

namespace tablet {

// One slide of the popup: a step of the option rules with the group or section it shows.
struct VQOptionsPage {
  options::StepKind kind = options::StepKind::variant;
  options::Step step;
  std::shared_ptr<ModifierGroup> group;    // a modifier-group slide
  std::shared_ptr<ComboSection> section;   // a combo-section slide
};

// What the footer shows: which page or combo step is on screen and whether the rules find it met.
struct VQOptionsFooter {
  int pageCount = 0;
  int currentPage = 0;
  bool currentDone = false;
  bool comboOpen = false;
  int comboStepCount = 0;
  int comboStep = 0;
  bool comboStepDone = false;
  bool isEdit = false;
};
// "tabletOrder.menuPage.next", "… .add" or "… .update".
QString vqFooterKey(const VQOptionsFooter& footer);
bool vqFooterDisabled(const VQOptionsFooter& footer);
bool vqFooterShowsPrevious(const VQOptionsFooter& footer);

// Opens the branded options popup over the root navigator of `context` for a new line of `item`
// in menu `menuId`: the line request starts from the item's defaults in that menu, the header
// shows the item's tags of that menu. A tap outside closes it only when the item has nothing to
// choose.
void openVQOptionsPopup(QWidget* context, const std::shared_ptr<const MenuItem>& item, qint64 menuId);
// The same with the menu id as text ("" or not a number: nothing opens).
void openVQOptionsPopup(QWidget* context, const std::shared_ptr<const MenuItem>& item, const QString& menuId);
// The same with the tags given by the opener.
void openVQOptionsPopup(QWidget* context, const std::shared_ptr<const MenuItem>& item, qint64 menuId,
                        const QList<MenuItemTag>& tags);
// Opens the popup to edit an unsent line of the order: the line's own choices as the option
// rules read them, no tags; a tap outside never closes it. False (nothing opens) when the menu
// book no longer holds the line's item in its menu.
bool openVQOptionsPopupForLine(QWidget* context, const OrderDetail& line);

// The branded options popup: one page (slide) per step of the option rules on a guest's device —
// the variant, each option group and each combo section — with a header that shows the line's
// price as the rules give it and a footer that walks the pages (on only where the rules find the
// page met) and, on the last, adds the line to the order or replaces the line being edited
// (through the one guarded action: once at a time, closed only once the store took it). A group
// or section that takes more than one pick shows its picks in "Selection" slots, a view over the
// picks the line holds, one unit each; every chip is a tap the rules answer. A combo item newly
// chosen that has steps of its own (a size, option groups) opens them in place of the section's
// list. Everything edits the line request held by OrderDetailRequest.
class VQOptionsPopup : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kRouteName = QStringLiteral("VQOptionsPopup");
  static constexpr int kDesignWidth = 980;
  // Next and Previous each ignore a press that comes this soon after the one they took, so that
  // a bounce of the finger turns one page, not two.
  static constexpr qint64 kPressWindowMicros = 200;

  struct Inputs {
    std::shared_ptr<const MenuItem> menuItem;
    qint64 menuId = 0;
    QList<MenuItemTag> tags;
    std::optional<QString> orderDetailId;
    bool isEdit = false;
    std::optional<OrderDetailReqBody> loaded;  // an edit: the line's body as it was opened
  };
  explicit VQOptionsPopup(Inputs inputs, QWidget* parent = nullptr);
  ~VQOptionsPopup() override;

  const QList<VQOptionsPage>& pages() const { return _pages; }
  const options::OptionRules& rules() const { return *_rules; }
  int currentPage() const { return _currentPage; }
  bool comboOpen() const { return _selectedComboItem != nullptr; }
  int comboItemPage() const { return _comboItemPage; }
  int comboStepCount() const { return int(_comboSteps.size()); }
  const QList<VQOptionsPage>& comboSteps() const { return _comboSteps; }
  // The combo item whose steps are open, and its section; none while no steps are open.
  std::shared_ptr<const ComboItem> openComboItem() const { return _selectedComboItem; }
  std::shared_ptr<const ComboSection> openComboSection() const { return _comboSection; }
  GuardedAction* addAction() const { return _add; }
  // The footer's state as the footer shows it now.
  VQOptionsFooter footer() const;

  // The footer's controls and the close glyph, as a tap runs them.
  void onNext();
  void onPrevious();
  void onNote();
  void onClose();

  // What the slides change.
  static std::optional<OrderDetailReqBody> body();
  void setBody(const OrderDetailReqBody& body);
  // The taps of one gesture, answered by the rules in turn: all of them or none change the line.
  bool apply(const QList<options::Tap>& taps);
  void setSlot(int slot);
  void setSectionSlot(int slot);
  void openComboSteps(std::shared_ptr<ComboItem> item);

 protected:
  void build() override;

 private:
  QCoro::Task<ActionAnswer> _onAdd(GuardedRun& run);
  void _rebuildLater();
  // Whether a press of the control whose last taken press is at `last` is taken now (and then
  // `last` becomes now).
  static bool _pressTaken(std::optional<qint64>& last);
  // The room above the on-screen keyboard: the popup's greatest height and its lift.
  void _followKeyboard();
  void _turnPage(int page);
  QWidget* _header(const std::optional<OrderDetailReqBody>& body);
  QWidget* _slides(const std::optional<OrderDetailReqBody>& body);
  QWidget* _footer(const std::optional<OrderDetailReqBody>& body);
  bool _pageDone(int page, const std::optional<OrderDetailReqBody>& body) const;
  bool _comboStepDone(const std::optional<OrderDetailReqBody>& body) const;
  int _comboChoiceIndex(const OrderDetailReqBody& body) const;
  QList<VQOptionsPage> _comboPages() const;

  Inputs _in;
  std::shared_ptr<MenuMenuItem> _menuBookItem;
  std::shared_ptr<const options::OptionRules> _rules;
  QList<VQOptionsPage> _pages;
  int _currentPage = 0;
  int _slot = 0;         // the modifier-group slide's current slot
  int _sectionSlot = 0;  // the combo-section slide's current slot
  std::shared_ptr<ComboItem> _selectedComboItem;
  std::shared_ptr<ComboSection> _comboSection;  // the section of the open combo item
  QList<VQOptionsPage> _comboSteps;
  int _comboItemPage = 0;
  GuardedAction* _add = nullptr;
  QPixmap _picture;
  bool _pictureAsked = false;
  bool _rebuildQueued = false;
  std::optional<qint64> _lastNextMicros;
  std::optional<qint64> _lastPreviousMicros;
};

// The note of the line being configured: a one-line field that starts with the line's note and
// takes the focus; confirm writes the field's text (also when empty) into the line request.
class VQOptionsPopupNote : public QWidget {
  Q_OBJECT
 public:
  explicit VQOptionsPopupNote(QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }
  void onSubmit();

 private:
  QLineEdit* _field = nullptr;
};

}  // namespace tablet
