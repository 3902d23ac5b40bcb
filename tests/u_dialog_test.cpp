// The dialog base: standard buttons, item validation on Ok and restoring on
// Cancel, the size kept under the dialog name, placement, and cancelling a
// script's command; the splitter, tree and tree search that keep their layout.
#include "messagerecorder.h"
#include "messages.h"
#include "restoresettings.h"
#include "scriptchain.h"
#include "talvorc.h"
#include "u_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace
{
// A field bound to an int variable: accepts decimal integers and reports
// anything else through the message functions.
class tIntField : public QLineEdit, public cDialogItem
{
 public:
  tIntField(QWidget* parent, int* variable) : QLineEdit(parent), m_variable(variable), m_initial(*variable)
  {
    setText(QString::number(*variable));
  }

  void MakeAcceptable(bool* IsAcceptable, bool ReportError) override
  {
    if (IsAcceptable && !*IsAcceptable)
      return;
    bool ok = false;
    const int value = text().toInt(&ok);
    if (ok)
    {
      *m_variable = value;
      ++stores;
      return;
    }
    if (IsAcceptable)
      *IsAcceptable = false;
    if (ReportError)
      ShowError(QStringLiteral("Invalid number: '%1'").arg(text()));
  }
  void RestoreValue() override
  {
    setText(QString::number(m_initial));
    *m_variable = m_initial;
    ++stores;
  }
  void ReloadValue() override
  {
    QSignalBlocker block(this);
    setText(QString::number(*m_variable));
  }

  int stores = 0;

 private:
  int* m_variable;
  int m_initial;
};

// A script being read, for the lifetime of the object.
class tRunningScriptScope
{
 public:
  tRunningScriptScope() : m_previous(GetRunningScriptChain())
  {
    m_entry.file = std::tmpfile();
    m_entry.fileName = QStringLiteral("test.scr");
    SetRunningScriptChain(&m_entry);
  }
  ~tRunningScriptScope()
  {
    SetRunningScriptChain(m_previous);
    if (m_entry.file)
      std::fclose(m_entry.file);
  }

 private:
  tRunningScript m_entry;
  tRunningScript* m_previous;
};

// Ends the dialog with the result as soon as it runs.
void EndWhenRunning(cDialog& dialog, int result)
{
  QTimer::singleShot(0, &dialog, [&dialog, result] { dialog.done(result); });
}

QSize DesktopSize() { return QGuiApplication::primaryScreen()->virtualGeometry().size(); }
}  // namespace

// ---------------------------------------------------------------- buttons

TEST(Dialog, StandardButtonsFollowTheFlags)
{
  struct tCase
  {
    int flags;
    bool ok;
    bool cancel;
    bool modal;
  } const cases[] = {
      {0, true, true, true},  {4, false, true, true},   {2, true, false, true},
      {6, false, false, true}, {8, false, false, true}, {1, false, false, false},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.flags);
    cDialog dialog(nullptr, QStringLiteral("T"), 0, c.flags);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("T"));
    EXPECT_EQ(dialog.isModal(), c.modal);
    EXPECT_EQ(dialog.OkButton() != nullptr, c.ok);
    EXPECT_EQ(dialog.CancelButton() != nullptr, c.cancel);
    EXPECT_EQ(dialog.ButtonBox() != nullptr, c.ok || c.cancel);
    if (c.ok)
    {
      EXPECT_TRUE(dialog.OkButton()->isDefault());
    }
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(dialog.objectName().isEmpty());
    // The content layout comes first; with buttons a 10-pixel spacing and the
    // button box follow it.
    QVBoxLayout* main = dialog.MainLayout();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->itemAt(0)->layout(), dialog.ContentLayout());
    EXPECT_EQ(main->count(), dialog.ButtonBox() ? 3 : 1);
  }
}

