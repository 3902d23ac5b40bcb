// The message box of the graphical program: buttons, default and escape
// buttons, and the Cancel that a cancellable window adds.
#include "messagerecorder.h"
#include "messages.h"
#include "restore.h"
#include "scriptchain.h"
#include "status.h"
#include "u_dialog.h"
#include "u_messages.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace
{
struct tBoxCase
{
  const char* name;
  int flags;
  bool addCancel;
  QList<int> buttons;  // in the order they were added
  int defaultButton;
  int escapeButton;    // 0: none set
  QMessageBox::Icon icon;
  const char* title;
};

TEST(MessageBox, ButtonsDefaultAndEscape)
{
  const tBoxCase cases[] = {
    {"yes no cancel, default second", MSG_WARNING | MSG_YES | MSG_NO | MSG_CANCEL | MSG_DEFAULT_SECOND, false,
     {MSG_YES, MSG_NO, MSG_CANCEL}, MSG_NO, MSG_CANCEL, QMessageBox::Warning, "Warning"},
    {"yes no", MSG_YES | MSG_NO, false, {MSG_YES, MSG_NO}, MSG_YES, MSG_NO, QMessageBox::NoIcon, ""},
    {"default second without No keeps first", MSG_OK | MSG_CANCEL | MSG_DEFAULT_SECOND, false,
     {MSG_OK, MSG_CANCEL}, MSG_OK, MSG_CANCEL, QMessageBox::NoIcon, ""},
    {"error ok", MSG_ERROR | MSG_OK, false, {MSG_OK}, MSG_OK, 0, QMessageBox::Critical, "Error"},
    {"info wins over error", MSG_INFO | MSG_ERROR | MSG_OK, false, {MSG_OK}, MSG_OK, 0, QMessageBox::Information,
     "Info"},
    {"all buttons in order", MSG_IGNORE | MSG_RETRY | MSG_ABORT | MSG_CANCEL | MSG_NO | MSG_YES_TO_ALL | MSG_YES | MSG_OK,
     false, {MSG_OK, MSG_YES, MSG_YES_TO_ALL, MSG_NO, MSG_CANCEL, MSG_ABORT, MSG_RETRY, MSG_IGNORE}, MSG_OK,
     MSG_CANCEL, QMessageBox::NoIcon, ""},
    {"window adds cancel", MSG_INFO | MSG_OK, true, {MSG_OK, MSG_CANCEL}, MSG_OK, MSG_CANCEL,
     QMessageBox::Information, "Info"},
  };
  for (const tBoxCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QMessageBox> box(BuildMessageBox(c.flags, QStringLiteral("text"), false, nullptr, c.addCancel));
    QList<int> buttons;
    for (QAbstractButton* b : box->buttons())
      buttons << int(box->standardButton(b));
    std::sort(buttons.begin(), buttons.end());
    QList<int> expected = c.buttons;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(buttons, expected);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(int(box->standardButton(box->defaultButton())), c.defaultButton);
    if (c.escapeButton)
    {
      ASSERT_NE(box->escapeButton(), nullptr);
      EXPECT_EQ(int(box->standardButton(box->escapeButton())), c.escapeButton);
    }
    EXPECT_EQ(box->icon(), c.icon);
    EXPECT_EQ(box->windowTitle(), QLatin1String(c.title));
    EXPECT_TRUE(box->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(box->textInteractionFlags() & Qt::LinksAccessibleByMouse);
  }
  std::unique_ptr<QMessageBox> rich(BuildMessageBox(MSG_OK, QStringLiteral("a < b"), true, nullptr, false));
  EXPECT_EQ(rich->textFormat(), Qt::RichText);
  std::unique_ptr<QMessageBox> plain(BuildMessageBox(MSG_OK, QStringLiteral("a < b"), false, nullptr, false));
  EXPECT_EQ(plain->textFormat(), Qt::AutoText);
}

// Clicks a button of the next modal message box once it is shown.
void ClickWhenShown(QMessageBox::StandardButton which, QString* seenText = nullptr)
{
  QTimer::singleShot(0, [which, seenText] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
    {
      ClickWhenShown(which, seenText);
      return;
    }
    if (seenText)
      *seenText = box->text();
    if (QAbstractButton* b = box->button(which))
      b->click();
    else
      box->done(0);
  });
}

// The program's message boxes without confirm mode; the message box and the
// confirm mode of before come back at the end.
class GuiFixture : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    InstallMessageBoxes();
    SetConfirmMode(0);
  }
  TalvoTest::tRestoreThroughSetter<cMessageBoxSink*> m_Sink{GetMessageBoxSink, SetMessageBoxSink};
  TalvoTest::tRestoreThroughSetter<int> m_Confirm{GetConfirmMode, SetConfirmMode};
};

