#include "u_dialog.h"

#include "cstools.h"
#include "messages.h"
#include "status.h"
#include "talvorc.h"
#include "u_window.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
QPoint g_PlacementPoint(0, 0);

// Which walk over the items of a widget.
enum class eItemWalk
{
  Check,
  Restore,
  Reload
};

// Visits every item among the children of the object, in creation order, and
// the items inside children that are not items themselves; the children of
// an item are not visited. For the check the flag is shared by the items of
// one level, so only the first refusing item of a level reports; a nested
// container has a flag of its own.
bool WalkItems(QObject* object, eItemWalk walk, bool reportError)
{
  bool acceptable = true;
  for (QObject* child : object->children())
  {
    if (cDialogItem* item = dynamic_cast<cDialogItem*>(child))
    {
      switch (walk)
      {
        case eItemWalk::Check:
          item->MakeAcceptable(&acceptable, reportError);
          break;
        case eItemWalk::Restore:
          item->RestoreValue();
          break;
        case eItemWalk::Reload:
          item->ReloadValue();
          break;
      }
    }
    else if (!WalkItems(child, walk, reportError) && walk == eItemWalk::Check)
      acceptable = false;
  }
  return acceptable;
}

// The top-left corner for a frame of size s beside the rectangle r (or around
// the point p without a valid rectangle), kept inside the area a.
QPoint PlacedCorner(const QSize& s, const QRect& r, const QPoint& p, const QRect& a)
{
  int x = 0;
  int y = 0;
  if (r.isValid())
  {
    const int roomLeft = r.left() - a.left();
    const int roomRight = a.right() - r.right();
    const int roomAbove = r.top() - a.top();
    const int roomBelow = a.bottom() - r.bottom();
    const bool onLeft = roomRight < roomLeft;
    const bool onTop = roomBelow < roomAbove;
    const int besideX = onLeft ? r.left() - s.width() : r.right();
    const int sideY = onTop ? r.top() - s.height() : r.bottom();
    if (qMax(roomLeft, roomRight) >= s.width())
    {
      x = besideX;
      y = r.top() + (r.height() - s.height()) / 2;
    }
    else if (qMax(roomAbove, roomBelow) >= s.height())
    {
      x = r.left() + (r.width() - s.width()) / 2;
      y = sideY;
    }
    else
    {
      x = besideX;
      y = sideY;
    }
  }
  else
  {
    x = p.x() - s.width() / 2;
    y = p.y() - s.height() / 2;
  }
  if (x + s.width() > a.right())
    x = a.right() - s.width();
  if (x < a.left())
    x = a.left();
  if (y + s.height() > a.bottom())
    y = a.bottom() - s.height();
  if (y < a.top())
    y = a.top();
  if (y == 0)
    y = 1;
  return QPoint(x, y);
}

QRect AvailableAreaUnderMouse()
{
  QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize DesktopSize()
{
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->virtualGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}
}  // namespace

// ---------------------------------------------------------------- placement

QPoint PlacementPoint() { return g_PlacementPoint; }

void SetPlacementPoint(const QPoint& point) { g_PlacementPoint = point; }

void PlaceWindow(QWidget* widget, bool fitSize, const QRect& rectangle)
{
  if (!widget)
    return;
  if (fitSize)
    widget->adjustSize();
  QSize s = widget->frameGeometry().size();
  // A widget never moved nor shown may answer a frame smaller than itself.
  if (s.width() < widget->width() || s.height() < widget->height())
    s = widget->size();
  if (s == widget->size())
  {
    // A window never shown has no frame yet: take the frame of a shown one.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (!top->isHidden())
      {
        s += top->frameGeometry().size() - top->size();
        break;
      }
  }
  const QRect area = AvailableAreaUnderMouse();
  QPoint corner = PlacedCorner(s, rectangle, g_PlacementPoint, area);
  if (!rectangle.isValid())
  {
    const QPoint cursor = QCursor::pos();
    if (!QRect(corner, s).contains(cursor))
    {
      g_PlacementPoint = cursor;
      corner = PlacedCorner(s, rectangle, g_PlacementPoint, area);
    }
  }
  widget->move(corner);
}

// ---------------------------------------------------------------- cDialogItem

cDialogItem::~cDialogItem() = default;

