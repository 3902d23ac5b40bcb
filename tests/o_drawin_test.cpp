// The drawing document: new drawings, copies and exchange, the owned lock
// file and temporary objects, observers, views, deferred actions and text
// settings.
#include "documentview.h"
#include "o_drawin.h"
#include "o_multip.h"

#include "drawobservers.h"
#include "lockfile.h"
#include "o_board.h"
#include "o_grid.h"
#include "o_layer.h"
#include "settings.h"
#include "support/restoresettings.h"
#include "support/standinowner.h"
#include "talvorc.h"
#include "testenv.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// An object that counts how many of its kind are alive.
class cCountedObject : public oAny
{
public:
  cCountedObject() { ++alive; }
  cCountedObject(const cCountedObject& other) : oAny(other) { ++alive; }
  ~cCountedObject() override { --alive; }
  oAny* Duplicate() const override { return new cCountedObject(*this); }
  void Exchange(oAny&) override {}
  QString GetClassName() const override { return QStringLiteral("Counted"); }
  void WriteXml(cXmlWriter&) const override {}

  static int alive;
};
int cCountedObject::alive = 0;

// A parent that records the notifications passed up to it.
class cRecordingParent : public cCountedObject
{
public:
  bool Notify(tNotification& notification) override
  {
    kinds.append(notification.kind);
    carried.append(notification.objects[0]);
    return true;
  }
  QList<int> kinds;
  QList<oAny*> carried;
};

class cNamedView : public ::DocumentView
{
public:
  explicit cNamedView(const char* name) : m_name(name) {}
  std::string GetViewName() const override { return m_name; }

private:
  std::string m_name;
};

class cCountingObserver : public cObserver
{
public:
  cCountingObserver() : cObserver(4) {}
  void UserActionDone(const cEvent*) override { ++events; }
  int events = 0;
};

}  // namespace

// New drawings of each kind: grid and layers.
TEST(Drawing, NewDrawingOfEachKind)
{
  struct tCase
  {
    int kind;
    int layerCount;
    bool hasBoardLayers;
    bool hasSchematicLayers;
    const oGrid* grid;
  };
  const tCase cases[] = {
      {oDrawing::KIND_BOARD, 51, true, false, &DefaultBoardGrid()},
      {oDrawing::KIND_SCHEMATIC, 11, false, true, &DefaultSchematicGrid()},
      {oDrawing::KIND_LIBRARY, 62, true, true, &DefaultSchematicGrid()},
      {3, 0, false, false, nullptr},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.kind);
    oDrawing drawing;
    drawing.InitNewDrawing(QStringLiteral("untitled"), c.kind);
    EXPECT_EQ(drawing.GetName(), "untitled");
    EXPECT_TRUE(drawing.GetFileName().isEmpty());
    EXPECT_EQ(drawing.Layers().Count(), c.layerCount);
    EXPECT_EQ(drawing.FindLayer(1) != nullptr, c.hasBoardLayers);
    EXPECT_EQ(drawing.FindLayer(91) != nullptr, c.hasSchematicLayers);
    if (c.grid)
    {
      EXPECT_TRUE(drawing.Grid().HasSameValues(*c.grid));
      EXPECT_EQ(drawing.Grid().GetParent(), &drawing);
      EXPECT_EQ(drawing.EditParameters().GetDrawingKind(), c.kind);
    }
    // A new board is edited at once; the other kinds leave the edited object
    // unset.
    if (c.kind == oDrawing::KIND_BOARD)
    {
      ASSERT_NE(drawing.GetBoard(), nullptr);
      EXPECT_EQ(drawing.GetEditedObject(), static_cast<oAny*>(drawing.GetBoard()));
    }
    else
      EXPECT_EQ(drawing.GetEditedObject(), nullptr);
    EXPECT_TRUE(drawing.IsUntitled());
  }
}