TEST(Dialog, TheFirstAddedButtonBringsTheButtonBoxAfterASpacing)
{
  cDialog dialog(nullptr, QStringLiteral("T"), 0, 8);
  ASSERT_EQ(dialog.ButtonBox(), nullptr);
  QPushButton* apply = dialog.AddButton(QStringLiteral("Apply"), QDialogButtonBox::ApplyRole);
  QPushButton* close = dialog.AddStandardButton(QDialogButtonBox::Close);
  ASSERT_NE(dialog.ButtonBox(), nullptr);
  EXPECT_EQ(apply->text(), QStringLiteral("Apply"));
  EXPECT_EQ(dialog.ButtonBox()->buttons().size(), 2);
  EXPECT_EQ(dialog.ButtonBox()->standardButton(close), QDialogButtonBox::Close);
  QVBoxLayout* main = dialog.MainLayout();
  ASSERT_EQ(main->count(), 3);
  QSpacerItem* spacing = main->itemAt(1)->spacerItem();
  ASSERT_NE(spacing, nullptr);
  EXPECT_EQ(spacing->sizeHint().height(), 10);
  EXPECT_EQ(main->itemAt(2)->widget(), dialog.ButtonBox());
}

TEST(Dialog, SetOkTextWithANullTextPutsTheStandardTextBack)
{
  cDialog dialog(nullptr, QStringLiteral("T"));
  const QString standard = dialog.OkButton()->text();
  dialog.SetOkText(QStringLiteral("Apply"));
  EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("Apply"));
  dialog.SetOkText(QString());
  EXPECT_EQ(dialog.OkButton()->text(), standard);
  cDialog without(nullptr, QStringLiteral("T"), 0, 4);
  without.SetOkText(QStringLiteral("Apply"));  // no Ok button: nothing happens
}

// ---------------------------------------------------------------- items

TEST(Dialog, OkWithABadFieldStaysOpenReportsOnceAndCancelRestoresAll)
{
  TalvoTest::tMessageRecorder messages;
  int a = 1;
  int b = 2;
  int c = 3;
  cDialog dialog(nullptr, QStringLiteral("T"));
  auto* fa = new tIntField(&dialog, &a);
  auto* fb = new tIntField(&dialog, &b);
  auto* fc = new tIntField(&dialog, &c);
  for (QWidget* w : {static_cast<QWidget*>(fa), static_cast<QWidget*>(fb), static_cast<QWidget*>(fc)})
    dialog.ContentLayout()->addWidget(w);
  dialog.show();

  // A field accepted on its own changes the variable before the dialog ends.
  fa->setText(QStringLiteral("10"));
  fa->MakeAcceptable(nullptr, true);
  EXPECT_EQ(a, 10);

  fb->setText(QStringLiteral("x"));
  fc->setText(QStringLiteral("30"));
  dialog.OkButton()->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(messages.texts, QStringList({QStringLiteral("Invalid number: 'x'")}));
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);  // after the refusing field nothing more is stored

  dialog.CancelButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(fa->text(), QStringLiteral("1"));
}

