// The dialog that chooses the resulting name and net class of a join: its
// texts, the preselected row, the class buttons offered, and the answers of
// clicks, double-clicks and the run function.
#include "u_combinenets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
const QStringList NetClasses{"default", "power", "fast", "slow"};

QStringList ButtonTexts(const cCombineNetsDialog& dialog)
{
  QStringList texts;
  if (dialog.ClassButtons())
    for (QAbstractButton* button : dialog.ClassButtons()->buttons())
      texts << QString::number(dialog.ClassButtons()->id(button)) + "=" + button->text();
  return texts;
}

TEST(CombineNetsDialog, TextsPreselectionAndOfferedClasses)
{
  cCombineNetsDialog dialog(nullptr, "Net Segments", {"N$4", "CLK", "DATA"}, "N$", {2, 1, 1}, NetClasses);
  EXPECT_EQ(dialog.windowTitle(), "Connect Net Segments?");
  QStringList labels;
  for (QLabel* label : dialog.findChildren<QLabel*>())
    labels << label->text();
  EXPECT_EQ(labels, (QStringList{"<b>Connect Net Segments?</b><br>", "Resulting &name:", "Resulting net &class:"}));
  ASSERT_EQ(dialog.List()->count(), 3);
  EXPECT_EQ(dialog.List()->currentRow(), 1);
  EXPECT_EQ(dialog.GetNetName(), "CLK");
  // Buttons only for the candidates' classes, in number order.
  EXPECT_EQ(ButtonTexts(dialog), (QStringList{"1=1 power", "2=2 fast"}));
  EXPECT_EQ(dialog.GetNetClass(), 1);

  // A click on a row selects its class.
  dialog.SetNetClass(dialog.List()->item(0));
  EXPECT_EQ(dialog.GetNetClass(), 2);
}

TEST(CombineNetsDialog, WithoutClassesNoButtonsAndEveryAutomaticNameTakesTheFirstRow)
{
  cCombineNetsDialog dialog(nullptr, "Signals", {"S$2", "S$1"}, "S$", {0, 0}, QStringList());
  EXPECT_EQ(dialog.ClassButtons(), nullptr);
  EXPECT_EQ(dialog.GetNetClass(), -1);
  EXPECT_EQ(dialog.GetNetName(), "S$2");
}

TEST(CombineNetsDialog, ActivatingARowTakesItsNameAndClassAndAccepts)
{
  cCombineNetsDialog dialog(nullptr, "Signals", {"A", "B"}, "S$", {0, 3}, NetClasses);
  dialog.show();
  dialog.AcceptNetName(dialog.List()->item(1));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
  EXPECT_EQ(dialog.GetNetName(), "B");
  EXPECT_EQ(dialog.GetNetClass(), 3);
}

TEST(CombineNetsDialog, RunAnswersTheChoiceOrDeclines)
{
  tCombineNamesRequest request;
  request.title = "Net Segments";
  request.names = QStringList{"SIG", "CLK"};
  request.classes = QVector<int>{0, 1};
  request.avoided = "N$";
  request.netClasses = NetClasses;

  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<cCombineNetsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    emit dialog->List()->itemDoubleClicked(dialog->List()->item(1));
  });
  tCombineNamesChoice choice;
  EXPECT_TRUE(RunCombineNetsDialog(nullptr, request, choice));
  EXPECT_EQ(choice.name, "CLK");
  EXPECT_EQ(choice.netClass, 1);

  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<cCombineNetsDialog*>(QApplication::activeModalWidget()))
      dialog->reject();
  });
  EXPECT_FALSE(RunCombineNetsDialog(nullptr, request, choice));
}
}  // namespace
