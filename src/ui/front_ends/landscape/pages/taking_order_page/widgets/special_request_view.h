#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/menu/modifier_group.h"
#include "models/menu/special_request_prefix.h"

class QScrollArea;

namespace landscape {

class MenuFlowPanel;
class OptionButton;

// The panel in which the cashier attaches ready-made special requests to the selected lines:
// the store's prefixes ("No", "Extra" …), its special-request groups, a price choice and the
// requests of the current group, filtered by a column of initial letters. Each tap on a request
// sends it, with the chosen prefix and price, to every selected line at once; the panel stays
// open and keeps its choices until "done".
//
// How the taking-order page uses it: while the page's special-request flag is on, make one with
// the action that turns the flag off and lay it over the right column; drop it when the flag
// goes off (the next one starts afresh). UI thread only.
class SpecialRequestView : public QWidget {
  Q_OBJECT
 public:
  explicit SpecialRequestView(std::function<void()> onClose, QWidget* parent = nullptr);

  static constexpr int kLetterWidth = 48;
  static constexpr int kAreaHeight = 150;
  static constexpr int kGap = 8;

  // The state the buttons show (for the page and tests).
  const std::optional<SpecialRequestPrefix>& selectedPrefix() const { return _selectedPrefix; }
  int priceOption() const { return _priceOption; }
  double requestPrice() const { return _requestPrice; }
  const QString& filterLetter() const { return _filterLetter; }
  QStringList letters() const;
  QList<qint64> shownRequestIds() const;

  // A tap on a request: sends it to the selected lines.
  QCoro::Task<> _specialRequestItemOnClicked(ModifierItem request);
  // Redraws the panel; changes no value.
  void resetSelectedItem();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _prefixButtons();
  void _specialRequestGroup();
  void _filter();
  void _onPriceOption(int option);
  // The custom amount; a pad closed without one brings back the price chosen before.
  QCoro::Task<> _priceOverrideDialog(int previousOption, double previousPrice);
  void _onGroup(const ModifierGroup::Ptr& group);
  void _onLetter(const QString& letter);
  void _layout();
  OptionButton* _button(const QString& key, const QString& text, QColor fill, QColor ink, std::optional<QColor> border,
                        int maxLines, QWidget* parent);

  std::function<void()> _onClose;
  QList<SpecialRequestPrefix> _prefixes;
  QList<ModifierGroup::Ptr> _groups;
  std::optional<SpecialRequestPrefix> _selectedPrefix;
  ModifierGroup::Ptr _selectedGroup;
  QList<ModifierItem> _groupItems;
  QList<ModifierItem> _shownItems;
  std::optional<qint64> _selectedRequest;
  QString _filterLetter;
  int _priceOption = 0;
  double _requestPrice = 0;

  QScrollArea* _scroll = nullptr;
  QWidget* _column = nullptr;
  QScrollArea* _prefixScroll = nullptr;
  QScrollArea* _groupScroll = nullptr;
  MenuFlowPanel* _prefixArea = nullptr;
  MenuFlowPanel* _groupArea = nullptr;
  MenuFlowPanel* _priceArea = nullptr;
  MenuFlowPanel* _requestArea = nullptr;
  QList<QWidget*> _dividers;
  QScrollArea* _letterScroll = nullptr;
  QWidget* _letterColumn = nullptr;
  QList<OptionButton*> _letterButtons;
  QWidget* _done = nullptr;
};

}  // namespace landscape