TEST(Dialog, OkStoresEveryGoodFieldAndCloses)
{
  TalvoTest::tMessageRecorder messages;
  int a = 1;
  int b = 2;
  cDialog dialog(nullptr, QStringLiteral("T"));
  auto* fa = new tIntField(&dialog, &a);
  auto* box = new QGroupBox(&dialog);
  auto* fb = new tIntField(box, &b);
  fa->setText(QStringLiteral("5"));
  fb->setText(QStringLiteral("6"));
  EndWhenRunning(dialog, QDialog::Accepted);
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(Dialog, AFieldInsideAContainerIsCheckedWithTheContainersOwnFlag)
{
  TalvoTest::tMessageRecorder messages;
  int a = 1;
  int b = 2;
  cDialog dialog(nullptr, QStringLiteral("T"));
  auto* fa = new tIntField(&dialog, &a);
  auto* box = new QGroupBox(&dialog);
  auto* fb = new tIntField(box, &b);
  fa->setText(QStringLiteral("x"));
  fb->setText(QStringLiteral("y"));
  EXPECT_FALSE(dialog.CheckItems(true));
  EXPECT_EQ(messages.texts.size(), 2);
  // Without reporting nothing is shown.
  messages.Clear();
  EXPECT_FALSE(dialog.ValidateItems(false));
  EXPECT_TRUE(messages.texts.isEmpty());
  fa->setText(QStringLiteral("7"));
  fb->setText(QStringLiteral("8"));
  EXPECT_TRUE(dialog.CheckItems(true));
}

TEST(Dialog, ReloadItemsShowsTheVariablesWithoutSignals)
{
  int a = 1;
  cDialog dialog(nullptr, QStringLiteral("T"));
  auto* box = new QGroupBox(&dialog);
  auto* fa = new tIntField(box, &a);
  int edits = 0;
  QObject::connect(fa, &QLineEdit::textChanged, [&edits] { ++edits; });
  a = 42;
  dialog.ReloadItems();
  EXPECT_EQ(fa->text(), QStringLiteral("42"));
  EXPECT_EQ(edits, 0);
  EXPECT_EQ(fa->stores, 0);
}

TEST(Dialog, ItemCallbacksAreKeptAndCalled)
{
  class tItem : public cDialogItem
  {
   public:
    void Accept() const { CallAcceptCallback(); }
    void Change() const { CallChangeCallback(); }
  } item;
  item.Accept();  // nothing set: nothing happens
  int accepted = 0;
  int changed = 0;
  item.SetAcceptCallback([&accepted] { ++accepted; });
  item.SetChangeCallback([&changed] { ++changed; });
  item.Accept();
  item.Change();
  item.Change();
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(changed, 2);
  EXPECT_FALSE(item.IsReadOnly());
}

// ---------------------------------------------------------------- running

TEST(Dialog, CancellingADialogOfARunningScriptCancelsTheWindowsCommand)
{
  struct tCase
  {
    const char* name;
    bool script;
    int result;
    bool accepted;
    int cancels;
  } const cases[] = {
      {"script, cancelled", true, QDialog::Rejected, false, 1},
      {"script, accepted", true, QDialog::Accepted, true, 0},
      {"script, other result", true, 2, false, 0},
      {"no script, cancelled", false, QDialog::Rejected, false, 0},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    TalvoTest::tWindowRecorder window;
    std::unique_ptr<tRunningScriptScope> script;
    if (c.script)
      script.reset(new tRunningScriptScope);
    cDialog dialog(nullptr, QStringLiteral("T"));
    EndWhenRunning(dialog, c.result);
    EXPECT_EQ(dialog.Execute(), c.accepted);
    EXPECT_EQ(window.cancels, c.cancels);
  }
}

TEST(Dialog, ExecuteAtAPositionMovesTheFrameThere)
{
  cDialog dialog(nullptr, QStringLiteral("T"));
  EndWhenRunning(dialog, QDialog::Accepted);
  EXPECT_TRUE(dialog.Execute(QPoint(40, 50)));
  EXPECT_EQ(dialog.pos(), QPoint(40, 50));
}

TEST(Dialog, TheFocusedLineEditOpensWithItsTextSelected)
{
  cDialog dialog(nullptr, QStringLiteral("T"));
  auto* edit = new QLineEdit(QStringLiteral("abc"), &dialog);
  auto* other = new QLineEdit(QStringLiteral("xyz"), &dialog);
  dialog.ContentLayout()->addWidget(other);
  dialog.ContentLayout()->addWidget(edit);
  edit->setFocus();
  dialog.show();
  EXPECT_EQ(edit->selectedText(), QStringLiteral("abc"));
  EXPECT_TRUE(other->selectedText().isEmpty());
}

// ---------------------------------------------------------------- size memory

TEST(Dialog, ANamedDialogKeepsItsSizeUnderItsName)
{
  TalvoTest::tRestoreSettingsOnExit keep({QStringLiteral("Dialog.Foo.Size")}, QString());
  cTalvoRc& rc = cTalvoRc::Instance();
  {
    cDialog dialog(nullptr, QStringLiteral("T"));
    dialog.SetDialogName(QStringLiteral("Foo"), QSize(400, 200));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Dialog.Foo"));
    EXPECT_EQ(dialog.size(), QSize(400, 200));  // the default without a stored size
    EXPECT_TRUE(dialog.SizeSet());
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_Resized));
    EXPECT_FALSE(rc.Contains(QStringLiteral("Dialog.Foo.Size")));  // read without storing
    dialog.resize(500, 300);
  }
  EXPECT_EQ(rc.GetString(QStringLiteral("Dialog.Foo.Size")), QStringLiteral("500 300"));
  {
    cDialog dialog(nullptr, QStringLiteral("T"));
    dialog.SetDialogName(QStringLiteral("Foo"), QSize(400, 200));
    EXPECT_EQ(dialog.size(), QSize(500, 300));
  }
  const QSize desktop = DesktopSize();
  rc.SetString(QStringLiteral("Dialog.Foo.Size"),
               QStringLiteral("  %1   %2 ").arg(desktop.width() + 4000).arg(desktop.height() + 10));
  {
    cDialog dialog(nullptr, QStringLiteral("T"));
    dialog.SetDialogName(QStringLiteral("Foo"));
    EXPECT_EQ(dialog.size(), desktop);
  }
}

