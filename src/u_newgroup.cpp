#include "u_newgroup.h"

#include "cstools.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

namespace
{
QString Tr(const char* text)
{
  return TranslateInContext("d_newgroup", text);
}
}  // namespace

cDlgNewGroup::cDlgNewGroup(const QString& name, bool selectable, tAccept check, QWidget* parent)
    : QDialog(parent), m_Check(std::move(check))
{
  setObjectName(QLatin1String(DialogName));
  setWindowTitle(Tr("New Group"));

  auto* grid = new QGridLayout;
  m_Name = new QLineEdit(name, this);
  grid->addWidget(new QLabel(Tr("Name"), this), 0, 0);
  grid->addWidget(m_Name, 0, 1);

  m_Selectable = new QCheckBox(QStringLiteral("Selectable"), this);
  m_Selectable->setToolTip(QStringLiteral("Enables selection and operation on group"));
  m_Selectable->setChecked(selectable);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &cDlgNewGroup::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &cDlgNewGroup::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(m_Selectable);
  layout->addWidget(buttons);
  m_Name->setFocus();
}

QString cDlgNewGroup::Name() const
{
  return m_Name->text();
}

bool cDlgNewGroup::Selectable() const
{
  return m_Selectable->isChecked();
}

void cDlgNewGroup::accept()
{
  if (m_Check && !m_Check(Name(), Selectable()))
    return;
  QDialog::accept();
}

bool RunNewGroupDialog(QWidget* parent, QString& name, bool& selectable, const cDlgNewGroup::tAccept& check)
{
  cDlgNewGroup dialog(name, selectable, check, parent);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  name = dialog.Name();
  selectable = dialog.Selectable();
  return true;
}