// A copy shares the object lists, the observers and the rules; deleting it
// leaves the source intact. Its own grid, selection and owned objects are its
// own.
TEST(Drawing, CopySharesListsAndLeavesSourceIntact)
{
  oDrawing source;
  source.InitNewDrawing("board", oDrawing::KIND_BOARD);
  source.SetFileName("/tmp/x.brd");
  source.SetTemporaryObject(new cCountedObject);
  ASSERT_EQ(cCountedObject::alive, 1);
  oLayer* top = source.FindLayer(1);

  {
    std::unique_ptr<oAny> duplicate(source.Duplicate());
    oDrawing* copy = duplicate->AsDrawing();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Layers().SharesBlockWith(source.Layers()));
    EXPECT_EQ(copy->FindLayer(1), top);  // the layer map is rebuilt for the copy
    EXPECT_EQ(copy->GetObserverManager(), source.GetObserverManager());
    EXPECT_EQ(copy->GetFileName(), "/tmp/x.brd");
    EXPECT_EQ(copy->GetTemporaryObject(), nullptr);
    EXPECT_FALSE(copy->HasLockFile());
    EXPECT_NE(&copy->Grid(), &source.Grid());
    EXPECT_TRUE(copy->Grid().HasSameValues(source.Grid()));
    EXPECT_EQ(copy->EditParameters().GetDrawingKind(), oDrawing::KIND_BOARD);
  }
  EXPECT_EQ(cCountedObject::alive, 1);
  EXPECT_EQ(source.FindLayer(1), top);
  EXPECT_EQ(top->GetName(), "Top");
  EXPECT_EQ(source.Layers().Count(), 51);
}

// The lock file is owned by its drawing: neither a copy nor an exchange
// deletes it twice or drops the lock of the document.
TEST(Drawing, LockFileIsOwnedAndNeverShared)
{
  TalvoTest::tRestoreSettingsOnExit locking({QStringLiteral("Option.FileLocking")}, QStringLiteral("1"));
  const QString folder = TalvoTest::NewTempDir();
  const QString path = folder + "/design.brd";
  TalvoTest::WriteFile(path, "x");
  const QString lockPath = folder + "/.design.brd.lck";
  EXPECT_EQ(cLockFile::LockPathFor(path), lockPath);

  auto drawing = std::make_unique<oDrawing>();
  drawing->SetFileName(path);
  cLockFile* lock = drawing->GetLockFile();
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(drawing->GetLockFile(), lock);  // made once
  ASSERT_TRUE(lock->Lock());
  EXPECT_TRUE(QFileInfo::exists(lockPath));

  std::unique_ptr<oAny> copy(drawing->Duplicate());
  copy.reset();
  EXPECT_TRUE(QFileInfo::exists(lockPath));

  // An exchange with a saved copy (the undo of a settings change) keeps the
  // lock with the document.
  oDrawing saved(*drawing);
  saved.StoreVerticalText(1);
  drawing->Exchange(saved);
  EXPECT_EQ(drawing->GetVerticalText(), 1);
  EXPECT_EQ(saved.GetVerticalText(), 0);
  EXPECT_EQ(drawing->GetLockFile(), lock);
  EXPECT_FALSE(saved.HasLockFile());
  EXPECT_TRUE(QFileInfo::exists(lockPath));

  drawing->ReleaseLockFile();
  EXPECT_FALSE(drawing->HasLockFile());
  EXPECT_FALSE(QFileInfo::exists(lockPath));

  drawing->GetLockFile()->Lock();
  drawing.reset();  // the drawing's end releases its lock
  EXPECT_FALSE(QFileInfo::exists(lockPath));
}

TEST(Drawing, ExchangeMovesTheOwnedTransients)
{
  oDrawing a;
  oDrawing b;
  a.SetName("a");
  b.SetName("b");
  a.AddLayer(1, 15, 1, 4, "Top");
  a.SetTemporaryObject(new cCountedObject);
  b.SetTemporaryObject(new cCountedObject);
  ASSERT_EQ(cCountedObject::alive, 2);

  a.Exchange(b);
  EXPECT_EQ(cCountedObject::alive, 1);  // a's own was deleted, b's moved to a
  EXPECT_EQ(a.GetName(), "b");
  EXPECT_EQ(b.GetName(), "a");
  EXPECT_EQ(a.FindLayer(1), nullptr);
  ASSERT_NE(b.FindLayer(1), nullptr);
  EXPECT_EQ(b.FindLayer(1)->GetName(), "Top");

  a.Exchange(b);
  EXPECT_EQ(cCountedObject::alive, 0);
  EXPECT_EQ(a.GetName(), "a");
  EXPECT_NE(a.FindLayer(1), nullptr);

  a.Exchange(*a.FindLayer(1));  // another kind: nothing
  EXPECT_EQ(a.GetName(), "a");
}