TEST(Dialog, ADialogWithoutANameStoresNoSize)
{
  auto keep = TalvoTest::tRestoreSettingsOnExit::WithPrefix(QStringLiteral("Dialog."));
  const QStringList before = cTalvoRc::Instance().GetKeys(QStringLiteral("Dialog."));
  {
    cDialog dialog(nullptr, QStringLiteral("T"));
    dialog.resize(321, 123);
    EXPECT_TRUE(dialog.SizeSet());
  }
  EXPECT_EQ(cTalvoRc::Instance().GetKeys(QStringLiteral("Dialog.")), before);
}

// ---------------------------------------------------------------- placement

class PlaceWindowTest : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    m_savedPoint = PlacementPoint();
    m_savedCursor = QCursor::pos();
    area = QGuiApplication::primaryScreen()->availableGeometry();
    widget.setFixedSize(200, 100);
    reference.setFixedSize(200, 100);
  }
  // Where a widget like the one placed is after moving it to the point.
  QPoint MovedTo(const QPoint& point)
  {
    reference.move(point);
    return reference.pos();
  }
  void TearDown() override
  {
    SetPlacementPoint(m_savedPoint);
    QCursor::setPos(m_savedCursor);
  }

  QRect area;
  QWidget widget;
  QWidget reference;

 private:
  QPoint m_savedPoint;
  QPoint m_savedCursor;
};

TEST_F(PlaceWindowTest, BesideARectangleNearTheRightEdgeTheWidgetGoesLeftCentredOnIt)
{
  const QRect r(area.right() - 50, area.top() + 200, 40, 40);
  PlaceWindow(&widget, false, r);
  EXPECT_EQ(widget.pos(), MovedTo(QPoint(r.left() - 200, r.top() + (40 - 100) / 2)));
}

TEST_F(PlaceWindowTest, APlacementAtTheTopEdgeNeverUsesRowZero)
{
  const QRect r(area.left() + 100, area.top(), 40, 40);
  PlaceWindow(&widget, false, r);
  EXPECT_EQ(widget.pos(), MovedTo(QPoint(r.right(), area.top() == 0 ? 1 : area.top())));
}

TEST_F(PlaceWindowTest, WithoutARectangleTheWidgetCentresOnTheMouseAndStaysThere)
{
  const QPoint cursor = area.center();
  QCursor::setPos(cursor);
  ASSERT_EQ(QCursor::pos(), cursor);
  SetPlacementPoint(QPoint(area.left() + 5, area.top() + 5));
  PlaceWindow(&widget, false);
  EXPECT_EQ(widget.pos(), MovedTo(cursor - QPoint(100, 50)));
  EXPECT_EQ(PlacementPoint(), cursor);

  // The cursor moved inside the rectangle the widget would get: the point
  // stays.
  QCursor::setPos(cursor + QPoint(30, 20));
  PlaceWindow(&widget, false);
  EXPECT_EQ(widget.pos(), MovedTo(cursor - QPoint(100, 50)));
  EXPECT_EQ(PlacementPoint(), cursor);
}