TEST_F(GuiFixture, ShowMessageReturnsTheClickedButton)
{
  QString seen;
  ClickWhenShown(QMessageBox::No, &seen);
  EXPECT_EQ(ShowMessage(MSG_YES | MSG_NO, QStringLiteral("Delete?")), MSG_NO);
  EXPECT_EQ(seen, QStringLiteral("Delete?"));
  ClickWhenShown(QMessageBox::Retry);
  EXPECT_EQ(ShowMessage(MSG_ERROR | MSG_RETRY | MSG_CANCEL, QStringLiteral("Again?")), MSG_RETRY);
}

TEST_F(GuiFixture, CancelAddedForACancellableWindowCancelsItsWork)
{
  TalvoTest::tWindowRecorder win;
  win.canCancel = true;
  ClickWhenShown(QMessageBox::Cancel);
  EXPECT_EQ(ShowMessage(MSG_INFO | MSG_OK, QStringLiteral("Progress")), MSG_CANCEL);
  EXPECT_EQ(win.cancels, 1);

  ClickWhenShown(QMessageBox::Ok);
  EXPECT_EQ(ShowMessage(MSG_INFO | MSG_OK, QStringLiteral("Progress")), MSG_OK);
  EXPECT_EQ(win.cancels, 1);

  // A question that offers Cancel itself: choosing it still cancels the work.
  ClickWhenShown(QMessageBox::Cancel);
  EXPECT_EQ(ShowMessage(MSG_WARNING | MSG_OK | MSG_CANCEL, QStringLiteral("Go on?")), MSG_CANCEL);
  EXPECT_EQ(win.cancels, 2);

  // A box over a dialog (the active window becomes its parent) gets no
  // Cancel of the window's.
  {
    QDialog dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_EQ(MessageBoxParent(), &dialog);
    ClickWhenShown(QMessageBox::Cancel);
    EXPECT_EQ(ShowMessage(MSG_INFO | MSG_OK, QStringLiteral("Over a dialog")), 0);
    EXPECT_EQ(win.cancels, 2);
  }
  QApplication::setActiveWindow(nullptr);

  win.canCancel = false;
  ClickWhenShown(QMessageBox::Cancel);
  EXPECT_EQ(ShowMessage(MSG_WARNING | MSG_OK | MSG_CANCEL, QStringLiteral("Go on?")), MSG_CANCEL);
  EXPECT_EQ(win.cancels, 2);

  ClickWhenShown(QMessageBox::Cancel);  // not offered: the box is closed without a button
  EXPECT_EQ(ShowMessage(MSG_INFO | MSG_OK, QStringLiteral("Plain")), 0);
  EXPECT_EQ(win.cancels, 2);
}

TEST_F(GuiFixture, TheBoxOpensCentredOnTheMouse)
{
  const QPoint savedPoint = PlacementPoint();
  const QPoint savedCursor = QCursor::pos();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  SetPlacementPoint(area.topLeft());
  QCursor::setPos(area.center());
  QRect shownAt;
  QTimer::singleShot(0, [&shownAt] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
    {
      shownAt = box->frameGeometry();
      box->button(QMessageBox::Ok)->click();
    }
  });
  EXPECT_EQ(ShowMessage(MSG_INFO | MSG_OK, QStringLiteral("Placed")), MSG_OK);
  EXPECT_EQ(PlacementPoint(), area.center());
  EXPECT_TRUE(shownAt.contains(area.center()));
  SetPlacementPoint(savedPoint);
  QCursor::setPos(savedCursor);
}

TEST_F(GuiFixture, ConfirmModeShowsNoBox)
{
  bool shown = false;
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&shown] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
    {
      shown = true;
      box->done(0);
    }
  });
  guard.start(10);
  SetConfirmMode(CONFIRM_NO);
  EXPECT_EQ(ShowMessage(MSG_YES | MSG_NO, QStringLiteral("q")), MSG_NO);
  SetConfirmMode(CONFIRM_OPT1 + 2);
  EXPECT_EQ(ShowMessage(MSG_YES | MSG_NO, QStringLiteral("q")), MSG_YES);
  EXPECT_FALSE(shown);
  ClickWhenShown(QMessageBox::Ok);
  EXPECT_EQ(ShowError(QStringLiteral("still shown")), MSG_OK);
}
}  // namespace