TEST(Drawing, PendingMoveKeepsTheTemporaryGroup)
{
  oDrawing drawing;
  drawing.SetTemporaryObject(new cCountedObject);
  drawing.SetEditedObject(nullptr);  // no announcement: the temporary object goes
  EXPECT_EQ(cCountedObject::alive, 0);

  drawing.SetTemporaryObject(new cCountedObject);
  drawing.AnnouncePendingMove(100, -200);
  EXPECT_TRUE(drawing.IsPendingMoveAnnounced());
  drawing.SetEditedObject(nullptr);  // the temporary group becomes the pending move group
  EXPECT_EQ(cCountedObject::alive, 1);
  EXPECT_FALSE(drawing.IsPendingMoveAnnounced());
  int32_t x = 0, y = 0;
  drawing.GetPendingMove(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, -200);

  drawing.AnnouncePendingMove(5, 5);  // a pending group exists: no new announcement
  EXPECT_FALSE(drawing.IsPendingMoveAnnounced());
  drawing.ClearPendingMove();
  EXPECT_EQ(cCountedObject::alive, 0);
}

TEST(Drawing, ObserversAndChangeFlags)
{
  oDrawing drawing;
  cCountingObserver observer;
  drawing.AddObserver(&observer);
  EXPECT_TRUE(drawing.GetObserverManager()->IsRegistered(&observer));

  drawing.NotifyUserActionDone(nullptr);  // manager not enabled yet
  EXPECT_EQ(observer.events, 0);
  drawing.GetObserverManager()->SetEnabled(true);
  drawing.NotifyUserActionDone(nullptr);
  EXPECT_EQ(observer.events, 1);

  {
    oDrawing copy(drawing);
    copy.NotifyUserActionDone(nullptr);  // copies share the manager
    EXPECT_EQ(observer.events, 2);
  }
  drawing.RemoveObserver(&observer);
  drawing.NotifyUserActionDone(nullptr);
  EXPECT_EQ(observer.events, 2);

  EXPECT_FALSE(drawing.IsChangedSinceSave());
  drawing.AddLayer(1, 15, 1, 4, "Top");
  EXPECT_TRUE(drawing.IsChangedSinceSave());
  EXPECT_TRUE(drawing.IsChangedSinceBackup());
}

TEST(Drawing, DeclinedCloseIsTakenOnce)
{
  struct tCase
  {
    uint32_t declined;
    uint32_t attempt;
    bool expected;
  };
  const tCase cases[] = {{3, 3, true}, {3, 5, false}, {4, 4, false}, {0, 0, false}};
  for (const tCase& c : cases)
  {
    oDrawing drawing;
    drawing.SetDeclinedClose(c.declined);
    EXPECT_EQ(drawing.TakeDeclinedClose(c.attempt), c.expected) << c.declined << " " << c.attempt;
    EXPECT_EQ(drawing.GetDeclinedClose(), 0u);
  }
}

TEST(Drawing, DocumentViews)
{
  oDrawing drawing;
  cNamedView inspector("Inspector"), manager("Manager");
  EXPECT_EQ(drawing.GetView(0), nullptr);
  drawing.AddView(&inspector);
  drawing.AddView(&manager);
  drawing.AddView(&inspector);
  EXPECT_EQ(drawing.GetViewCount(), 3);
  EXPECT_EQ(drawing.GetView(-1), nullptr);
  EXPECT_EQ(drawing.GetView(3), nullptr);
  EXPECT_EQ(drawing.FindView("Manager"), &manager);
  EXPECT_EQ(drawing.FindView("manager"), nullptr);

  drawing.RemoveView(&inspector);  // only the first entry
  EXPECT_EQ(drawing.GetViewCount(), 2);
  EXPECT_EQ(drawing.GetView(0), &manager);
  EXPECT_EQ(drawing.GetView(1), &inspector);

  oDrawing copy(drawing);
  EXPECT_EQ(copy.GetViewCount(), 0);
  EXPECT_EQ(drawing.GetDocumentText1(), "NOT IMPLEMENTED YET");
}

