// The words the hand-held's options and combo sheets put on a group's or a section's limits, as
// the option rules read them: a range that contradicts itself is said to ask nothing.
#include "ui/front_ends/handheld/widgets/option_faces/option_faces.h"

#include <gtest/gtest.h>

#include "ui/runtime/translations.h"

namespace {

TEST(HandheldOptionWords, TheLimitsOfAStepInTheSheetsWords) {
  Translations::instance().load();
  const QString choose = i18n("choose"), upTo = i18n("chooseUpTo"), atLeast = i18n("chooseAtLeast");
  struct Case {
    qint64 min, max;
    QString words;
  };
  for (const Case& c : QList<Case>{{0, 0, ""},
                                   {1, 1, choose + " 1"},
                                   {2, 2, choose + " 2"},
                                   {1, 3, choose + " 1 - 3"},
                                   {0, 3, upTo + " 3"},
                                   {2, 0, atLeast + " 2"},
                                   {3, 2, ""}}) {
    SCOPED_TRACE(std::to_string(c.min) + "-" + std::to_string(c.max));
    EXPECT_EQ(handpos::requirementWords(c.min, c.max), c.words);
  }
  EXPECT_EQ(choose, QStringLiteral("Choose")) << "the words are the translated ones";
}

}  // namespace