// ---------------------------------------------------------------- tree widget

TEST(TreeWidget, TheLayoutTextHoldsSortOrderAndSizes)
{
  cTreeWidget tree(nullptr);
  tree.setColumnCount(3);
  tree.header()->setStretchLastSection(false);
  tree.header()->resizeSection(0, 120);
  tree.header()->resizeSection(1, 80);
  tree.header()->resizeSection(2, 200);
  EXPECT_EQ(tree.LayoutText(), QStringLiteral("0 0:120 1:80 2:200"));
  tree.setSortingEnabled(true);
  tree.sortByColumn(2, Qt::DescendingOrder);
  tree.header()->moveSection(0, 2);
  EXPECT_EQ(tree.LayoutText(), QStringLiteral("-3 2:120 0:80 1:200"));
  tree.sortByColumn(0, Qt::AscendingOrder);
  EXPECT_TRUE(tree.LayoutText().startsWith(QStringLiteral("1 ")));
}

TEST(TreeWidget, ANamedTreeRestoresWhenPolishedAndSavesWhenDestroyed)
{
  TalvoTest::tRestoreSettingsOnExit keep({QStringLiteral("Test.Tree")},
                                         QStringLiteral("-3 2:120 0:80 1:200"));
  {
    cTreeWidget tree(nullptr, QStringLiteral("Test.Tree"));
    tree.setColumnCount(3);
    tree.setSortingEnabled(true);
    tree.ensurePolished();
    QHeaderView* h = tree.header();
    EXPECT_EQ(h->visualIndex(0), 2);
    EXPECT_EQ(h->visualIndex(1), 0);
    EXPECT_EQ(h->visualIndex(2), 1);
    EXPECT_EQ(h->sectionSize(1), 80);
    EXPECT_EQ(h->sectionSize(2), 200);
    EXPECT_EQ(h->sortIndicatorSection(), 2);
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
    h->resizeSection(1, 90);
  }
  EXPECT_TRUE(cTalvoRc::Instance()
                  .GetString(QStringLiteral("Test.Tree"))
                  .startsWith(QStringLiteral("-3 2:")));
  EXPECT_TRUE(cTalvoRc::Instance().GetString(QStringLiteral("Test.Tree")).contains(QStringLiteral(" 0:90 ")));
}

TEST(TreeWidget, BadStoredEntriesChangeNothing)
{
  cTreeWidget tree(nullptr);
  tree.setColumnCount(2);
  tree.ApplyLayoutText(QStringLiteral("0 7:50 x 1:60:9 0:10 0:10"));
  EXPECT_EQ(tree.header()->visualIndex(0), 0);
  EXPECT_EQ(tree.header()->visualIndex(1), 1);
}

TEST(TreeWidget, SpaceActivatesTheCurrentItem)
{
  cTreeWidget tree(nullptr);
  auto* item = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("a")));
  int activated = 0;
  QObject::connect(&tree, &QTreeWidget::itemActivated, [&](QTreeWidgetItem* i, int column) {
    EXPECT_EQ(i, item);
    EXPECT_EQ(column, 0);
    ++activated;
  });
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(&tree, &space);
  EXPECT_EQ(activated, 0);  // no current item yet
  tree.setCurrentItem(item);
  QApplication::sendEvent(&tree, &space);
  EXPECT_EQ(activated, 1);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&tree, &enter);
  EXPECT_FALSE(enter.isAccepted());
}

