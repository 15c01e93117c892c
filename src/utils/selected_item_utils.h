#pragma once

#include <QList>
#include <QString>
#include <type_traits>

// The bit mask of the kinds of selected order lines, by which the landscape
// order-taking page enables its line buttons. 1 (a bit no kind sets) when no
// known kind is selected.
class SelectedItemUtils {
 public:
  static int bitOf(const QString& kind);
  static int getSelectionCode(const QList<QString>& kinds);
  // Any list of selected lines (values or pointers) that carry their kind in `rowType`.
  template <class Line>
    requires(!std::is_same_v<Line, QString>)
  static int getSelectionCode(const QList<Line>& lines) {
    QList<QString> kinds;
    for (const auto& line : lines) {
      if constexpr (requires { line->rowType; }) kinds.append(line->rowType);
      else kinds.append(line.rowType);
    }
    return getSelectionCode(kinds);
  }
};
