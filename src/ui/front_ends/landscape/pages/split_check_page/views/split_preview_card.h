#pragma once

#include <QFrame>
#include <QList>
#include <QString>

#include "ui/front_ends/landscape/pages/split_check_page/split_check_rules.h"

class QLabel;

namespace landscape {

// One check of the evenly and seat previews: its heading, blocks of line rows (each under an
// optional bold title), the subtotal at the foot and, for a paid order, the paid stamp over the
// lines. Rows are three cells (quantity, name with its sub-lines, amount); a break line is a
// thick black rule. Nothing on it can be tapped.
class SplitPreviewCard : public QFrame {
  Q_OBJECT
 public:
  struct Block {
    QString title;  // none: no title row
    QList<SplitPreviewRow> rows;
  };
  struct Content {
    QString key;
    QString heading;
    QList<Block> blocks;
    QString footer;
    bool paid = false;
    QString rowKeyPrefix;     // a row's object name is this and its line id; empty: "SplitPreviewRow"
    int amountPercent = 18;   // the amount cell's share of the width (the quantity cell's is 10)
  };
  explicit SplitPreviewCard(Content content, QWidget* parent = nullptr);

  QLabel* footer() const { return _footer; }

 private:
  QLabel* _footer = nullptr;
};

}  // namespace landscape
