// Undo handler and undo events: steps, nesting, continued steps, sub-step
// marks, partner handlers, the modified state, history texts and ages, and
// each event kind run in both directions against a real drawing.
#include "drawobservers.h"
#include "messages.h"
#include "o_any.h"
#include "o_board.h"
#include "o_element.h"
#include "o_library.h"
#include "o_drawin.h"
#include "o_schematic.h"
#include "objlist.h"
#include "optionvalues.h"
#include "assertionreports.h"
#include "support/messagerecorder.h"
#include "support/restore.h"
#include "support/restoresettings.h"
#include "support/standinowner.h"
#include "support/undofixture.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <memory>
#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
int g_Alive = 0;          // live test objects
QStringList g_Exchanges;  // names of objects whose contents were exchanged, in order

class tItem : public oAny
{
public:
  explicit tItem(const QString& name, int value = 0) : m_name(name), m_value(value) { ++g_Alive; }
  tItem(const tItem& other) : oAny(other), m_name(other.m_name), m_value(other.m_value) { ++g_Alive; }
  ~tItem() override { --g_Alive; }

  QString GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  oAny* Duplicate() const override { return new tItem(*this); }
  void Exchange(oAny& other) override
  {
    std::swap(m_value, static_cast<tItem&>(other).m_value);
    g_Exchanges << m_name;
  }
  QString GetClassName() const override { return QStringLiteral("Item"); }
  void WriteXml(cXmlWriter&) const override {}

  int Value() const { return m_value; }
  void SetValue(int value) { m_value = value; }

private:
  QString m_name;
  int m_value;
};

// A plain container with one child list.
class tBox : public tItem
{
public:
  explicit tBox(const QString& name) : tItem(name) {}
  cObjListBase* FindList(const oAny*) override { return &m_children; }
  QVector<cObjListBase*> GetChildLists() override { return {&m_children}; }
  bool Empty(int) const override { return m_children.IsEmpty(); }
  oAny* Duplicate() const override { return new tBox(*this); }

  QStringList Names() const
  {
    QStringList names;
    for (oAny* child : m_children.ToVector())
      names << child->GetName();
    return names;
  }
  cObjList<oAny*>& Children() { return m_children; }

private:
  cObjList<oAny*> m_children;
};

class tCountingObserver : public cObserver
{
public:
  tCountingObserver() : cObserver(200) {}
  void InterimDesignChange() override { ++finished; }
  int finished = 0;
};

int64_t g_Now = 1000000;
int64_t TestClock()
{
  return g_Now;
}

// One drawing shown in a (stand-in) canvas with its own handler, holding a
// box "root" with the items a, b, c.
struct tShownDrawing
{
  explicit tShownDrawing(char kind) : root(new tBox(QStringLiteral("root")))
  {
    handler.SetDrawingKindChar(kind);
    handler.SetClock(TestClock);
    root->SetParent(&drawing);
    for (const char* name : {"a", "b", "c"})
    {
      auto* item = new tItem(QString::fromLatin1(name));
      item->SetParent(root.get());
      root->Children().Insert(item);
    }
    drawing.GetObserverManager()->SetEnabled(true);
  }
  tItem* Child(int index) const { return static_cast<tItem*>(root->Children().ToVector().value(index)); }

  oDrawing drawing;
  std::unique_ptr<tBox> root;
  TalvoTest::tUndoRecording undo{drawing};
  cUndoHandler& handler = undo.handler;
  TalvoTest::cStandInOwner& owner = undo.owner;
  iDrawingOwner* canvas = &owner;
};

class UndoTest : public ::testing::Test
{
protected:
  void SetUp() override { g_Exchanges.clear(); }

  // One step that changes the item's value through a caller-made copy.
  static void ChangeStep(tShownDrawing& shown, tItem* item, int value, const QString& description = QStringLiteral("Change"))
  {
    shown.handler.BeginRecording(description);
    shown.handler.RecordModifyWithCopy(item, item->Duplicate());
    item->SetValue(value);
    shown.handler.EndRecording();
  }

  TalvoTest::tMessageRecorder m_boxes;  // answers 0
  TalvoTest::tConsoleDialogue m_console{std::string(100, '\n')};
  // The assertions reported on the console so far, as "file:line".
  QStringList Assertions() const { return TalvoTest::AssertionReports(m_console.Err()); }
};

// ---------------------------------------------------------------------------
// Ages and history texts

