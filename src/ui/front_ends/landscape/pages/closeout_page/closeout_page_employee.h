#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/staff/staff.h"

class QCheckBox;
class QComboBox;

namespace landscape {

// The employee whose shift report the close-out page shows: the heading, for staff who may
// close out for others a "show all" check box, and a drop-down of nick names (the working staff,
// or every staff member of the store with "show all"). Staff limited to their own report get
// a drop-down that stays on themselves.
class CloseoutPageEmployee : public QWidget {
  Q_OBJECT

 public:
  CloseoutPageEmployee(std::optional<QString> selectedNickName, bool canCloseout,
                       std::function<void(std::optional<QString>)> onChanged, QWidget* parent = nullptr);

  bool showAll() const { return _showAll; }
  void setShowAll(bool on);
  const QList<Staff>& candidates() const { return _candidates; }
  QComboBox* dropdown() const { return _dropdown; }
  QCheckBox* showAllBox() const { return _showAllBox; }
  // Chooses the candidate at that index, as the drop-down does.
  void choose(int index);

 private:
  QCoro::Task<> _load();
  void _fill();

  std::optional<QString> _selectedNickName;
  bool _canCloseout = false;
  std::function<void(std::optional<QString>)> _onChanged;
  bool _showAll = false;
  std::optional<Staff> _chosen;
  QList<Staff> _candidates;
  quint64 _loads = 0;
  QComboBox* _dropdown = nullptr;
  QCheckBox* _showAllBox = nullptr;
};

}  // namespace landscape
