#include "u_combinenets.h"

#include "cstools.h"

#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
QString Tr(const char* text)
{
  return TranslateInContext("netstuff", text);
}
}  // namespace

cCombineNetsDialog::cCombineNetsDialog(QWidget* parent, const QString& title, const QStringList& names,
                                       const QString& avoided, const QVector<int>& classes,
                                       const QStringList& netClasses)
    : cDialog(parent, Tr("Connect %1?").arg(title)), m_classes(classes)
{
  QVBoxLayout* layout = ContentLayout() ? ContentLayout() : MainLayout();

  auto* heading = new QLabel(Tr("<b>Connect %1?</b><br>").arg(title), this);
  heading->setTextFormat(Qt::RichText);
  layout->addWidget(heading);

  auto* nameLabel = new QLabel(Tr("Resulting &name:"), this);
  layout->addWidget(nameLabel);
  m_list = new QListWidget(this);
  m_list->addItems(names);
  nameLabel->setBuddy(m_list);
  layout->addWidget(m_list);

  if (!netClasses.isEmpty())
  {
    tCombineNamesRequest request;
    request.classes = classes;
    request.netClasses = netClasses;
    auto* classLabel = new QLabel(Tr("Resulting net &class:"), this);
    layout->addWidget(classLabel);
    m_classButtons = new QButtonGroup(this);
    for (int number : OfferedClasses(request))
    {
      auto* button = new QRadioButton(QString::number(number) + QLatin1Char(' ') + netClasses[number], this);
      m_classButtons->addButton(button, number);
      layout->addWidget(button);
      if (!classLabel->buddy())
        classLabel->setBuddy(button);
    }
    connect(m_list, &QListWidget::itemClicked, this, &cCombineNetsDialog::SetNetClass);
  }
  connect(m_list, &QListWidget::itemDoubleClicked, this, &cCombineNetsDialog::AcceptNetName);
  connect(m_list, &QListWidget::itemActivated, this, &cCombineNetsDialog::AcceptNetName);

  const int row = PreselectedCandidate(names, avoided);
  if (row >= 0)
  {
    QListWidgetItem* item = m_list->item(row);
    m_list->setCurrentItem(item);
    SetNetClass(item);
    m_list->scrollToItem(item);
  }
  m_list->setFocus();
}

QString cCombineNetsDialog::GetNetName() const
{
  const QListWidgetItem* item = m_list->currentItem();
  return item ? item->text() : QString();
}

int cCombineNetsDialog::GetNetClass() const
{
  return m_classButtons ? m_classButtons->checkedId() : -1;
}

void cCombineNetsDialog::SetNetClass(QListWidgetItem* item)
{
  if (!m_classButtons || !item)
    return;
  const int row = m_list->row(item);
  if (row < 0 || row >= m_classes.size())
    return;
  if (QAbstractButton* button = m_classButtons->button(m_classes[row]))
    button->setChecked(true);
}

void cCombineNetsDialog::AcceptNetName(QListWidgetItem* item)
{
  SetNetClass(item);
  if (item)
    m_list->setCurrentItem(item);
  accept();
}

bool RunCombineNetsDialog(QWidget* parent, const tCombineNamesRequest& request, tCombineNamesChoice& choice)
{
  cCombineNetsDialog dialog(parent, request.title, request.names, request.avoided, request.classes,
                            request.netClasses);
  if (!dialog.Execute())
    return false;
  choice.name = dialog.GetNetName();
  choice.netClass = dialog.GetNetClass();
  return true;
}