// The drawing tells its owner window what the window must know and takes
// the window's device, view and undo handler; a drawing without owner tells
// nobody and records into the fallback handler.
TEST(Drawing, OwnerWindow)
{
  char deviceStorage = 0;
  auto* device = reinterpret_cast<AnyPlotDevice*>(&deviceStorage);  // only passed through
  cNamedView view("Canvas");
  TalvoTest::cStandInOwner window;
  cUndoHandler handler(&window);
  window.handler = &handler;
  window.device = device;
  window.view = &view;

  oDrawing drawing;
  drawing.InitNewDrawing(QStringLiteral("b"), oDrawing::KIND_BOARD);
  EXPECT_EQ(drawing.GetUndoHandler(), cUndoHandler::Fallback());
  drawing.SetOwnerDocument(&window);
  EXPECT_EQ(drawing.GetOwner(), &window);
  EXPECT_EQ(drawing.GetDevice(), device);
  EXPECT_EQ(drawing.FindView("Canvas"), &view);
  EXPECT_EQ(window.currentBoardWindow, 1) << "a board drawing makes its window the current board window";
  EXPECT_EQ(drawing.GetUndoHandler(), &handler);
  EXPECT_EQ(drawing.GetBoard()->GetUndoHandler(), &handler) << "objects reach the window's handler";

  // Each edited object tells the window whether the drawing is board-like
  // (a board drawing always is).
  drawing.SetEditedObject(nullptr);
  drawing.SetEditedObject(drawing.GetBoard());
  EXPECT_EQ(window.boardLike, (QVector<bool>{true, true}));

  // Repainting the drawing invalidates the whole range of the window.
  drawing.RefreshArea(tTransform::Identity());
  ASSERT_EQ(window.invalidated.size(), 1);
  EXPECT_EQ(window.invalidated[0].x1, -640000000);
  EXPECT_EQ(window.invalidated[0].y2, 640000000);

  // Leaving the window takes the window's view out of the document.
  drawing.SetOwnerDocument(nullptr);
  EXPECT_EQ(drawing.FindView("Canvas"), nullptr);
  EXPECT_EQ(drawing.GetDevice(), nullptr);
  EXPECT_EQ(drawing.GetUndoHandler(), cUndoHandler::Fallback());
  window.invalidated.clear();
  drawing.RefreshArea(tTransform::Identity());
  EXPECT_TRUE(window.invalidated.isEmpty());
}

TEST(Drawing, DeferredActionsRunInOrderAndStay)
{
  oDrawing drawing;
  QStringList log;
  drawing.AddDeferredAction([&] { log << "first"; });
  drawing.AddDeferredAction([&] {
    log << "second";
    if (log.size() < 3)
      drawing.AddDeferredAction([&] { log << "added while running"; });
  });
  drawing.RunDeferredActions();
  EXPECT_EQ(log, (QStringList{"first", "second", "added while running"}));
  EXPECT_EQ(drawing.DeferredActionCount(), 3);
}

// The text settings of new drawings come from the settings; a library never
// starts with the vector font forced.
TEST(Drawing, TextSettings)
{
  cTalvoRc& settings = cTalvoRc::Instance();
  TalvoTest::tRestoreSettingsOnExit keep(
      {QStringLiteral("Interface.VerticalText"), QStringLiteral("Interface.VectorFont")});
  settings.Remove("Interface.VerticalText");
  settings.SetInt("Interface.VectorFont", 1);
  struct tCase
  {
    int kind;
    bool vectorFont;
  };
  for (const tCase& c : {tCase{oDrawing::KIND_BOARD, true}, tCase{oDrawing::KIND_SCHEMATIC, true},
                         tCase{oDrawing::KIND_LIBRARY, false}})
  {
    oDrawing drawing;
    drawing.InitNewDrawing("d", c.kind);
    EXPECT_EQ(drawing.GetAlwaysVectorFont(), c.vectorFont) << c.kind;
    EXPECT_EQ(drawing.GetVerticalText(), 0);
  }
  EXPECT_EQ(settings.GetString("Interface.VerticalText"), "0");  // the default was stored

  oDrawing drawing;
  drawing.SetVerticalText(1);
  EXPECT_EQ(drawing.GetVerticalText(), 1);
  drawing.SetAlwaysVectorFont(true);
  drawing.SetKeepOldVectorFont(true);
  EXPECT_TRUE(drawing.GetAlwaysVectorFont());
  EXPECT_TRUE(drawing.GetKeepOldVectorFont());
}

