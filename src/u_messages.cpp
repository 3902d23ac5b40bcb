#include "u_messages.h"

#include "cstools.h"
#include "messages.h"
#include "status.h"
#include "u_dialog.h"
#include "u_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace
{
const int kButtonOrder[] = {MSG_OK, MSG_YES, MSG_YES_TO_ALL, MSG_NO, MSG_CANCEL, MSG_ABORT, MSG_RETRY, MSG_IGNORE};

class cWidgetMessageBoxSink : public cMessageBoxSink
{
 public:
  int ShowMessageBox(int flags, const QString& text, bool richText) override
  {
    QWidget* parent = MessageBoxParent();
    // A window whose running work can be cancelled gets a Cancel button that
    // cancels that work.
    cStatusSink* link = CurrentStatusWindow();
    const bool addCancel = link && link->UserCanCancel() && !qobject_cast<QDialog*>(parent);
    QMessageBox* box = BuildMessageBox(flags, text, richText, parent, addCancel);
    const int result = RunMessageBox(box);
    delete box;
    // A Cancel chosen while the window's work can be cancelled also cancels
    // that work, whether or not the question offered Cancel itself.
    if (result == MSG_CANCEL && addCancel && link)
      link->slotCancelCommand();
    return result;
  }

  void Beep() override { QApplication::beep(); }

  bool AskWithCheckBox(const QString& title, const QString& text, const QString& checkText, bool& checked) override
  {
    QMessageBox* box = BuildMessageBox(MSG_WARNING | MSG_OK | MSG_CANCEL, text, false, MessageBoxParent(), false);
    box->setWindowTitle(title);
    QCheckBox* check = new QCheckBox(checkText, box);
    check->setChecked(checked);
    box->setCheckBox(check);
    const int result = RunMessageBox(box);
    checked = check->isChecked();
    delete box;
    return result == MSG_OK;
  }

  QString AskFileName(const QString& title, const QString& folder, const QString& proposed, const QString& suffix,
                      int flags) override
  {
    // Without FILE_START_IN_FOLDER the dialog starts where it was used last.
    static QString lastFolder;
    const QString start = (flags & FILE_START_IN_FOLDER) || lastFolder.isEmpty() ? folder : lastFolder;
    const QString proposedPath = proposed.isEmpty() || QFileInfo(proposed).isAbsolute() || start.isEmpty()
                                   ? proposed
                                   : QDir(start).filePath(proposed);
    const QString filter = suffix.isEmpty() ? QString() : QStringLiteral("*%1").arg(suffix);
    tOverrideCursorGuard normal(false);
    QString chosen;
    if (flags & FILE_SAVE_DIALOG)
      chosen = QFileDialog::getSaveFileName(MessageBoxParent(), title, proposedPath.isEmpty() ? start : proposedPath,
                                            filter, nullptr, QFileDialog::DontConfirmOverwrite);
    else
      chosen = QFileDialog::getOpenFileName(MessageBoxParent(), title, proposedPath.isEmpty() ? start : proposedPath,
                                            filter);
    if (!chosen.isEmpty())
      lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
  }
};

}  // namespace

void InstallMessageBoxes()
{
  static cWidgetMessageBoxSink sink;
  SetMessageBoxSink(&sink);
}

QWidget* MessageBoxParent() { return ActiveMainWindow(); }

QMessageBox* BuildMessageBox(int flags, const QString& text, bool richText, QWidget* parent, bool addCancel)
{
  if (addCancel)
    flags |= MSG_CANCEL;

  QMessageBox::Icon icon = QMessageBox::NoIcon;
  if (flags & MSG_INFO)
    icon = QMessageBox::Information;
  else if (flags & MSG_WARNING)
    icon = QMessageBox::Warning;
  else if (flags & MSG_ERROR)
    icon = QMessageBox::Critical;

  QMessageBox* box = new QMessageBox(icon, MessageKindTitle(flags), text, QMessageBox::NoButton, parent,
                                     Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  QAbstractButton* first = nullptr;
  for (int value : kButtonOrder)
    if (flags & value)
    {
      QAbstractButton* b = box->addButton(QMessageBox::StandardButton(value));
      if (!first)
        first = b;
    }
  QAbstractButton* defaultButton = first;
  if ((flags & MSG_DEFAULT_SECOND) && (flags & MSG_NO))
    defaultButton = box->button(QMessageBox::No);
  if (auto* push = qobject_cast<QPushButton*>(defaultButton))
    box->setDefaultButton(push);
  if (flags & MSG_CANCEL)
    box->setEscapeButton(box->button(QMessageBox::Cancel));
  else if (flags & MSG_NO)
    box->setEscapeButton(box->button(QMessageBox::No));

  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
  box->setTextFormat(richText ? Qt::RichText : Qt::AutoText);
  return box;
}

int RunMessageBox(QMessageBox* box)
{
  {
    tOverrideCursorGuard noCursors(false);
    PlaceWindow(box, true);
    box->exec();
  }
  QAbstractButton* clicked = box->clickedButton();
  int result = clicked ? int(box->standardButton(clicked)) : 0;
  if (result == 0 && box->button(QMessageBox::Cancel))
    result = MSG_CANCEL;
  return result;
}
