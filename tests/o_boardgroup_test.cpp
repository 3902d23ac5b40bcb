// Board groups: the <board_group> element (description and attribute texts,
// group references resolved after loading, reading errors), the Selectable
// rule with its messages, locking with polygons, attribute values, the
// bounding box, smashing placeholders and renaming through properties.

#include "o_boardgroup.h"

#include "boarddrawing.h"
#include "drawingtext.h"
#include "messages.h"
#include "o_attribute.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_polygon.h"
#include "o_signal.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objectreaders.h"
#include "parsexml.h"
#include "plainobjects.h"
#include "qtprint.h"
#include "support/messagerecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int32_t MM = 320000;

using PlainObjects::Written;

// Records the messages shown (the console form answers every question).
struct tConsoleMessages : TalvoTest::tConsoleDialogue
{
  tConsoleMessages() : tConsoleDialogue(std::string(20, '\n')) {}
  QString Text() const { return QString::fromStdString(Err() + Out()); }
};

class BoardGroupTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    board = BoardObjects::NewBoardDrawing(drawing);
  }

  oBoardGroup* NewGroup(const QString& name, bool selectable = true)
  {
    oBoardGroup* group = new oBoardGroup(board);
    group->SetName(name);
    group->SetSelectable(selectable);
    board->AddChild(group);
    return group;
  }

  oWire* NewWire(oAny* parent, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
  {
    oWire* wire = new oWire(parent);
    wire->Set(x1, y1, x2, y2, MM / 4, 1, 0);
    parent->AddChild(wire);
    return wire;
  }

  // Reads the <board_group> elements of the text into the board.
  QString ReadGroups(const QString& xml, QStringList* warnings = nullptr)
  {
    cXmlReader reader(QLatin1String("<groups>") + xml + QLatin1String("</groups>"));
    reader.readNextStartElement();
    while (!reader.hasError() && reader.readNextStartElement())
      XmlReadBoardGroup(reader, board);
    if (warnings)
      *warnings = reader.Warnings;
    return reader.hasError() ? reader.errorString() : QString();
  }

  std::unique_ptr<oDrawing> drawing;
  oBoard* board = nullptr;
};
}  // namespace

TEST_F(BoardGroupTest, GroupsWithDescriptionAndAttributesRoundTrip)
{
  const QString first = QStringLiteral(
      "<board_group name=\"POWER\">\n"
      "<description>Supply &amp; filters</description>\n"
      "<attribute name=\"OWNER\" value=\"ann\" x=\"1\" y=\"2\" size=\"1.778\" layer=\"27\"/>\n"
      "<attribute name=\"NAME\" x=\"0\" y=\"0\" size=\"1.27\" layer=\"25\" display=\"name\"/>\n"
      "</board_group>\n");
  const QString second = QStringLiteral("<board_group name=\"EMPTY\" selectable=\"no\"/>\n");
  const QString third = QStringLiteral(
      "<board_group name=\"TEXT\">\n<description>only text</description>\n</board_group>\n");
  QStringList warnings;
  ASSERT_TRUE(ReadGroups(first + second + third, &warnings).isEmpty());
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
  ASSERT_EQ(board->Groups().Count(), 3);
  QVector<oBoardGroup*> groups;
  for (oAny* group : board->Groups().ToVector())
    groups.append(group->AsBoardGroup());

  EXPECT_EQ(groups[0]->GetDescription(), QStringLiteral("Supply & filters"));
  ASSERT_NE(groups[0]->FindAttribute(QStringLiteral("OWNER")), nullptr);
  EXPECT_EQ(groups[0]->FindAttribute(QStringLiteral("NAME"))->GetValue(), QStringLiteral("POWER"));
  EXPECT_FALSE(groups[1]->IsSelectableGroup());
  EXPECT_EQ(Written(*groups[0]), first);
  EXPECT_EQ(Written(*groups[1]), second);
  EXPECT_EQ(Written(*groups[2]), third);
}

