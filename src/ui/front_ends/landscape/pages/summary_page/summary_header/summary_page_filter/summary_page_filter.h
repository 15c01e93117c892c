#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/menu/time_range.h"
#include "utils/json.h"

#include <QFrame>
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
struct Data;

namespace landscape {

// One entry of a filter box's list: the text shown and the value it stands for.
struct SummaryFilterItem {
  QString label;
  QString value;
  bool operator==(const SummaryFilterItem&) const = default;
};

// The footer of an open filter list: "Save" closes the list, "Clear" empties the selection.
class SummaryPageFilterFooter : public QWidget {
  Q_OBJECT
 public:
  SummaryPageFilterFooter(const QString& key, std::function<void()> onSave, std::function<void()> onClear,
                          QWidget* parent = nullptr);
};

// A multi-select drop-down of texts. Closed, it is an outlined field with the selected items
// as chips (or the label as its hint) and an arrow; a tap opens the list under the field (above
// it when there is not room for its 400 below and more above), with a check square per item and
// the footer. Every change of the selection is reported at once with the whole selection; a tap
// outside the list, or "Save", closes it, which counts as the box losing its focus.
class SummaryPageFilterBox : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxListHeight = 400;
  static constexpr int kOpenMs = 200;

  struct Options {
    QString key;       // object name: the field; key + "List", key + "Item-" + value …
    QString labelKey;  // the hint, and the filter the box writes
    QList<SummaryFilterItem> items;
    std::function<void(const QList<QString>&)> onChanged;
    std::function<void()> onFocusLost;
  };
  explicit SummaryPageFilterBox(Options options, QWidget* parent = nullptr);
  ~SummaryPageFilterBox() override;

  const QString& labelKey() const { return _o.labelKey; }
  const QList<SummaryFilterItem>& items() const { return _o.items; }
  void setItems(QList<SummaryFilterItem> items);
  QList<QString> selected() const { return _selected; }
  bool isOpen() const { return _list != nullptr; }
  QWidget* list() const { return _list; }
  void open();
  void close();
  void toggle(const QString& value);
  void clear();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  Options _o;

 private:
  void _changed();
  void _refreshField();
  void _fillList();

  QList<QString> _selected;
  QFrame* _field = nullptr;
  QHBoxLayout* _chips = nullptr;
  QLabel* _arrow = nullptr;
  QPointer<QWidget> _barrier;
  QPointer<QFrame> _list;
  QVBoxLayout* _rows = nullptr;
};

// The time-slot box: the store's shift slots by name, the selected slots reported as ranges.
class SummaryPageTimeSlotFilter : public SummaryPageFilterBox {
  Q_OBJECT
 public:
  // The slot's name; one without a name shows its start and end ("11:00 AM - 2:00 PM").
  static QString slotLabel(const TimeRange& range);
  SummaryPageTimeSlotFilter(QList<TimeRange> shiftSlots, std::function<void(const QList<TimeRange>&)> onRanges,
                            std::function<void()> onFocusLost, QWidget* parent = nullptr);

 private:
  QList<TimeRange> _shiftSlots;
};

// The filter bar of the summary page: employee, terminal, time slot, order type, platform and
// payment, each 16 % of the row. A selection goes into its filter holder and the report is
// filtered again at once, with the time slots the bar holds; nothing is asked of the store
// server. The bar is built afresh each time it is shown, with nothing selected.
class SummaryPageFilter : public QWidget {
  Q_OBJECT
 public:
  // The items of each box for a store (none loaded: null) and the store's terminals.
  static QList<SummaryFilterItem> employeeItems(const Data* store);
  static QList<SummaryFilterItem> terminalItems(const QList<Json>& terminals);
  static QList<SummaryFilterItem> orderTypeItems();
  static QList<SummaryFilterItem> platformItems();
  static QList<SummaryFilterItem> paymentItems(const Data* store);
  // Sets the holder that a text box's label key names; false for an unknown key.
  static bool writeFilter(const QString& labelKey, const QList<QString>& values);

  explicit SummaryPageFilter(QWidget* parent = nullptr);
  const std::optional<QList<TimeRange>>& timeRanges() const { return _timeRanges; }
  SummaryPageFilterBox* box(const QString& key) const;

 private:
  void _refilter();
  void _followTerminals();

  std::optional<QList<TimeRange>> _timeRanges;
  QList<SummaryPageFilterBox*> _boxes;
};

}  // namespace landscape
