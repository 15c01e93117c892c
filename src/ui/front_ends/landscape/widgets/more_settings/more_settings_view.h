#pragma once

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

#include "models/staff/staff_permission.h"

class Navigator;

namespace landscape {

// The entries of the more-settings panel, in the order shown.
enum class MoreSetting { giftCard, customer, payout, summary, closeout, backOffice, help, terminal, transactions };

struct MoreSettingEntry {
  MoreSetting value;
  QString name;                            // "giftCard" …: the identity key's end
  QString labelKey;                        // translation key of the label
  std::optional<StaffPermission> right;    // none: asks for no right
  QString route;                           // the page opened
  char32_t glyph;
};
const QList<MoreSettingEntry>& moreSettingEntries();

// The drop-down band of secondary destinations under the app bar, shown while the app-wide flag
// "toggleMoreSettingsProvider" is on: one round badge with its label per entry, wrapped into
// centred rows, and below the band an invisible area whose tap closes the panel. An entry asks
// for its right through the staff passcode dialog, then starts releasing the order on screen
// (not awaited) and opens its page; the panel closes in every case.
class MoreSettingsView : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kEntryWidth = 110;
  static constexpr int kEntryHeight = 92;
  explicit MoreSettingsView(QWidget* parent = nullptr);

  // What a tap on an entry does, without the panel (which may be gone meanwhile).
  static QCoro::Task<> onClicked(QPointer<Navigator> navigator, MoreSetting value);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _build();
  void _place();

  QWidget* _band = nullptr;
  QWidget* _rest = nullptr;
};

}  // namespace landscape
