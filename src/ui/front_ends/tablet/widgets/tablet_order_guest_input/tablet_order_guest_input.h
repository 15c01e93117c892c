#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "ui/shared_widgets/dialog_card.h"

class QGridLayout;

namespace tablet {

// The party-size input of the branded tablet: tiles 1 to 11 and a twelfth "12+" tile whose list
// offers 12, 13 and 14; the chosen tile is filled in the primary colour. The confirm button
// waits until a size is chosen. The size (0: none yet) belongs to the caller, who hears every
// change through `onChanged`.
class TabletOrderGuestInput : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxGuests = 14;
  TabletOrderGuestInput(int guestCount, std::function<void(int)> onChanged, std::function<void()> onConfirm,
                        QWidget* parent = nullptr);

  int guestCount() const { return _count; }
  bool isListOpen() const { return _listOpen; }
  // A number tile (1 to 11), or one of the list's sizes (12 to 14).
  void onClick(int count);
  // The "12+" tile: toggles its list and chooses 12.
  void on12();

 private:
  void _build();
  void _set(int count);
  int _count = 0;
  bool _listOpen = false;
  std::function<void(int)> _onChanged;
  std::function<void()> _onConfirm;
  QPointer<QWidget> _tiles;
};

// The party-size dialog: the input above, a close glyph (no result) and confirm (the size as
// an int). It is shown undismissable by a tap outside.
class UpdateNumOfGuest : public DialogCard {
  Q_OBJECT
 public:
  explicit UpdateNumOfGuest(QWidget* parent = nullptr);
  // The size a dialog result stands for; none for a closed dialog.
  static std::optional<int> sizeOf(const QVariant& result);

 private:
  int _count = 0;
};

}  // namespace tablet