TEST(TreeWidgetSearch, TypingHidesTheTopLevelItemsThatDoNotMatch)
{
  QTreeWidget tree;
  tree.setColumnCount(2);
  auto* a = new QTreeWidgetItem(&tree, QStringList({QStringLiteral("x"), QStringLiteral("Resistor")}));
  auto* b = new QTreeWidgetItem(&tree, QStringList({QStringLiteral("y"), QStringLiteral("Capacitor")}));
  auto* child = new QTreeWidgetItem(b, QStringList({QStringLiteral("z"), QStringLiteral("Resistor")}));
  cTreeWidgetSearch search(&tree, 1, QStringLiteral("Search"));
  EXPECT_EQ(search.LineEdit()->placeholderText(), QStringLiteral("Search"));
  EXPECT_EQ(search.SearchTextEdited(QStringLiteral("RES")), 2);
  EXPECT_FALSE(a->isHidden());
  EXPECT_TRUE(b->isHidden());
  EXPECT_FALSE(child->isHidden());  // children are not examined
  search.SearchTextEdited(QString());
  EXPECT_FALSE(b->isHidden());
}

// ---------------------------------------------------------------- splitter

namespace
{
// A shown splitter with three panels.
std::unique_ptr<cSplitter> MakeSplitter(const QString& name)
{
  std::unique_ptr<cSplitter> splitter(new cSplitter(Qt::Horizontal, nullptr, name));
  splitter->setHandleWidth(1);
  for (int i = 0; i < 3; ++i)
    splitter->addWidget(new QLabel(QStringLiteral("p")));
  splitter->resize(602, 100);
  return splitter;
}
}  // namespace

TEST(Splitter, SizesWithoutStatesComeBackOnlyWithoutACurrentState)
{
  TalvoTest::tRestoreSettingsOnExit keep({QStringLiteral("Test.Split.Sizes")}, QStringLiteral("100 200 300"));
  {
    std::unique_ptr<cSplitter> splitter = MakeSplitter(QStringLiteral("Test.Split"));
    EXPECT_EQ(splitter->objectName(), QStringLiteral("Test.Split"));
    EXPECT_FALSE(splitter->childrenCollapsible());
    splitter->show();
    EXPECT_EQ(splitter->sizes(), QList<int>({100, 200, 300}));
    splitter->setSizes({150, 150, 300});
  }
  EXPECT_EQ(cTalvoRc::Instance().GetString(QStringLiteral("Test.Split.Sizes")), QStringLiteral("150 150 300"));
  {
    std::unique_ptr<cSplitter> splitter = MakeSplitter(QStringLiteral("Test.Split"));
    splitter->SaveState(1);
    splitter->show();
    EXPECT_NE(splitter->sizes(), QList<int>({150, 150, 300}));
    splitter->hide();
  }
}

TEST(Splitter, EveryStateKeepsItsOwnSizesAndAllZeroStatesAreSkipped)
{
  TalvoTest::tRestoreSettingsOnExit keep({QStringLiteral("Test.Split.Sizes")},
                                         QStringLiteral("#0 100 200 300 #1 300 200 100 #2 0 0 0"));
  {
    std::unique_ptr<cSplitter> splitter = MakeSplitter(QStringLiteral("Test.Split"));
    splitter->SaveState(1);
    splitter->show();
    EXPECT_EQ(splitter->sizes(), QList<int>({300, 200, 100}));
    splitter->SaveState(0);
    EXPECT_EQ(splitter->sizes(), QList<int>({100, 200, 300}));
    splitter->setSizes({200, 200, 200});
  }
  EXPECT_EQ(cTalvoRc::Instance().GetString(QStringLiteral("Test.Split.Sizes")),
            QStringLiteral("#0 200 200 200 #1 300 200 100"));
}

TEST(Splitter, WithoutANameNothingIsReadOrWritten)
{
  auto keep = TalvoTest::tRestoreSettingsOnExit::WithPrefix(QStringLiteral("Test."));
  const QStringList before = cTalvoRc::Instance().GetKeys(QStringLiteral("Test."));
  {
    cSplitter splitter;
    splitter.addWidget(new QLabel(QStringLiteral("p")));
    splitter.addWidget(new QLabel(QStringLiteral("q")));
    splitter.resize(300, 100);
    splitter.show();
  }
  EXPECT_EQ(cTalvoRc::Instance().GetKeys(QStringLiteral("Test.")), before);
}