TEST(UndoTextTest, AgesFollowTheirThresholds)
{
  const struct
  {
    int64_t seconds;
    const char* expected;
  } cases[] = {{-1, ""},           {0, "1s ago"},        {1, "1s ago"},       {119, "119s ago"},
               {120, "2m ago"},    {7199, "119m ago"},   {7200, "2h ago"},    {172799, "47h ago"},
               {172800, "2d ago"}, {-5000000000LL, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(FormatUndoAge(10000000000LL, 10000000000LL - c.seconds), QString::fromLatin1(c.expected))
        << c.seconds;
}

TEST(UndoTextTest, EntriesShowThePlaceOnlyForTheOtherDrawing)
{
  const struct
  {
    const char* entry;
    char handlerKind;
    const char* undoForm;
    const char* listForm;
  } cases[] = {
      {"995\tMove\tB", 'S', "Move (5s ago, in the board)", "BMove (5s ago)"},
      {"995\tMove\tB", 'B', "Move (5s ago)", "BMove (5s ago)"},
      {"995\tMove\tS", 'B', "Move (5s ago, in the schematic)", "SMove (5s ago)"},
      {"995\tMove\tS", 'S', "Move (5s ago)", "SMove (5s ago)"},
      {"995\tMove\tL", 'B', "Move (5s ago)", "LMove (5s ago)"},
      {"2000\tMove\tB", 'S', "Move (, in the board)", "BMove ()"},  // future: no age
      {"995\t\tB", 'B', " (5s ago)", "B (5s ago)"},                 // empty description kept
      {"995\tMove", 'B', "995\tMove", "995\tMove"},                 // not three fields
      {"995\tMo\tve\tB", 'B', "995\tMo\tve\tB", "995\tMo\tve\tB"},
  };
  for (const auto& c : cases)
  {
    const QString entry = QString::fromLatin1(c.entry);
    EXPECT_EQ(FormatUndoEntry(entry, c.handlerKind, 1000), QString::fromLatin1(c.undoForm)) << c.entry;
    EXPECT_EQ(FormatHistoryEntry(entry, 1000), QString::fromLatin1(c.listForm)) << c.entry;
  }
}

// ---------------------------------------------------------------------------
// Steps, positions and the modified state

TEST_F(UndoTest, ChangesUndoAndRedoThroughTheHistory)
{
  tShownDrawing shown('B');
  tItem* a = shown.Child(0);
  ChangeStep(shown, a, 1, QStringLiteral("First"));
  g_Now += 10;
  ChangeStep(shown, a, 2, QStringLiteral("Second"));

  int index = -1;
  EXPECT_EQ(shown.handler.GetHistory(&index), (QStringList{"BFirst (10s ago)", "BSecond (1s ago)"}));
  EXPECT_EQ(index, 2);

  EXPECT_EQ(shown.handler.Undo(), QStringLiteral("Second (1s ago)"));
  EXPECT_EQ(a->Value(), 1);
  EXPECT_EQ(shown.handler.Undo(), QStringLiteral("First (10s ago)"));
  EXPECT_EQ(a->Value(), 0);
  EXPECT_EQ(shown.handler.Undo(), QString());
  shown.handler.GetHistory(&index);
  EXPECT_EQ(index, 0);

  EXPECT_EQ(shown.handler.Redo(), QStringLiteral("First (10s ago)"));
  EXPECT_EQ(a->Value(), 1);
  EXPECT_EQ(shown.handler.Redo(), QStringLiteral("Second (1s ago)"));
  EXPECT_EQ(a->Value(), 2);
  EXPECT_EQ(shown.handler.Redo(), QString());

  // Jump by -3 with two steps done undoes two and then finds nothing.
  shown.handler.Jump(-3);
  EXPECT_EQ(a->Value(), 0);
  EXPECT_EQ(shown.handler.GetPosition(), 0);
  shown.handler.Jump(1);
  EXPECT_EQ(a->Value(), 1);

  // A new step discards the redo step.
  ChangeStep(shown, a, 7);
  EXPECT_EQ(shown.handler.GetStepCount(), 2);
  EXPECT_FALSE(shown.handler.CanRedo());
  shown.handler.Jump(-2);
  EXPECT_EQ(a->Value(), 0);
}

TEST_F(UndoTest, ModifiedFollowsTheSavedCounter)
{
  tShownDrawing shown('B');
  tItem* a = shown.Child(0);
  ChangeStep(shown, a, 1);
  shown.handler.MarkSaved();
  EXPECT_FALSE(shown.handler.IsModified());

  ChangeStep(shown, a, 2);
  EXPECT_TRUE(shown.handler.IsModified());
  shown.handler.Undo();
  EXPECT_FALSE(shown.handler.IsModified());
  shown.handler.Undo();  // a step made before the save
  EXPECT_TRUE(shown.handler.IsModified());
  shown.handler.Redo();
  EXPECT_FALSE(shown.handler.IsModified());

  // Markers never change the modified state, neither recorded nor run.
  shown.handler.BeginRecording(QStringLiteral("Markers"));
  shown.handler.RecordAfterChange(a);
  shown.handler.RecordBeforeChange(a);
  shown.handler.AddEvent(new cUndoEvent(cUndoEvent::PARTNER_MARKER, nullptr, nullptr));
  shown.handler.RecordDrawingNotification(&shown.drawing);
  shown.handler.EndRecording();
  EXPECT_EQ(shown.handler.GetStepCount(), 2);
  EXPECT_FALSE(shown.handler.IsModified());
  shown.handler.Undo();
  EXPECT_FALSE(shown.handler.IsModified());
  shown.handler.Redo();
  EXPECT_FALSE(shown.handler.IsModified());
}

TEST_F(UndoTest, ClearingKeepsTheModifiedState)
{
  for (bool modified : {true, false})
  {
    tShownDrawing shown('S');
    ChangeStep(shown, shown.Child(0), 1);
    if (!modified)
      shown.handler.MarkSaved();
    shown.handler.Clear();
    EXPECT_EQ(shown.handler.IsModified(), modified);
    EXPECT_EQ(shown.handler.GetStepCount(), 0);
    EXPECT_FALSE(shown.handler.CanUndo());
    // A change after clearing and its undo come back to the same state.
    ChangeStep(shown, shown.Child(0), 2);
    shown.handler.Undo();
    EXPECT_EQ(shown.handler.IsModified(), modified);
  }
}

TEST_F(UndoTest, StateSignalReportsOnlyChangesInModeZero)
{
  QList<QList<bool>> states;  // outlives the handler, which reports its last state when it goes
  tShownDrawing shown('B');
  QObject::connect(&shown.handler, &cUndoHandler::StateChanged,
                   [&](bool undo, bool redo, bool modified) { states.append({undo, redo, modified}); });
  ChangeStep(shown, shown.Child(0), 1);
  ChangeStep(shown, shown.Child(0), 2);  // nothing new to report
  shown.handler.Undo();
  shown.handler.Undo();
  EXPECT_EQ(states, (QList<QList<bool>>{{true, false, true}, {true, true, true}, {false, true, false}}));
  states.clear();
  shown.handler.UpdateState(0);
  EXPECT_TRUE(states.isEmpty());
  shown.handler.UpdateState(1);
  EXPECT_EQ(states, (QList<QList<bool>>{{false, true, false}}));
}

TEST_F(UndoTest, EmptyStepLeavesNothingAndTheNextContinueStartsANewStep)
{
  tShownDrawing shown('B');
  tItem* a = shown.Child(0);
  // A command whose changes over several clicks form one step.
  for (int click = 1; click <= 3; ++click)
  {
    shown.handler.BeginOrContinue(QStringLiteral("Move"));
    shown.handler.RecordModifyWithCopy(a, a->Duplicate());
    a->SetValue(click);
    shown.handler.EndRecording();
  }
  EXPECT_EQ(shown.handler.GetStepCount(), 1);
  EXPECT_EQ(shown.handler.GetStep(0)->events.size(), 3);

  // An empty begin/end pair changes nothing, but the next continue starts a
  // new step.
  shown.handler.BeginRecording(QStringLiteral("Nothing"));
  shown.handler.EndRecording();
  EXPECT_EQ(shown.handler.GetStepCount(), 1);
  EXPECT_EQ(shown.handler.GetPosition(), 1);
  shown.handler.BeginOrContinue(QStringLiteral("Move"));
  shown.handler.RecordModifyWithCopy(a, a->Duplicate());
  a->SetValue(9);
  shown.handler.EndRecording();
  EXPECT_EQ(shown.handler.GetStepCount(), 2);

  shown.handler.Undo();
  EXPECT_EQ(a->Value(), 3);
  shown.handler.Undo();
  EXPECT_EQ(a->Value(), 0);
}

TEST_F(UndoTest, UndoneStepIsNotContinued)
{
  tShownDrawing shown('B');
  tItem* a = shown.Child(0);
  shown.handler.BeginOrContinue(QStringLiteral("Move"));
  shown.handler.RecordModifyWithCopy(a, a->Duplicate());
  a->SetValue(1);
  shown.handler.EndRecording();
  shown.handler.Undo();
  shown.handler.BeginOrContinue(QStringLiteral("Move"));
  shown.handler.RecordModifyWithCopy(a, a->Duplicate());
  a->SetValue(5);
  shown.handler.EndRecording();
  EXPECT_EQ(shown.handler.GetStepCount(), 1);
  EXPECT_EQ(shown.handler.GetPosition(), 1);
  shown.handler.Undo();
  EXPECT_EQ(a->Value(), 0);
}

TEST_F(UndoTest, UndoInsideAnOpenRecordingRunsBackToTheSubStepMark)
{
  tShownDrawing shown('B');
  tItem* a = shown.Child(0);
  shown.handler.BeginRecording(QStringLiteral("Outer"));
  for (int inner = 0; inner < 2; ++inner)
  {
    shown.handler.BeginRecording(QStringLiteral("Inner"));
    const int count = inner == 0 ? 3 : 2;
    for (int i = 0; i < count; ++i)
    {
      shown.handler.RecordModifyWithCopy(a, a->Duplicate());
      a->SetValue(a->Value() + 1);
    }
    shown.handler.EndRecording();
  }
  ASSERT_EQ(shown.handler.GetOpenStep()->events.size(), 5);
  EXPECT_EQ(shown.handler.GetChangeCounter(), 5);

  shown.handler.Undo();
  EXPECT_EQ(shown.handler.GetOpenStep()->events.size(), 4);
  EXPECT_EQ(a->Value(), 4);
  EXPECT_EQ(shown.handler.GetChangeCounter(), 4);
  // The events run back are gone for good.
  EXPECT_EQ(shown.handler.Redo(), QString());
  EXPECT_EQ(a->Value(), 4);

  shown.handler.EndRecording();
  EXPECT_EQ(shown.handler.GetStepCount(), 1);
  shown.handler.Undo();
  EXPECT_EQ(a->Value(), 0);
  EXPECT_EQ(shown.handler.GetChangeCounter(), 0);
}

TEST_F(UndoTest, MisuseIsReportedAndChangesWithoutAWayBackMarkTheDrawing)
{
  tShownDrawing shown('B');
  shown.handler.EndRecording();
  EXPECT_EQ(shown.handler.GetRecordingLevel(), 0);
  ASSERT_EQ(Assertions().size(), 1);
  EXPECT_TRUE(Assertions()[0].startsWith(QLatin1String("undo:")));

  // A change event outside any step is dropped, reported, and the drawing
  // can no longer reach its saved state.
  const int alive = g_Alive;
  shown.handler.RecordModifyWithCopy(shown.Child(0), shown.Child(0)->Duplicate());
  EXPECT_EQ(g_Alive, alive);
  EXPECT_EQ(Assertions().size(), 2);
  EXPECT_EQ(shown.handler.GetSavedCounter(), -1);
  EXPECT_TRUE(shown.handler.IsModified());

  // A disabled handler records nothing; its changes also lose the saved state.
  tShownDrawing other('B');
  const int aliveWithOther = g_Alive;
  other.handler.SetEnabled(false);
  other.handler.BeginRecording(QStringLiteral("Off"));
  other.handler.RecordModifyWithCopy(other.Child(0), other.Child(0)->Duplicate());
  other.handler.RecordAfterChange(other.Child(0));
  other.handler.EndRecording();
  EXPECT_EQ(g_Alive, aliveWithOther);
  EXPECT_EQ(other.handler.GetStepCount(), 0);
  EXPECT_TRUE(other.handler.IsModified());

  // The fallback handler never reports a modification when handed out.
  cUndoHandler* fallback = cUndoHandler::Fallback();
  EXPECT_FALSE(fallback->IsEnabled());
  fallback->RecordInsert(shown.Child(0));
  EXPECT_TRUE(fallback->IsModified());
  EXPECT_FALSE(cUndoHandler::Fallback()->IsModified());
}

TEST_F(UndoTest, CancelledRecordingTakesBackOnlyWhatItRecorded)
{
  tShownDrawing shown('B');
  tItem* a = shown.Child(0);
  ChangeStep(shown, a, 1);
  shown.handler.MarkSaved();

  // A new step that fails leaves neither a step nor a change.
  shown.handler.BeginRecording(QStringLiteral("Fails"));
  shown.handler.RecordModifyWithCopy(a, a->Duplicate());
  a->SetValue(5);
  shown.handler.RecordAfterChange(a);
  shown.handler.CancelRecording();
  EXPECT_EQ(a->Value(), 1);
  EXPECT_FALSE(shown.handler.IsRecording());
  EXPECT_EQ(shown.handler.GetStepCount(), 1);
  EXPECT_EQ(shown.handler.GetPosition(), 1);
  EXPECT_FALSE(shown.handler.IsModified());
  EXPECT_FALSE(shown.handler.CanRedo());

  // An inner recording that fails takes back its own events only.
  shown.handler.BeginRecording(QStringLiteral("Outer"));
  shown.handler.RecordModifyWithCopy(a, a->Duplicate());
  a->SetValue(2);
  shown.handler.BeginRecording(QStringLiteral("Inner"));
  for (int value : {3, 4})
  {
    shown.handler.RecordModifyWithCopy(a, a->Duplicate());
    a->SetValue(value);
  }
  shown.handler.CancelRecording();
  EXPECT_EQ(a->Value(), 2);
  EXPECT_EQ(shown.handler.GetRecordingLevel(), 1);
  ASSERT_NE(shown.handler.GetOpenStep(), nullptr);
  EXPECT_EQ(shown.handler.GetOpenStep()->events.size(), 1);
  shown.handler.EndRecording();
  EXPECT_EQ(shown.handler.GetStepCount(), 2);
  shown.handler.Undo();
  EXPECT_EQ(a->Value(), 1);
  EXPECT_FALSE(shown.handler.IsModified());

  // A continued step that fails keeps what it held before.
  shown.handler.BeginOrContinue(QStringLiteral("Drag"));
  shown.handler.RecordModifyWithCopy(a, a->Duplicate());
  a->SetValue(6);
  shown.handler.EndRecording();
  shown.handler.BeginOrContinue(QStringLiteral("Drag"));
  shown.handler.RecordModifyWithCopy(a, a->Duplicate());
  a->SetValue(7);
  shown.handler.CancelRecording();
  EXPECT_EQ(a->Value(), 6);
  EXPECT_EQ(shown.handler.GetStepCount(), 2);
  EXPECT_EQ(shown.handler.GetStep(1)->events.size(), 1);
  shown.handler.Undo();
  EXPECT_EQ(a->Value(), 1);
  EXPECT_FALSE(shown.handler.IsModified());

  // Nothing open: reported, nothing changes.
  EXPECT_TRUE(Assertions().isEmpty());
  shown.handler.CancelRecording();
  EXPECT_EQ(Assertions().size(), 1);
  EXPECT_EQ(shown.handler.GetRecordingLevel(), 0);
}

TEST_F(UndoTest, WindowHearsOfChangesInPlaceAndOfVariants)
{
  tShownDrawing shown('S');
  tItem* a = shown.Child(0);
  // The handler's own copy refreshes the side panel; the caller's copy does not.
  for (int kind : {int(cUndoEvent::MODIFIED), int(cUndoEvent::MODIFIED_COPY)})
  {
    cUndoEvent event(kind, a->Duplicate(), a);
    event.Execute(shown.canvas);
  }
  EXPECT_EQ(shown.owner.sidePanelRefreshes, 1);
  cUndoEvent variant(cUndoEvent::VARIANT_SWITCH, nullptr, nullptr);
  variant.Execute(shown.canvas);
  variant.Execute(shown.canvas);
  EXPECT_EQ(shown.owner.variantReorganisations, 2);
}

TEST(UndoKindTest, TheDrawingKindFollowsTheContent)
{
  oBoard board(nullptr);
  oSchematic schematic;
  oLibrary library;
  tItem other(QStringLiteral("other"));
  const struct
  {
    const oAny* content;
    char kind;
  } cases[] = {{&board, 'B'}, {&schematic, 'S'}, {&library, 'L'}, {&other, 'X'}, {nullptr, 'X'}};
  TalvoTest::cStandInOwner window;
  cUndoHandler handler(&window);
  for (const auto& c : cases)
  {
    handler.SetDrawingKind(c.content);
    EXPECT_EQ(handler.GetDrawingKind(), c.kind);
  }
}

TEST_F(UndoTest, MovesAndVariantSwitchesRecordTheirKinds)
{
  tShownDrawing shown('S');
  tItem* a = shown.Child(0);
  tItem* b = shown.Child(1);
  shown.handler.BeginRecording(QStringLiteral("Record"));
  shown.handler.RecordMove(a, b, shown.root.get());
  shown.handler.RecordMove(a, nullptr, shown.root.get());
  shown.handler.RecordVariantSwitch(a, a, false);  // no switch: nothing
  shown.handler.RecordVariantSwitch(a, a, true);
  shown.handler.RecordVariantSwitch(a, b, false);
  QList<int> kinds;
  QList<const oAny*> seconds;
  for (const cUndoEvent* event : shown.handler.GetOpenStep()->events)
  {
    kinds << event->GetKind();
    seconds << event->GetSecond();
  }
  EXPECT_EQ(kinds, (QList<int>{cUndoEvent::MOVED, cUndoEvent::MOVED_LAST, cUndoEvent::VARIANT_SWITCH,
                               cUndoEvent::VARIANT_SWITCH}));
  EXPECT_EQ(seconds, (QList<const oAny*>{b, shown.root.get(), a, b}));
  EXPECT_EQ(shown.handler.GetChangeCounter(), 2);
  shown.handler.EndRecording();  // looked at only: the step is never run
}

TEST_F(UndoTest, HandlersKeepTheirOwnClocks)
{
  tShownDrawing shown('B');
  ChangeStep(shown, shown.Child(0), 1, QStringLiteral("Dated"));
  EXPECT_EQ(shown.handler.GetStep(0)->entry, QStringLiteral("%1\tDated\tB").arg(g_Now));
  TalvoTest::cStandInOwner window;
  cUndoHandler other(&window);
  EXPECT_EQ(other.Now() / 1000000, QDateTime::currentSecsSinceEpoch() / 1000000);
  EXPECT_EQ(shown.handler.Now(), g_Now);
  shown.handler.SetClock(nullptr);
  EXPECT_NE(shown.handler.Now(), g_Now);
}

TEST_F(UndoTest, CrossReferenceOptionsFollowTheSchematicThroughUndoAndRedo)
{
  TalvoTest::tRestoreSettingsOnExit keep({"Option.XrefLabelFormat", "Option.XrefPartFormat"});
  TalvoTest::tRestoreOnExit<tTextOption> label(g_XrefLabelFormat);
  TalvoTest::tRestoreOnExit<tTextOption> part(g_XrefPartFormat);
  TalvoTest::tUndoDrawing f;
  auto* schematic = new oSchematic(f.drawing.get());
  f.drawing->SetContent(schematic);
  const QString original = g_XrefLabelFormat.GetValue();
  const QString partFormat = g_XrefPartFormat.GetValue();
  schematic->SetXrefLabelFormat(original);
  schematic->SetXrefPartFormat(partFormat);

  // The options dialog changes the schematic and the option together.
  f.Step([&] { EXPECT_TRUE(schematic->ChangeXrefLabelFormat(QStringLiteral("%S.%C"))); });
  g_XrefLabelFormat.SetValue(QStringLiteral("%S.%C"));

  f.Handler().Undo();
  EXPECT_EQ(schematic->XrefLabelFormat(), original);
  EXPECT_EQ(g_XrefLabelFormat.GetValue(), original);
  EXPECT_EQ(cTalvoRc::Instance().GetString(QStringLiteral("Option.XrefLabelFormat"), QString()), original);
  f.Handler().Redo();
  EXPECT_EQ(g_XrefLabelFormat.GetValue(), QStringLiteral("%S.%C"));
  EXPECT_EQ(cTalvoRc::Instance().GetString(QStringLiteral("Option.XrefLabelFormat"), QString()),
            QStringLiteral("%S.%C"));
  EXPECT_EQ(g_XrefPartFormat.GetValue(), partFormat);
  EXPECT_EQ(f.undo.owner.refreshesAfterUndoStep, 2);
}

TEST_F(UndoTest, AStepOnALoadedBoardUndoesAndRedoesByteForByte)
{
  QFile file(QStringLiteral(TALVO_TEST_DATA_DIR "/board/roundtrip.brd"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  TalvoTest::tUndoDrawing f(TalvoTest::tUndoDrawing::Load(QString::fromUtf8(file.readAll()), QStringLiteral("roundtrip.brd")));
  oBoard* board = f.drawing->GetBoard();
  ASSERT_NE(board, nullptr);
  oElement* element = board->FindElement(QStringLiteral("R1"));
  ASSERT_NE(element, nullptr);
  oAny* wire = nullptr;
  for (oAny* signal : board->Signals().ToVector())
    for (cObjListBase* list : signal->GetChildLists())
      for (oAny* child : list ? list->ToVector() : QVector<oAny*>())
        if (!wire && child->AsWire())
          wire = child;
  ASSERT_NE(wire, nullptr);
  const auto change = [&] {
    EXPECT_TRUE(board->ChangeDescription(QStringLiteral("changed")));
    EXPECT_TRUE(f.drawing->RemoveObject(element, true));
    EXPECT_TRUE(f.drawing->RemoveObject(wire, true));
  };

  EXPECT_TRUE(f.UndoesAndRedoes(change));
  f.Handler().Undo();
  EXPECT_FALSE(f.Handler().IsModified());

  // The same change as a step that fails leaves the text and no step.
  const QString before = f.Text();
  {
    cUndoStepScope step(*f.drawing, QStringLiteral("Fails"));
    change();
  }
  EXPECT_EQ(f.Text(), before);
  EXPECT_EQ(f.Handler().GetPosition(), 0);
  EXPECT_FALSE(f.Handler().IsModified());
  f.Handler().Redo();
  EXPECT_NE(f.Text(), before);
}

// ---------------------------------------------------------------------------
// Partners

TEST_F(UndoTest, PartnersRecordUndoAndRedoInStep)
{
  tShownDrawing board('B');
  tShownDrawing schematic('S');
  board.handler.SetPartner(&schematic.handler);
  schematic.handler.SetPartner(&board.handler);
  tItem* onBoard = board.Child(0);
  tItem* onSchematic = schematic.Child(0);
  onBoard->SetName(QStringLiteral("board"));
  onSchematic->SetName(QStringLiteral("schematic"));
  onBoard->SetValue(10);
  onSchematic->SetValue(20);

  // A step of the board that also changes the schematic.
  board.handler.BeginRecording(QStringLiteral("Move"));
  board.handler.RecordModifyWithCopy(onBoard, onBoard->Duplicate());
  onBoard->SetValue(11);
  schematic.handler.RecordModifyWithCopy(onSchematic, onSchematic->Duplicate());
  onSchematic->SetValue(21);
  board.handler.EndRecording();
  // A step of the board alone still leaves a step in the schematic.
  board.handler.BeginRecording(QStringLiteral("Route"));
  board.handler.RecordModifyWithCopy(onBoard, onBoard->Duplicate());
  onBoard->SetValue(12);
  board.handler.EndRecording();

  EXPECT_EQ(board.handler.GetHistory(), (QStringList{"BMove (1s ago)", "BRoute (1s ago)"}));
  EXPECT_EQ(schematic.handler.GetHistory(), (QStringList{"BMove (1s ago)", "BRoute (1s ago)"}));
  EXPECT_EQ(schematic.handler.GetChangeCounter(), 1);

  // Undo in the schematic editor: the board's step runs first.
  EXPECT_EQ(schematic.handler.Undo(), QStringLiteral("Route (1s ago, in the board)"));
  EXPECT_EQ(onBoard->Value(), 11);
  g_Exchanges.clear();
  EXPECT_EQ(schematic.handler.Undo(), QStringLiteral("Move (1s ago, in the board)"));
  EXPECT_EQ(g_Exchanges, (QStringList{"board", "schematic"}));
  EXPECT_EQ(onBoard->Value(), 10);
  EXPECT_EQ(onSchematic->Value(), 20);
  EXPECT_EQ(board.handler.GetPosition(), 0);

  // Redo acts on this handler before its partner.
  g_Exchanges.clear();
  schematic.handler.Redo();
  EXPECT_EQ(onSchematic->Value(), 21);
  EXPECT_EQ(onBoard->Value(), 11);
  EXPECT_EQ(board.handler.GetPosition(), 1);

  // Only the window where the user acted refreshes its controls.
  EXPECT_EQ(schematic.owner.refreshesAfterUndoStep, 3);
  EXPECT_EQ(board.owner.refreshesAfterUndoStep, 0);

  // A failed step of the pair is taken back in both drawings.
  board.handler.BeginRecording(QStringLiteral("Fails"));
  board.handler.RecordModifyWithCopy(onBoard, onBoard->Duplicate());
  onBoard->SetValue(99);
  schematic.handler.RecordModifyWithCopy(onSchematic, onSchematic->Duplicate());
  onSchematic->SetValue(98);
  board.handler.CancelRecording();
  EXPECT_EQ(onBoard->Value(), 11);
  EXPECT_EQ(onSchematic->Value(), 21);
  EXPECT_FALSE(schematic.handler.IsRecording());
  EXPECT_EQ(board.handler.GetStepCount(), 2);
  EXPECT_EQ(schematic.handler.GetStepCount(), 2);
  EXPECT_EQ(board.handler.GetPosition(), 1);
  EXPECT_EQ(schematic.handler.GetPosition(), 1);
  EXPECT_EQ(schematic.handler.GetChangeCounter(), 1);

  // Clearing one clears both; the partner link goes with the handler.
  board.handler.Clear();
  EXPECT_EQ(schematic.handler.GetStepCount(), 0);
  {
    TalvoTest::cStandInOwner window;
    cUndoHandler transient(&window);
    transient.SetPartner(&schematic.handler);
    schematic.handler.SetPartner(&transient);
  }
  EXPECT_EQ(schematic.handler.GetPartner(), nullptr);
  board.handler.SetPartner(nullptr);  // the schematic's handler goes first
}

TEST_F(UndoTest, PairingAtAHigherLevelIsReportedAndTakesThePartnersLevel)
{
  TalvoTest::cStandInOwner firstWindow;
  TalvoTest::cStandInOwner secondWindow;
  cUndoHandler first(&firstWindow);
  cUndoHandler second(&secondWindow);
  first.BeginRecording(QStringLiteral("x"));
  first.SetPartner(&second);
  EXPECT_EQ(Assertions().size(), 1);
  EXPECT_EQ(first.GetRecordingLevel(), 0);
  first.SetPartner(nullptr);
}

TEST_F(UndoTest, EnablingFollowsThePartnerUnlessLocked)
{
  tShownDrawing board('B');
  tShownDrawing schematic('S');
  board.handler.SetPartner(&schematic.handler);
  schematic.handler.SetPartner(&board.handler);
  ChangeStep(board, board.Child(0), 1);

  board.handler.SetEnabled(false, false, true);
  EXPECT_FALSE(board.handler.IsEnabled());
  EXPECT_FALSE(schematic.handler.IsEnabled());
  EXPECT_EQ(board.handler.GetStepCount(), 0);
  EXPECT_EQ(schematic.handler.GetStepCount(), 0);

  schematic.handler.SetLocked(true);
  board.handler.SetEnabled(true);
  EXPECT_TRUE(board.handler.IsEnabled());
  EXPECT_FALSE(schematic.handler.IsEnabled());
}

// ---------------------------------------------------------------------------
// Events against the drawing

TEST_F(UndoTest, UndoneInsertionOwnsTheObjectUntilRedone)
{
  tShownDrawing shown('B');
  auto* x = new tItem(QStringLiteral("x"));
  shown.drawing.StartUndoStep(QStringLiteral("Add"));
  shown.drawing.InsertObject(x, shown.root.get(), shown.Child(1));
  shown.drawing.EndUndoStep(0);
  EXPECT_EQ(shown.root->Names(), (QStringList{"a", "x", "b", "c"}));

  shown.handler.Undo();
  EXPECT_EQ(shown.root->Names(), (QStringList{"a", "b", "c"}));
  const cUndoEvent* event = shown.handler.GetStep(0)->events.first();
  EXPECT_EQ(event->GetKind(), int(cUndoEvent::REMOVED));
  EXPECT_TRUE(event->OwnsObject());
  EXPECT_EQ(event->GetSecond(), shown.Child(1));

  shown.handler.Redo();
  EXPECT_EQ(shown.root->Names(), (QStringList{"a", "x", "b", "c"}));
  EXPECT_FALSE(x->HasFlags(OBJ_SELECTED));

  // Discarding the undone insertion deletes the object with its event.
  shown.handler.Undo();
  const int alive = g_Alive;
  shown.handler.DiscardRedoSteps();
  EXPECT_EQ(g_Alive, alive - 1);
  EXPECT_EQ(shown.handler.GetStepCount(), 0);
}

TEST_F(UndoTest, ExchangeEventsRunTwiceRestoreBothSides)
{
  tShownDrawing shown('B');
  tItem* a = shown.Child(0);
  a->SetValue(1);
  for (int kind : {int(cUndoEvent::MODIFIED), int(cUndoEvent::MODIFIED_COPY)})
  {
    auto* copy = static_cast<tItem*>(a->Duplicate());
    copy->SetValue(2);
    cUndoEvent event(kind, copy, a);
    event.Execute(shown.canvas);
    EXPECT_EQ(a->Value(), 2);
    EXPECT_EQ(copy->Value(), 1);
    event.Execute(shown.canvas);
    EXPECT_EQ(a->Value(), 1);
    EXPECT_EQ(copy->Value(), 2);
    EXPECT_EQ(event.GetKind(), kind);
  }
  // The handler's own copy carries no transient marks.
  a->SetFlags(0xF3);
  shown.handler.BeginRecording(QStringLiteral("Change"));
  shown.handler.RecordModify(a);
  shown.handler.EndRecording();
  EXPECT_EQ(shown.handler.GetStep(0)->events.first()->GetObject()->GetFlags() & 0xF0, 0u);
}

TEST_F(UndoTest, MovedLastObjectGoesBackToTheEndOfItsOwner)
{
  tShownDrawing shown('B');
  auto* other = new tBox(QStringLiteral("other"));
  other->SetParent(&shown.drawing);
  std::unique_ptr<tBox> owner(other);
  auto* y = new tItem(QStringLiteral("y"));
  y->SetParent(other);
  other->Children().Insert(y);

  // c is last in root; it moves into "other" (before nothing, so at the end).
  tItem* c = shown.Child(2);
  shown.drawing.StartUndoStep(QStringLiteral("Move"));
  shown.drawing.MoveObject(c, other, true);
  shown.drawing.EndUndoStep(0);
  EXPECT_EQ(other->Names(), (QStringList{"y", "c"}));
  EXPECT_EQ(shown.handler.GetStep(0)->events.first()->GetKind(), int(cUndoEvent::MOVED_LAST));

  shown.handler.Undo();
  EXPECT_EQ(shown.root->Names(), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(c->GetParent(), shown.root.get());
  EXPECT_EQ(other->Names(), (QStringList{"y"}));
  EXPECT_EQ(shown.handler.GetStep(0)->events.first()->GetKind(), int(cUndoEvent::MOVED_LAST));
  shown.handler.Redo();
  EXPECT_EQ(other->Names(), (QStringList{"y", "c"}));
  EXPECT_EQ(c->GetParent(), other);

  // Moving a that had a follower: undo puts it back before its follower.
  tItem* a = shown.Child(0);
  shown.drawing.StartUndoStep(QStringLiteral("Move"));
  shown.drawing.MoveObject(a, other, true);
  shown.drawing.EndUndoStep(0);
  EXPECT_EQ(shown.handler.GetStep(1)->events.first()->GetKind(), int(cUndoEvent::MOVED));
  shown.handler.Undo();
  EXPECT_EQ(shown.root->Names(), (QStringList{"a", "b"}));
  // a was last in "other": the redo record names the owner.
  EXPECT_EQ(shown.handler.GetStep(1)->events.first()->GetKind(), int(cUndoEvent::MOVED_LAST));
  shown.handler.Redo();
  EXPECT_EQ(other->Names(), (QStringList{"y", "c", "a"}));
}

TEST_F(UndoTest, ReorderEventPutsTheObjectBackBeforeItsNextObject)
{
  tShownDrawing shown('B');
  tItem* a = shown.Child(0);
  shown.handler.BeginRecording(QStringLiteral("Reorder"));
  shown.handler.RecordReorder(a);
  shown.root->Take(a);
  shown.root->AddChild(a, nullptr);
  shown.handler.EndRecording();
  EXPECT_EQ(shown.root->Names(), (QStringList{"b", "c", "a"}));
  shown.handler.Undo();
  EXPECT_EQ(shown.root->Names(), (QStringList{"a", "b", "c"}));
  shown.handler.Redo();
  EXPECT_EQ(shown.root->Names(), (QStringList{"b", "c", "a"}));
  // An object whose parent keeps no list for it records nothing.
  tItem loose(QStringLiteral("loose"));
  shown.handler.BeginRecording(QStringLiteral("None"));
  shown.handler.RecordReorder(&loose);
  EXPECT_TRUE(shown.handler.GetOpenStep()->events.isEmpty());
  shown.handler.EndRecording();
}

TEST_F(UndoTest, DrawingNotificationIsSentOnlyWhenUndone)
{
  // A drawing inside a parent that counts the change notifications.
  struct tProjectSpy : tItem
  {
    tProjectSpy() : tItem(QStringLiteral("project")) {}
    bool Notify(tNotification& notification) override
    {
      if (notification.kind == tNotification::DRAWING_CHANGED)
        ++count;
      return true;
    }
    int count = 0;
  } project;
  tShownDrawing shown('S');
  shown.drawing.SetParent(&project);
  ChangeStep(shown, shown.Child(0), 1);

  shown.handler.BeginRecording(QStringLiteral("Consistency"));
  shown.handler.RecordDrawingNotification(&shown.drawing);
  shown.handler.EndRecording();
  ASSERT_EQ(shown.handler.GetStepCount(), 2);
  shown.handler.Undo();
  EXPECT_EQ(project.count, 1);
  shown.handler.Redo();
  EXPECT_EQ(project.count, 1);
  shown.handler.Undo();
  EXPECT_EQ(project.count, 2);
  shown.drawing.SetParent(nullptr);

  // Without any step done there is nothing to attach it to.
  tShownDrawing fresh('S');
  fresh.handler.BeginRecording(QStringLiteral("Consistency"));
  fresh.handler.RecordDrawingNotification(&fresh.drawing);
  fresh.handler.EndRecording();
  EXPECT_EQ(fresh.handler.GetStepCount(), 0);
}

TEST_F(UndoTest, SheetAndVariantEventsExchangeTheirObjects)
{
  tShownDrawing shown('S');
  tItem* a = shown.Child(0);
  tItem* b = shown.Child(1);
  // Objects that are not sheets: only the exchange happens.
  cUndoEvent sheetChange(cUndoEvent::SHEET_CHANGE, a, b);
  sheetChange.Execute(shown.canvas);
  EXPECT_EQ(sheetChange.GetObject(), b);
  EXPECT_EQ(sheetChange.GetSecond(), a);
  cUndoEvent showSheet(cUndoEvent::SHOW_SHEET, a, nullptr);
  showSheet.Execute(shown.canvas);
  EXPECT_TRUE(shown.owner.reorganisations.isEmpty());
  EXPECT_TRUE(shown.owner.shownSheets.isEmpty());
  // Neither sheet: the window hears the reset code.
  cUndoEvent reset(cUndoEvent::SHEET_CHANGE, nullptr, nullptr);
  reset.Execute(shown.canvas);
  ASSERT_EQ(shown.owner.reorganisations.size(), 1);
  EXPECT_EQ(shown.owner.reorganisations[0].code, 4);
}
}  // namespace