TEST_F(BoardGroupTest, ReadingWarningsAndErrors)
{
  QStringList warnings;
  ASSERT_TRUE(ReadGroups(QStringLiteral("<board_group name=\"a\" description=\"d\" colour=\"red\" selectable=\"maybe\">"
                                        "<text>x</text></board_group>"),
                         &warnings)
                  .isEmpty());
  const QString all = warnings.join(QLatin1Char('\n'));
  EXPECT_TRUE(all.contains(QStringLiteral("unknown attribute 'colour' in tag <board_group>"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("invalid value 'maybe' for attribute 'selectable'"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("skipped unexpected tag <text>"))) << all.toStdString();
  oBoardGroup* group = board->FindGroup(QStringLiteral("A"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetDescription(), QStringLiteral("d"));
  EXPECT_TRUE(group->IsSelectableGroup());

  const QString error = ReadGroups(QStringLiteral("<board_group selectable=\"no\"/>"));
  EXPECT_TRUE(error.contains(QStringLiteral("invalid/missing attribute 'name' in tag <board_group>")))
      << error.toStdString();
  EXPECT_EQ(board->Groups().Count(), 1);
}

TEST_F(BoardGroupTest, GroupRefsAreResolvedAfterReadingAndUnknownNamesIgnored)
{
  ASSERT_TRUE(ReadGroups(QStringLiteral("<board_group name=\"OUTER\"/>"
                                        "<board_group name=\"INNER\" grouprefs=\"OUTER NOSUCH\"/>"
                                        "<board_group name=\"LONE\" selectable=\"no\" grouprefs=\"NOSUCH\"/>"))
                  .isEmpty());
  drawing->RunDeferredActions();
  oBoardGroup* outer = board->FindGroup(QStringLiteral("OUTER"));
  oBoardGroup* inner = board->FindGroup(QStringLiteral("INNER"));
  oBoardGroup* lone = board->FindGroup(QStringLiteral("LONE"));
  ASSERT_TRUE(outer && inner && lone);
  EXPECT_TRUE(outer->Contains(inner));
  EXPECT_TRUE(inner->GetGroupRefs().contains(outer));
  EXPECT_TRUE(lone->GetGroupRefs().isEmpty());
  EXPECT_EQ(Written(*inner), QStringLiteral("<board_group name=\"INNER\" grouprefs=\"OUTER\"/>\n"));
}

TEST_F(BoardGroupTest, SelectableRuleShowsItsMessagesAndKeepsTheFlag)
{
  tConsoleMessages messages;
  oBoardGroup* outer = NewGroup(QStringLiteral("OUTER"), false);
  oBoardGroup* inner = NewGroup(QStringLiteral("INNER"), false);
  ASSERT_TRUE(outer->AddMember(inner));

  // Checking the outer group while a member group is not selectable.
  EXPECT_FALSE(outer->ChangeSelectable(1));
  EXPECT_FALSE(outer->IsSelectableGroup());
  EXPECT_TRUE(messages.Text().contains(QStringLiteral("Cannot check Selectable property"))) << messages.Text().toStdString();
  EXPECT_FALSE(messages.Text().contains(QStringLiteral("Cannot uncheck")));

  EXPECT_TRUE(inner->ChangeSelectable(1));
  EXPECT_TRUE(outer->ChangeSelectable(1));

  // Unchecking the inner group while the outer one is selectable.
  EXPECT_FALSE(inner->ChangeSelectable(0));
  EXPECT_TRUE(inner->IsSelectableGroup());
  EXPECT_TRUE(messages.Text().contains(QStringLiteral("Cannot uncheck Selectable property")))
      << messages.Text().toStdString();
  const QString shown = messages.Text();

  EXPECT_TRUE(outer->ChangeSelectable(0));
  EXPECT_TRUE(inner->ChangeSelectable(0));
  EXPECT_FALSE(inner->IsSelectableGroup());
  EXPECT_EQ(messages.Text(), shown);
  EXPECT_FALSE(inner->ChangeSelectable(0));  // unchanged
}

TEST_F(BoardGroupTest, NonSelectableGroupLosesItsAnchor)
{
  oBoardGroup* group = NewGroup(QStringLiteral("G"));
  group->SetPosition(3 * MM, 4 * MM);
  group->SetSelectable(false);
  EXPECT_EQ(group->X(), 0);
  EXPECT_EQ(group->Y(), 0);
}

TEST_F(BoardGroupTest, LockingTakesPolygonsOnlyWhole)
{
  oSignal* signal = new oSignal(board);
  signal->SetName(QStringLiteral("S"));
  board->AddChild(signal);
  oPolygon* polygon = new oPolygon(signal);
  polygon->SetLayer(1);
  signal->AddChild(polygon);
  oWire* edge1 = NewWire(polygon, 0, 0, 10 * MM, 0);
  oWire* edge2 = NewWire(polygon, 10 * MM, 0, 0, 0);
  oWire* track = NewWire(signal, 0, 5 * MM, 10 * MM, 5 * MM);

  oBoardGroup* group = NewGroup(QStringLiteral("G"));
  ASSERT_TRUE(group->AddMember(track));
  ASSERT_TRUE(group->AddMember(edge1));
  EXPECT_TRUE(group->ChangeLocked(true));
  EXPECT_TRUE(track->IsLocked());
  EXPECT_FALSE(edge1->GetLockedField());
  EXPECT_FALSE(polygon->IsLocked());

  ASSERT_TRUE(group->AddMember(edge2));
  EXPECT_TRUE(group->ChangeLocked(true));
  EXPECT_TRUE(polygon->IsLocked());
  EXPECT_FALSE(edge1->GetLockedField());

  oBoardGroup* hidden = NewGroup(QStringLiteral("H"), false);
  oWire* other = NewWire(signal, 0, 7 * MM, 10 * MM, 7 * MM);
  ASSERT_TRUE(hidden->AddMember(other));
  EXPECT_FALSE(hidden->ChangeLocked(true));
  EXPECT_FALSE(other->IsLocked());
}

TEST_F(BoardGroupTest, AttributeValuesBoundsAndInfo)
{
  board->GlobalAttributes().insert(QStringLiteral("AUTHOR"), QStringLiteral("me"));
  oBoardGroup* group = NewGroup(QStringLiteral("G1"));
  oAttribute* owner = new oAttribute(group);
  owner->SetProperties(0, 0, MM, 8, 1, tRotation(), 27, TEXT_SHOW_VALUE, QStringLiteral("OWNER"),
                       QStringLiteral("ann"), 0);
  group->AddChild(owner);

  EXPECT_EQ(group->GetAttributeValue(QStringLiteral("NAME"), QString(), 0), QStringLiteral("G1"));
  EXPECT_EQ(group->GetAttributeValue(QStringLiteral("OWNER"), QString(), 0), QStringLiteral("ann"));
  EXPECT_EQ(group->GetAttributeValue(QStringLiteral("AUTHOR"), QString(), 0), QStringLiteral("me"));
  EXPECT_EQ(group->GetInfoText(), QStringLiteral("Board Group: G1"));
  EXPECT_EQ(group->GetClassName(), QStringLiteral("BoardGroup"));

  const tRect empty = group->GetBoundingRect();
  EXPECT_EQ(empty.x1, 640000000);
  EXPECT_EQ(empty.y1, 640000000);
  EXPECT_EQ(empty.x2, -640000000);
  EXPECT_EQ(empty.y2, -640000000);

  oWire* wire = NewWire(board, 0, 0, 10 * MM, 4 * MM);
  ASSERT_TRUE(group->AddMember(wire));
  const tRect bounds = group->GetBoundingRect();
  EXPECT_LE(bounds.x1, 0);
  EXPECT_GE(bounds.x2, 10 * MM);
  int32_t x = -1, y = -1;
  group->GetReferencePoint(x, y);
  EXPECT_EQ(x, int32_t((int64_t(bounds.x1) + bounds.x2) / 2));
  EXPECT_EQ(y, int32_t((int64_t(bounds.y1) + bounds.y2) / 2));
}

TEST_F(BoardGroupTest, SmashingTurnsPlaceholdersIntoAttributes)
{
  oBoardGroup* group = NewGroup(QStringLiteral("G1"));
  group->SetPosition(10 * MM, 0);
  for (const char* text : {">NAME~", ">OWNER", ">UNSET"})
  {
    oText* placeholder = new oText(group);
    placeholder->SetProperties(MM, MM, MM, 8, 1, tRotation(), 25, QString::fromLatin1(text), 0);
    group->AddChild(placeholder);
  }
  oAttribute* owner = new oAttribute(group);
  owner->SetProperties(0, 0, MM, 8, 1, tRotation(), 27, TEXT_SHOW_OFF, QStringLiteral("OWNER"), QStringLiteral("ann"),
                       0);
  group->AddChild(owner);

  EXPECT_TRUE(group->HasPlaceholder(QStringLiteral("OWNER")));
  EXPECT_FALSE(group->IsSmashed());
  group->EnsureSmashed();
  EXPECT_TRUE(group->IsSmashed());

  QVector<oAttribute*> attributes;
  for (oAny* child : group->Children().ToVector())
    if (child && child->AsAttribute())
      attributes.append(child->AsAttribute());
  ASSERT_EQ(attributes.size(), 2);
  EXPECT_EQ(attributes[0]->GetName(), QStringLiteral("NAME"));
  EXPECT_EQ(attributes[0]->GetDisplayText(), QStringLiteral("NAME"));
  EXPECT_EQ(attributes[0]->GetValue(), QStringLiteral("G1"));
  EXPECT_EQ(attributes[0]->X(), 11 * MM);
  EXPECT_EQ(attributes[1]->GetName(), QStringLiteral("OWNER"));
  EXPECT_EQ(attributes[1]->GetDisplayText(), QStringLiteral("ann"));
}

// A group is never mirrored itself: a text goes to the partner layer exactly
// when its placeholder is mirrored.
TEST_F(BoardGroupTest, OnlyAMirroredPlaceholderGivesATextOnThePartnerLayer)
{
  oBoardGroup* group = NewGroup(QStringLiteral("G1"));
  tRotation mirrored;
  ASSERT_TRUE(mirrored.Parse(QStringLiteral("MR0")));
  const struct
  {
    const char* text;
    tRotation rotation;
  } placeholders[] = {{">NAME", tRotation()}, {">VALUE", mirrored}};
  for (const auto& p : placeholders)
  {
    oText* placeholder = new oText(group);
    placeholder->SetProperties(MM, MM, MM, 8, 1, p.rotation, 25, QString::fromLatin1(p.text), 0);
    group->AddChild(placeholder);
  }
  group->AddPlaceholderAttributes(QStringLiteral("OWNER"), QStringLiteral("x"));  // no placeholder: nothing
  group->Smash();

  QVector<oAttribute*> attributes;
  for (oAny* child : group->Children().ToVector())
    if (child && child->AsAttribute())
      attributes.append(child->AsAttribute());
  ASSERT_EQ(attributes.size(), 2);
  EXPECT_EQ(attributes[0]->GetName(), QStringLiteral("NAME"));
  EXPECT_EQ(attributes[0]->GetLayer(), 25);
  EXPECT_EQ(attributes[1]->GetName(), QStringLiteral("VALUE"));
  EXPECT_EQ(attributes[1]->GetLayer(), PartnerLayer(25));
  EXPECT_NE(PartnerLayer(25), 25);
  EXPECT_TRUE(attributes[1]->GetRotation().IsMirrored());
}

TEST_F(BoardGroupTest, RenameThroughPropertiesRefusesATakenName)
{
  tConsoleMessages messages;
  NewGroup(QStringLiteral("A"));
  oBoardGroup* group = NewGroup(QStringLiteral("B"));
  tObjectProperties properties;
  group->GetProperties(properties);
  EXPECT_EQ(properties.Name, QStringLiteral("B"));
  EXPECT_TRUE(properties.Present.Contains(PROP_GROUP_SELECTABLE));

  properties.Name = QStringLiteral("A");
  properties.Changed.Include(PROP_NAME);
  EXPECT_FALSE(group->SetProperties(properties));
  EXPECT_EQ(group->GetName(), QStringLiteral("B"));
  EXPECT_TRUE(messages.Text().contains(QStringLiteral("Group name 'A' already exists!")))
      << messages.Text().toStdString();

  properties.Name = QStringLiteral("C");
  properties.Changed.Include(PROP_NAME);
  EXPECT_TRUE(group->SetProperties(properties));
  EXPECT_EQ(group->GetName(), QStringLiteral("C"));
}

TEST_F(BoardGroupTest, CopiesCompareAnchorAndDescription)
{
  oBoardGroup* group = NewGroup(QStringLiteral("G"));
  group->SetDescription(QStringLiteral("d"));
  std::unique_ptr<oAny> copy(group->Duplicate());
  EXPECT_TRUE(copy->IsEqual(*group));
  copy->AsBoardGroup()->SetPosition(1, 1);
  EXPECT_FALSE(copy->IsEqual(*group));
  copy->AsBoardGroup()->SetPosition(0, 0);
  copy->AsBoardGroup()->SetDescription(QStringLiteral("e"));
  EXPECT_FALSE(copy->IsEqual(*group));
  group->Exchange(*copy);
  EXPECT_EQ(group->GetDescription(), QStringLiteral("e"));
  EXPECT_EQ(copy->GetDescription(), QStringLiteral("d"));
}

// Through the drawing reader: the groups of a board load and save.
TEST(BoardGroupFile, GroupsOfABoardFileSaveByteForByte)
{
  ASSERT_NE(ObjectReader(QStringLiteral("board_group")), nullptr);
  const QString text = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
      "<talvo version=\"9.5.1\">\n"
      "<drawing>\n"
      "<settings>\n<setting alwaysvectorfont=\"no\"/>\n<setting verticaltext=\"up\"/>\n</settings>\n"
      "<grid distance=\"0.05\" unitdist=\"inch\" unit=\"inch\" style=\"lines\" multiple=\"1\" display=\"no\" "
      "altdistance=\"0.025\" altunitdist=\"inch\" altunit=\"inch\"/>\n"
      "<layers>\n"
      "<layer number=\"20\" name=\"Dimension\" color=\"15\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"27\" name=\"tValues\" color=\"7\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "</layers>\n"
      "<board>\n"
      "<plain>\n"
      "<wire x1=\"0\" y1=\"0\" x2=\"50\" y2=\"0\" width=\"0\" layer=\"20\" grouprefs=\"FRAME\"/>\n"
      "</plain>\n"
      "<libraries>\n</libraries>\n"
      "<attributes>\n</attributes>\n"
      "<variantdefs>\n</variantdefs>\n"
      "<classes>\n</classes>\n"
      "<designrules name=\"\">\n</designrules>\n"
      "<autorouter>\n</autorouter>\n"
      "<groups>\n"
      "<board_group name=\"FRAME\">\n"
      "<description>Outline</description>\n"
      "<attribute name=\"OWNER\" value=\"ann\" x=\"1\" y=\"2\" size=\"1.778\" layer=\"27\"/>\n"
      "</board_group>\n"
      "<board_group name=\"SUB\" selectable=\"no\"/>\n"
      "</groups>\n"
      "<elements>\n</elements>\n"
      "<signals>\n</signals>\n"
      "<mfgpreviewcolors>\n</mfgpreviewcolors>\n"
      "</board>\n"
      "</drawing>\n"
      "</talvo>\n");
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text);
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  const QString saved = TalvoTest::DrawingToText(*loaded.drawing);
  const int from = text.indexOf(QStringLiteral("<board>"));
  const int to = text.indexOf(QStringLiteral("</board>"));
  const int savedFrom = saved.indexOf(QStringLiteral("<board>"));
  EXPECT_EQ(saved.mid(savedFrom, saved.indexOf(QStringLiteral("</board>")) - savedFrom), text.mid(from, to - from));
  EXPECT_EQ(TalvoTest::RoundTripText(saved), saved);
}
