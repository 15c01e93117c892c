#pragma once

// Theme-change tables: a row names what it looks at and tells whether it shows the new theme yet.
#include <functional>
#include <initializer_list>
#include <gtest/gtest.h>

#include "support/wait_for.h"

struct ThemeRow {
  const char* name;
  std::function<bool()> shows;
};
// Waits for every row to show the new theme (restyles may land on a later turn of the loop).
inline void expectEachRowShows(std::initializer_list<ThemeRow> rows) {
  for (const ThemeRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(waitFor(row.shows));
  }
}
