#include "utils/typed_name.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedName, BlanksAroundAreCutAndBlanksOnlyAreNoName) {
  const struct {
    const char* typed;
    std::optional<QString> name;
  } rows[] = {{"", std::nullopt},
              {"   ", std::nullopt},
              {" \t\n ", std::nullopt},
              {"\u00a0\u00a0", std::nullopt},
              {"Amy", QString("Amy")},
              {"  Amy  ", QString("Amy")},
              {"\tTab 7\n", QString("Tab 7")},
              {"Amy  Lee", QString("Amy  Lee")}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    EXPECT_EQ(typedName(QString::fromUtf8(row.typed)), row.name);
  }
}

}  // namespace
