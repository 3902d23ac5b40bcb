// The "New Group" dialog of the NEWGROUP command: the name of the new
// persistent group and its Selectable state. Ok closes it only when the
// check it was opened with takes the entered values; the editor window
// opens it for iCommandHost::AskNewGroup.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;

class cDlgNewGroup : public QDialog
{
  Q_OBJECT

 public:
  using tAccept = std::function<bool(const QString& name, bool selectable)>;

  // The name under which the dialog's size is kept.
  static constexpr const char* DialogName = "NewGroup";

  cDlgNewGroup(const QString& name, bool selectable, tAccept check, QWidget* parent = nullptr);

  QString Name() const;
  bool Selectable() const;
  QLineEdit* NameEdit() const { return m_Name; }
  QCheckBox* SelectableBox() const { return m_Selectable; }

 public slots:
  // Closes the dialog when the check takes the name and the box's state.
  void accept() override;

 private:
  tAccept m_Check;
  QLineEdit* m_Name = nullptr;
  QCheckBox* m_Selectable = nullptr;
};

// Runs the dialog; false when the user cancels, else the entered values.
bool RunNewGroupDialog(QWidget* parent, QString& name, bool& selectable, const cDlgNewGroup::tAccept& check);