void cDialogItem::MakeAcceptable(bool* IsAcceptable, bool ReportError)
{
  (void)IsAcceptable;
  (void)ReportError;
}

void cDialogItem::RestoreValue() {}

void cDialogItem::ReloadValue() {}

void cDialogItem::SetReadOnly(bool ReadOnly) { (void)ReadOnly; }

bool cDialogItem::IsReadOnly() const { return false; }

void cDialogItem::SetAcceptCallback(std::function<void()> Callback) { m_AcceptCallback = std::move(Callback); }

void cDialogItem::SetChangeCallback(std::function<void()> Callback) { m_ChangeCallback = std::move(Callback); }

void cDialogItem::CallAcceptCallback() const
{
  if (m_AcceptCallback)
    m_AcceptCallback();
}

void cDialogItem::CallChangeCallback() const
{
  if (m_ChangeCallback)
    m_ChangeCallback();
}

// ---------------------------------------------------------------- cDialog

cDialog::cDialog(QWidget* Parent, const QString& Title, int CommandCode, int Flags, bool StandardLayout)
  : QDialog(Parent ? Parent : ActiveMainWindow()), m_Flags(Flags)
{
  (void)CommandCode;
  setWindowTitle(Title);
  setModal(!(m_Flags & dfNonModal));
  if (m_Flags & dfNoButtons)
    m_Flags |= dfNoCancel | dfNoOk;
  if (StandardLayout)
  {
    m_MainLayout = new QVBoxLayout(this);
    m_ContentLayout = new QVBoxLayout;
    m_MainLayout->addLayout(m_ContentLayout);
  }
  if (!(m_Flags & dfNonModal))
  {
    if (!(m_Flags & dfNoOk))
    {
      m_OkButton = AddStandardButton(QDialogButtonBox::Ok);
      m_StandardOkText = m_OkButton->text();
      connect(m_OkButton, &QPushButton::clicked, this, &cDialog::Ok);
      m_OkButton->setDefault(true);
    }
    if (!(m_Flags & dfNoCancel))
    {
      m_CancelButton = AddStandardButton(QDialogButtonBox::Cancel);
      connect(m_CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    }
  }
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setObjectName(QLatin1String(""));
}

cDialog::~cDialog() { SaveSize(); }

QPushButton* cDialog::AddButton(const QString& Text, QDialogButtonBox::ButtonRole Role)
{
  EnsureButtonBox();
  return m_ButtonBox->addButton(Text, Role);
}

QPushButton* cDialog::AddStandardButton(QDialogButtonBox::StandardButton Which)
{
  EnsureButtonBox();
  return m_ButtonBox->addButton(Which);
}

void cDialog::EnsureButtonBox()
{
  if (m_ButtonBox)
    return;
  m_ButtonBox = new QDialogButtonBox(this);
  if (m_MainLayout)
  {
    m_MainLayout->addSpacing(10);
    m_MainLayout->addWidget(m_ButtonBox);
  }
}

void cDialog::SetOkText(const QString& Text)
{
  if (m_OkButton)
    m_OkButton->setText(Text.isNull() ? m_StandardOkText : Text);
}

bool cDialog::ValidateItems(bool ReportError) { return WalkItems(this, eItemWalk::Check, ReportError); }

void cDialog::RestoreItems() { WalkItems(this, eItemWalk::Restore, false); }

bool cDialog::CheckItems(bool ReportError) { return ValidateItems(ReportError); }

void cDialog::ReloadItems() { WalkItems(this, eItemWalk::Reload, false); }

bool cDialog::Execute(QPoint Position)
{
  tOverrideCursorGuard noOverrideCursors(false);
  if (Position == QPoint(-1, -1))
    PlaceWindow(this, !m_SizeSet, m_Placement);
  else
    move(Position);
  const int result = exec();
  // Cancelling a dialog that a script opened cancels the rest of the
  // script's command sequence.
  if (result == QDialog::Rejected && IsScriptRunning())
    CancelCurrentWindowCommand();
  return result == QDialog::Accepted;
}

void cDialog::SetDialogName(const QString& Name, const QSize& DefaultSize)
{
  setObjectName(QStringLiteral("Dialog.") + Name);
  RestoreSize(DefaultSize);
}

QString cDialog::SizeKey() const { return objectName() + QStringLiteral(".Size"); }

void cDialog::RestoreSize(const QSize& DefaultSize)
{
  const QString value = cTalvoRc::Instance().GetString(SizeKey(), QString());
  const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // A value of fewer than two numbers is taken as no value.
  if (parts.size() >= 2)
  {
    const QSize desktop = DesktopSize();
    resize(qMin(parts.at(0).toInt(), desktop.width()), qMin(parts.at(1).toInt(), desktop.height()));
    return;
  }
  if (DefaultSize.isValid())
    resize(DefaultSize);
  else
    adjustSize();
  setAttribute(Qt::WA_Resized);
}

void cDialog::SaveSize()
{
  if (objectName().isEmpty())
    return;
  cTalvoRc::Instance().SetString(SizeKey(), QStringLiteral("%1 %2").arg(width()).arg(height()));
}

void cDialog::done(int Result)
{
  if (Result == QDialog::Accepted)
  {
    if (!CheckItems(true))
      return;
  }
  else
    RestoreItems();
  QDialog::done(Result);
}

void cDialog::Ok() { accept(); }

void cDialog::resize(int Width, int Height)
{
  m_SizeSet = true;
  QDialog::resize(Width, Height);
}

void cDialog::resize(const QSize& Size) { resize(Size.width(), Size.height()); }

bool cDialog::event(QEvent* Event)
{
  if (Event->type() == QEvent::Polish)
    if (QLineEdit* edit = qobject_cast<QLineEdit*>(focusWidget()))
      edit->selectAll();
  return QDialog::event(Event);
}

// ---------------------------------------------------------------- cSplitter

cSplitter::cSplitter(QWidget* Parent) : QSplitter(Parent)
{
  setOpaqueResize(true);
  setChildrenCollapsible(false);
}

cSplitter::cSplitter(Qt::Orientation Orientation, QWidget* Parent, const QString& Name)
  : QSplitter(Orientation, Parent), m_Name(Name)
{
  if (!Name.isEmpty())
    setObjectName(Name);
  setOpaqueResize(true);
  setChildrenCollapsible(false);
}

cSplitter::~cSplitter()
{
  if (!m_Name.isEmpty())
    Save();
}

bool cSplitter::event(QEvent* Event)
{
  if (Event->type() == QEvent::Polish)
    Restore();
  return QSplitter::event(Event);
}

void cSplitter::Restore()
{
  if (!childrenCollapsible())
    for (int i = 0; i < count(); ++i)
    {
      QWidget* child = widget(i);
      const QSize hint = child->minimumSizeHint();
      if (hint.width() < 1)
        child->setMinimumWidth(20);
      if (hint.height() < 1)
        child->setMinimumHeight(20);
    }
  if (m_Name.isEmpty())
    return;
  const QString value = cTalvoRc::Instance().GetString(m_Name + QStringLiteral(".Sizes"), QString());
  if (value.isEmpty())
    return;
  int pendingState = -1;
  QList<int> pending;
  bool anyNonZero = false;
  for (const QString& token : value.split(QLatin1Char(' '), Qt::SkipEmptyParts))
  {
    if (token.startsWith(QLatin1Char('#')))
    {
      if (pendingState >= 0 && anyNonZero)
        m_StateSizes[pendingState] = pending;
      pendingState = token.mid(1).toInt();
      pending.clear();
      anyNonZero = false;
    }
    else
    {
      const int size = token.toInt();
      pending.append(size);
      if (size != 0)
        anyNonZero = true;
    }
  }
  if (pendingState >= 0 && anyNonZero)
    m_StateSizes[pendingState] = pending;
  if (m_CurrentState == -1 && pendingState == -1)
    setSizes(pending);
  else if (m_CurrentState >= 0 && m_StateSizes.contains(m_CurrentState))
    setSizes(m_StateSizes.value(m_CurrentState));
}

void cSplitter::SaveState(int NewState)
{
  if (m_CurrentState >= 0)
    m_StateSizes[m_CurrentState] = sizes();
  m_CurrentState = NewState;
  if (m_CurrentState >= 0 && m_StateSizes.contains(m_CurrentState))
    setSizes(m_StateSizes.value(m_CurrentState));
}

void cSplitter::Save()
{
  const bool withStates = !m_StateSizes.isEmpty();
  if (!withStates)
    m_CurrentState = 0;
  SaveState(-1);
  QString value;
  for (auto it = m_StateSizes.constBegin(); it != m_StateSizes.constEnd(); ++it)
  {
    const QList<int>& list = it.value();
    if (std::all_of(list.begin(), list.end(), [](int size) { return size == 0; }))
      continue;
    if (withStates)
      value += QStringLiteral("#%1 ").arg(it.key());
    for (int size : list)
      value += QString::number(size) + QLatin1Char(' ');
  }
  value.chop(1);
  if (!value.isEmpty())
    cTalvoRc::Instance().SetString(m_Name + QStringLiteral(".Sizes"), value);
}

// ---------------------------------------------------------------- cTreeWidget

cTreeWidget::cTreeWidget(QWidget* Parent, const QString& Name) : QTreeWidget(Parent), m_Name(Name) {}

cTreeWidget::~cTreeWidget()
{
  if (!m_Name.isEmpty() && header())
    cTalvoRc::Instance().SetString(m_Name, LayoutText());
}

QString cTreeWidget::LayoutText() const
{
  const QHeaderView* h = header();
  int sort = 0;
  if (h->isSortIndicatorShown() && h->sortIndicatorSection() >= 0)
  {
    sort = h->sortIndicatorSection() + 1;
    if (h->sortIndicatorOrder() == Qt::DescendingOrder)
      sort = -sort;
  }
  QString value = QString::number(sort);
  for (int i = 0; i < h->count(); ++i)
    value += QStringLiteral(" %1:%2").arg(h->visualIndex(i)).arg(h->sectionSize(i));
  return value;
}

void cTreeWidget::ApplyLayoutText(const QString& Text)
{
  QHeaderView* h = header();
  const QStringList tokens = Text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (tokens.isEmpty())
    return;
  const int sort = tokens.at(0).toInt();
  if (sort != 0)
    h->setSortIndicator(qAbs(sort) - 1, sort < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
  const int sections = h->count();
  for (int i = 0; i + 1 < tokens.size() && i < sections; ++i)
  {
    const QStringList parts = tokens.at(i + 1).split(QLatin1Char(':'));
    if (parts.size() < 2)
      continue;
    const int visual = parts.at(0).toInt();
    const int size = parts.at(1).toInt();
    // A section saved in the last visual place keeps its stretched size.
    if (visual + 1 < sections)
      h->resizeSection(i, size);
    const int current = h->visualIndex(i);
    if (visual >= 0 && visual < sections && visual != current)
      h->swapSections(current, visual);
  }
}

bool cTreeWidget::event(QEvent* Event)
{
  if (Event->type() == QEvent::Polish && !m_Name.isEmpty() && header())
    ApplyLayoutText(cTalvoRc::Instance().GetString(m_Name, QString()));
  return QTreeWidget::event(Event);
}

void cTreeWidget::keyPressEvent(QKeyEvent* Event)
{
  switch (Event->key())
  {
    case Qt::Key_Space:
      if (QTreeWidgetItem* item = currentItem())
        emit itemActivated(item, 0);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Event->ignore();
      break;
    default:
      break;
  }
  QTreeWidget::keyPressEvent(Event);
}

// ---------------------------------------------------------------- cTreeWidgetSearch

cTreeWidgetSearch::cTreeWidgetSearch(QTreeWidget* Tree, int Column, const QString& PlaceholderText)
  : m_Tree(Tree), m_Column(Column), m_LineEdit(new QLineEdit(this))
{
  m_Tree->setAttribute(Qt::WA_MacShowFocusRect, false);
  m_LineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
  m_LineEdit->setPlaceholderText(PlaceholderText);
  QHBoxLayout* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_LineEdit);
  connect(m_LineEdit, &QLineEdit::textEdited, this, &cTreeWidgetSearch::SearchTextEdited);
}

int cTreeWidgetSearch::SearchTextEdited(QString Needle)
{
  const int count = m_Tree->topLevelItemCount();
  for (int i = 0; i < count; ++i)
  {
    QTreeWidgetItem* item = m_Tree->topLevelItem(i);
    item->setHidden(!Needle.isEmpty() && !item->text(m_Column).contains(Needle, Qt::CaseInsensitive));
  }
  return count;
}