TEST(Drawing, SmallAnswers)
{
  oDrawing drawing;
  EXPECT_EQ(drawing.GetClassName(), "Drawing");
  EXPECT_FALSE(drawing.Empty());
  EXPECT_EQ(drawing.GetDrawing(), &drawing);
  EXPECT_EQ(drawing.GetContent(), nullptr);
  EXPECT_EQ(drawing.GetBoard(), nullptr);
  EXPECT_FALSE(drawing.IsBoardLike());
  EXPECT_EQ(drawing.FindQueryFilter(QString()), nullptr);
  EXPECT_TRUE(drawing.GetQueryFilterNames().isEmpty());
  EXPECT_FALSE(drawing.RemoveQueryFilter(nullptr));
  EXPECT_TRUE(drawing.SetCurrentVariant(QString(), false, true, true));
  EXPECT_EQ(drawing.GetChildLists().size(), 3);

  oLayer layer(nullptr);
  EXPECT_EQ(drawing.FindList(&layer), &drawing.Layers());
  EXPECT_EQ(drawing.FindList(&drawing), nullptr);
}

// Change notifications go up to the parent; only the end of the document
// itself is announced, not the end of one of its snapshots.
TEST(Drawing, NotificationsToTheParent)
{
  cRecordingParent project;
  auto drawing = std::make_unique<oDrawing>(&project);
  oDrawing* address = drawing.get();
  drawing->SendChangeNotification(true);
  drawing->SendChangeNotification(false);
  EXPECT_EQ(project.kinds, (QList<int>{1, 1}));
  EXPECT_EQ(project.carried, (QList<oAny*>{address, nullptr}));

  delete drawing->Duplicate();
  {
    oDrawing other(&project);
    other.SetName("other");
    drawing->Exchange(other);  // the temporary copy of the exchange goes silently
    project.kinds.clear();
    project.carried.clear();
  }
  EXPECT_EQ(project.kinds, QList<int>{3});  // the other document's end
  project.kinds.clear();
  project.carried.clear();
  drawing.reset();
  EXPECT_EQ(project.kinds, QList<int>{3});
  EXPECT_EQ(project.carried, QList<oAny*>{address});
}

// A content object with a child list.
class cStructuredContent : public oStructured
{
public:
  oAny* Duplicate() const override { return new cStructuredContent(*this); }
  void Exchange(oAny&) override {}
  void WriteXml(cXmlWriter&) const override {}
};

// Replacing the content drops what pointed into the old content: an edited
// object below it (a schematic edits one of its sheets) and the groups.
TEST(Drawing, ReplacedContentTakesTheEditedObjectAndGroupsAlong)
{
  {
    oDrawing drawing;
    auto* content = new cStructuredContent;
    auto* sheet = new cCountedObject;
    content->AddChild(sheet);
    sheet->SetParent(content);
    drawing.SetContent(content);
    drawing.SetEditedObject(sheet);
    drawing.SetTemporaryObject(new cCountedObject);
    drawing.AnnouncePendingMove(1, 1);
    ASSERT_EQ(drawing.GetEditedObject(), sheet);

    drawing.SetContent(new cCountedObject);
    EXPECT_EQ(drawing.GetEditedObject(), nullptr);
    EXPECT_FALSE(drawing.IsPendingMoveAnnounced());
    EXPECT_EQ(cCountedObject::alive, 1);  // only the new content is left
  }
  EXPECT_EQ(cCountedObject::alive, 0);
}
