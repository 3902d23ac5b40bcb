// The dialog in which the user chooses the resulting name and net class when
// nets or signals of equal rank are joined.
#pragma once

#include "netstuff.h"
#include "u_dialog.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QButtonGroup;
class QListWidget;
class QListWidgetItem;

class cCombineNetsDialog : public cDialog
{
  Q_OBJECT

public:
  // The candidates with their classes, the text that a preselected
  // candidate should not contain, and the drawing's net class names by
  // number (empty: no class is offered).
  cCombineNetsDialog(QWidget* parent, const QString& title, const QStringList& names, const QString& avoided,
                     const QVector<int>& classes, const QStringList& netClasses);

  // The current row's text.
  QString GetNetName() const;
  // The selected class button's class; -1 without class buttons.
  int GetNetClass() const;

  QListWidget* List() const { return m_list; }
  QButtonGroup* ClassButtons() const { return m_classButtons; }

public slots:
  // Selects the class button of the item's class.
  void SetNetClass(QListWidgetItem* item);
  // Selects the item's class and accepts the dialog.
  void AcceptNetName(QListWidgetItem* item);

private:
  QListWidget* m_list = nullptr;
  QButtonGroup* m_classButtons = nullptr;
  QVector<int> m_classes;
};

// Shows the dialog for the request; false when the user cancels, else the
// chosen name and class. Serves as the chooser of the joining functions.
bool RunCombineNetsDialog(QWidget* parent, const tCombineNamesRequest& request, tCombineNamesChoice& choice);
