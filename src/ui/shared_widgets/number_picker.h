#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "ui/shared_widgets/dialog_card.h"

class QPropertyAnimation;

// The numbers of a picker in pages of 16.
struct NumberPickerPages {
  static constexpr int kPerPage = 16;
  int min = 0, max = 0;
  // max − min + 1 numbers from min, or from 0 when min is negative.
  QList<int> numbers() const;
  int pageCount() const;
  QList<int> page(int index) const;
  // The page after a step of ±1, held to the first and last page.
  int step(int current, int by) const;
};

// The content of a dialog that offers consecutive numbers as a grid of
// buttons, 16 to a page, and closes the dialog with the number pressed.
class NumberPicker : public DialogCard {
  Q_OBJECT
 public:
  static constexpr int kSlideMs = 200;
  NumberPicker(QString title, int min, int max, QWidget* parent = nullptr);

  int currentPage() const { return _page; }
  const NumberPickerPages& pages() const { return _pages; }
  void showPage(int index);

 private:
  NumberPickerPages _pages;
  int _page = 0;
  QWidget* _viewport = nullptr;
  QWidget* _strip = nullptr;
  QPointer<QPropertyAnimation> _slide;
};
