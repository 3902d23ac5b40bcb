// The "New Group" dialog: Ok closes it only when the check takes the
// entered name and box state.
#include "u_newgroup.h"

#include "d_newgroup.h"
#include "support/groupboard.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
TEST(NewGroupDialog, OkChecksTheName)
{
  TalvoTest::tGroupBoard f;
  oBoardGroup trial(f.board());
  trial.SetSelectable(false);
  cDlgNewGroup dialog(QString(), true,
                      [&](const QString& name, bool selectable) { return AcceptNewGroupInput(&trial, name, selectable); });
  EXPECT_EQ(dialog.objectName(), QString("NewGroup"));
  EXPECT_EQ(dialog.windowTitle(), QString("New Group"));
  EXPECT_TRUE(dialog.SelectableBox()->isChecked());
  EXPECT_EQ(dialog.SelectableBox()->toolTip(), QString("Enables selection and operation on group"));
  dialog.show();

  dialog.NameEdit()->setText("   ");
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  dialog.NameEdit()->setText("g1");
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(f.messages.texts, QStringList({"Group name is empty!", "Name 'G1' already exists"}));

  dialog.NameEdit()->setText("fresh");
  dialog.SelectableBox()->setChecked(false);
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
  EXPECT_EQ(dialog.Name(), QString("fresh"));
  EXPECT_FALSE(dialog.Selectable());
}

TEST(NewGroupDialog, RunAnswersTheEnteredValues)
{
  QString name = "start";
  bool selectable = true;
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<cDlgNewGroup*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->NameEdit()->setText("entered");
    dialog->SelectableBox()->setChecked(false);
    dialog->accept();
  });
  EXPECT_TRUE(RunNewGroupDialog(nullptr, name, selectable, [](const QString&, bool) { return true; }));
  EXPECT_EQ(name, QString("entered"));
  EXPECT_FALSE(selectable);

  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<cDlgNewGroup*>(QApplication::activeModalWidget()))
      dialog->reject();
  });
  EXPECT_FALSE(RunNewGroupDialog(nullptr, name, selectable, [](const QString&, bool) { return true; }));
  EXPECT_EQ(name, QString("entered"));
}
}  // namespace
