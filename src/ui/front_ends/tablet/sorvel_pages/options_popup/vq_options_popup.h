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
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup_rules.h"
#include "ui/runtime/page_base.h"

class ActionAnswer;
class GuardedAction;
class GuardedRun;
class QLabel;
class QLineEdit;

namespace tablet {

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
// Opens the popup to edit an unsent line of the order: the line's own choices, one entry per
// unit, no tags; a tap outside never closes it. False (nothing opens) when the menu book no
// longer holds the line's item in its menu.
bool openVQOptionsPopupForLine(QWidget* context, const OrderDetail& line);

// The branded options popup: one page (slide) per decision — the variant, each modifier group
// offered in self order and each combo section — with a header that shows the line's running
// total and a footer that walks the pages and, on the last, adds the line to the order or
// replaces the line being edited (through the one guarded action: once at a time, closed only
// once the store took it). A combo item chosen in a slot that has a variant or modifier groups of
// its own opens its steps in place of the section's list. Everything edits the line request
// held by OrderDetailRequest.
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
  };
  explicit VQOptionsPopup(Inputs inputs, QWidget* parent = nullptr);
  ~VQOptionsPopup() override;

  const QList<VQOptionsRules::Page>& pages() const { return _pages; }
  int currentPage() const { return _currentPage; }
  bool comboOpen() const { return _selectedComboItem != nullptr; }
  int comboItemPage() const { return _comboItemPage; }
  int comboStepCount() const { return int(_comboSteps.size()); }
  GuardedAction* addAction() const { return _add; }
  // The footer's state as the footer shows it now.
  VQOptionsRules::Footer footer() const;

  // The footer's controls and the close glyph, as a tap runs them.
  void onNext();
  void onPrevious();
  void onNote();
  void onClose();

  // What the slides change.
  static std::optional<OrderDetailReqBody> body();
  void setBody(const OrderDetailReqBody& body);
  void setSlot(int slot);
  void setSectionSlot(int slot);
  void openComboSteps(std::shared_ptr<ComboItem> item, int slot);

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

  Inputs _in;
  std::shared_ptr<MenuMenuItem> _menuBookItem;
  QList<VQOptionsRules::Page> _pages;
  int _currentPage = 0;
  int _slot = 0;         // the modifier-group slide's current slot
  int _sectionSlot = 0;  // the combo-section slide's current slot
  std::shared_ptr<ComboItem> _selectedComboItem;
  std::shared_ptr<ComboSection> _comboSection;  // the section of the open combo item
  QList<VQOptionsRules::Page> _comboSteps;
  int _comboItemPage = 0;
  int _comboItemSlot = 0;  // the open combo item's slot in its section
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
