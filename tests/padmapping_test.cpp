// The choice between the contact mappings by names and by coordinates.

#include "padmapping.h"

#include "support/messagerecorder.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QString>

namespace
{
using tTable = QHash<QString, QString>;
}

TEST(PadMapping, ChoosesWithoutAQuestionOnlyWhenBothTablesAgreeAndMapEverything)
{
  const tTable full{{"1", "1"}, {"2", "2"}};
  const tTable moved{{"1", "1"}, {"2", ""}};
  const tTable renamed{{"1", "1"}, {"2", "B"}};
  const tTable none{{"1", ""}, {"2", ""}};
  const struct
  {
    const char* what;
    tTable byName;
    tTable byPosition;
    int mode;
    QList<int> answers;
    bool chosen;
    tTable result;
    int questions;
  } cases[] = {
      {"agree and complete", full, full, 0, {}, true, full, 0},
      {"no contacts", {}, {}, 0, {}, true, {}, 0},
      {"mode 1 always asks", full, full, 1, {MSG_YES}, true, full, 1},
      {"both usable, by coordinates", moved, renamed, 0, {MSG_NO}, true, renamed, 1},
      {"both usable, cancelled", moved, renamed, 0, {MSG_CANCEL}, false, {}, 1},
      {"only by coordinates usable", none, renamed, 0, {MSG_OK}, true, renamed, 1},
      {"only by names usable, cancelled", moved, none, 0, {MSG_CANCEL}, false, {}, 1},
      {"neither usable", none, none, 0, {MSG_OK}, false, {}, 1},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    TalvoTest::tMessageRecorder messages(MSG_CANCEL);
    messages.answers = c.answers;
    tTable mapping;
    EXPECT_EQ(ChoosePadMapping(QString(), QStringLiteral("package"), QStringLiteral("SO8@ic"),
                               QStringLiteral("pads"), c.byName, c.byPosition, c.mode, mapping),
              c.chosen);
    EXPECT_EQ(mapping, c.result);
    EXPECT_EQ(messages.texts.size(), c.questions);
  }
}

TEST(PadMapping, NeitherTableUsableShowsTheErrorWithTheOwnText)
{
  TalvoTest::tMessageRecorder messages;
  tTable mapping;
  EXPECT_FALSE(ChoosePadMapping(QStringLiteral("Symbol X changed"), QStringLiteral("symbol"), QStringLiteral("X@lib"),
                                QStringLiteral("pins"), {{"A", ""}}, {{"A", ""}}, 0, mapping));
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(messages.texts.first(), QStringLiteral("Symbol X changed,\nbut the pins can't be mapped by names or coordinates!"));
  EXPECT_TRUE(messages.flags.first() & MSG_ERROR);
}
