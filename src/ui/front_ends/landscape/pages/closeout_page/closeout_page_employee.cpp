/*
 * Shows a drop-down of staff and passes the nick name picked to the callback given at
 * construction. Each load first empties the list, then fills it either from the store data already
 * held or from an awaited request for the working staff, and rebuilds the drop-down from the
 * result. Because loads can overlap, a counter decides which one may show its result.
 */
#include "ui/front_ends/landscape/pages/closeout_page/closeout_page_employee.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "models/store/data/data.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

CloseoutPageEmployee::CloseoutPageEmployee(std::optional<QString> selectedNickName, bool canCloseout,
                                           std::function<void(std::optional<QString>)> onChanged, QWidget* parent)
    : QWidget(parent),
      _selectedNickName(std::move(selectedNickName)),
      _canCloseout(canCloseout),
      _onChanged(std::move(onChanged)),
      _chosen(StaffService::read()->state()) {
  setObjectName("CloseoutPageEmployee");
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* heading = new QHBoxLayout;
  heading->addStretch();
  auto* title = new QLabel(i18n("closeoutPage.employee"), this);
  title->setObjectName("CloseoutEmployeeHeading");
  title->setFont(KitStyle::boldFont(theme, 18));
  KitStyle::inkText(title, KitStyle::Ink::text);
  heading->addWidget(title);
  heading->addStretch();
  if (_canCloseout) {
    _showAllBox = new QCheckBox(i18n("closeoutPage.showAllEmployees"), this);
    _showAllBox->setObjectName("CloseoutEmployeeShowAll");
    _showAllBox->setFont(KitStyle::font(theme, 14));
    connect(_showAllBox, &QCheckBox::toggled, this, [this](bool on) { setShowAll(on); });
    heading->addWidget(_showAllBox);
  }
  column->addLayout(heading);
  _dropdown = new QComboBox(this);
  _dropdown->setObjectName("CloseoutEmployeeDropdown");
  _dropdown->setFixedHeight(44);
  _dropdown->setFont(KitStyle::font(theme, 16));
  _dropdown->setEnabled(false);
  connect(_dropdown, &QComboBox::activated, this, [this](int index) { choose(index); });
  column->addWidget(_dropdown);
  // QCoro tasks start running at once, so _load reaches _fill before the constructor returns; the
  // drop-down has to exist by this line.
  spawn(_load(), this);
}

void CloseoutPageEmployee::setShowAll(bool on) {
  if (_showAll == on) return;
  // Set before the box is touched: setChecked emits toggled, which calls this method again, and
  // that inner call then returns at the check above, so one change starts one load.
  _showAll = on;
  if (_showAllBox && _showAllBox->isChecked() != on) _showAllBox->setChecked(on);
  spawn(_load(), this);
}

QCoro::Task<> CloseoutPageEmployee::_load() {
  QPointer<CloseoutPageEmployee> self(this);
  // Example: load 1 awaits the working staff when "show all" is switched on; load 2 fills from the
  // store without waiting, and when load 1 resumes it finds 1 != 2 and drops its result.
  const quint64 load = ++_loads;
  _candidates.clear();
  _fill();
  QList<Staff> found;
  if (_showAll) {
    if (const std::shared_ptr<const Data> store = DataService::storeData())
      for (const Staff& s : store->staffs) found.append(s);
  } else {
    try {
      const std::shared_ptr<StaffService> staff = StaffService::read();
      found = co_await staff->getWorkingStaff();
    } catch (const std::exception& e) {
      // A failed request leaves found empty, so the drop-down ends up empty and disabled.
      qCWarning(lcUi) << "close-out: the working staff did not load:" << e.what();
    }
  }
  // Only the newest load shows.
  if (!self || load != _loads) co_return;
  _candidates = found;
  _fill();
}

void CloseoutPageEmployee::_fill() {
  _dropdown->clear();
  int current = -1;
  for (int i = 0; i < _candidates.size(); ++i) {
    _dropdown->addItem(_candidates[i].nickName);
    if (current < 0 && _chosen && _candidates[i] == *_chosen) current = i;
  }
  // Qt selects the first item added to an empty combo box by itself; -1 undoes that when the
  // chosen employee is not among the candidates. Setting the index here does not emit activated,
  // so a refill never calls choose.
  _dropdown->setCurrentIndex(current);
  _dropdown->setEnabled(_canCloseout && !_candidates.isEmpty());
}

void CloseoutPageEmployee::choose(int index) {
  if (!_canCloseout || index < 0 || index >= _candidates.size()) return;
  const Staff picked = _candidates[index];
  if (_onChanged) _onChanged(picked.nickName);
  _chosen = picked;
  _selectedNickName = picked.nickName;
}

}  // namespace landscape
