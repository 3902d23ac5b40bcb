// The dialog base of the program and the widgets that remember their layout.
//
// cDialog: title, modality, a vertical layout for the content and the
// standard Ok and Cancel buttons; the value items (cDialogItem) of a dialog
// are bound to the caller's variables, every accepted change is written into
// them at once, Ok validates every item and keeps the dialog open while one
// refuses, and Cancel writes the initial values back. A named dialog keeps its
// size in the settings under "Dialog.<name>.Size".
//
// cSplitter, cTreeWidget and cTreeWidgetSearch: a splitter that keeps its
// section sizes under its name (optionally one set per state), a tree that
// keeps its column widths, column order and sort column under its name, and a
// search line that filters the top-level items of a tree by one column.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSplitter>
#include <QString>
#include <QTreeWidget>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

// ---------------------------------------------------------------- placement

// Moves the widget beside the rectangle (global screen coordinates), or,
// without a valid rectangle, centres it on a point the program remembers
// (the mouse cursor's position when the widget would not hold the cursor
// there), always inside the available area of the screen under the mouse.
// fitSize first fits the widget's size to its contents.
void PlaceWindow(QWidget* widget, bool fitSize, const QRect& rectangle = QRect());
// The point that PlaceWindow centres widgets on without a rectangle; it
// starts at (0, 0).
QPoint PlacementPoint();
void SetPlacementPoint(const QPoint& point);

// ---------------------------------------------------------------- cDialogItem

// The interface of every value field of a dialog, inherited besides the
// field's widget class. The field keeps an initial value, a current value and
// optionally the address of a variable of the caller (which must outlive the
// field).
class cDialogItem
{
 public:
  virtual ~cDialogItem();

  // Checks the present input. Acceptable: it becomes the current value and
  // is written into the bound variable. Not acceptable: *IsAcceptable becomes
  // false and, with ReportError, the problem is shown and the field takes the
  // focus back. Nothing happens when IsAcceptable is given and already false.
  // IsAcceptable may be null.
  virtual void MakeAcceptable(bool* IsAcceptable, bool ReportError);
  // Shows and stores the initial value again, so the bound variable gets it
  // back and the field's change signal is emitted.
  virtual void RestoreValue();
  // Shows the bound variable's present value without emitting or writing
  // anything; nothing without a bound variable.
  virtual void ReloadValue();
  virtual void SetReadOnly(bool ReadOnly);
  virtual bool IsReadOnly() const;
  virtual void SetAcceptCallback(std::function<void()> Callback);
  virtual void SetChangeCallback(std::function<void()> Callback);

 protected:
  // The line edits run the accept callback at the start of their key and
  // focus handling and the change callback at the end.
  void CallAcceptCallback() const;
  void CallChangeCallback() const;

 private:
  std::function<void()> m_AcceptCallback;
  std::function<void()> m_ChangeCallback;
};

// ---------------------------------------------------------------- cDialog

class cDialog : public QDialog
{
  Q_OBJECT
 public:
  // Construction flags (combinable).
  enum eFlags
  {
    dfNonModal = 1,   // non-modal, and no standard buttons at all
    dfNoCancel = 2,
    dfNoOk = 4,
    dfNoButtons = 8,  // the same as dfNoCancel | dfNoOk
  };

  // A null parent means the active main window. The command code names the
  // command the dialog belongs to; the base makes no use of it. A dialog
  // built without the standard layout lays itself out and passes flags that
  // suppress both standard buttons.
  cDialog(QWidget* Parent, const QString& Title, int CommandCode = 0, int Flags = 0, bool StandardLayout = true);
  ~cDialog() override;

  // Ensures the button box and adds a button to it.
  QPushButton* AddButton(const QString& Text, QDialogButtonBox::ButtonRole Role);
  QPushButton* AddStandardButton(QDialogButtonBox::StandardButton Which);
  // Adds a 10-pixel spacing and the button box to the main layout, once.
  void EnsureButtonBox();
  // The Ok button's text; a null text puts the standard text back.
  void SetOkText(const QString& Text);
  // Where Execute places the dialog (beside the rectangle, in global screen
  // coordinates) when no position is given.
  void SetPlacement(const QRect& Rectangle) { m_Placement = Rectangle; }
  // The item check of the base, without virtual dispatch: derived dialogs
  // that override CheckItems call it first.
  bool ValidateItems(bool ReportError);
  // Every item shows and stores its initial value again.
  void RestoreItems();

  virtual bool CheckItems(bool ReportError);
  // Places and runs the dialog modally: at the position (top-left corner of
  // its frame), or with (-1, -1) beside the placement rectangle or around the
  // mouse. True when it was accepted. A dialog that a running script opened
  // and that is cancelled also cancels the current window's command.
  virtual bool Execute(QPoint Position = QPoint(-1, -1));
  // Names the dialog "Dialog." + Name and restores its remembered size
  // (without one: the default size when valid, else the size of the contents).
  virtual void SetDialogName(const QString& Name, const QSize& DefaultSize = QSize());
  // Every item shows its bound variable's present value again.
  virtual void ReloadItems();

  QVBoxLayout* MainLayout() const { return m_MainLayout; }
  QVBoxLayout* ContentLayout() const { return m_ContentLayout; }
  QDialogButtonBox* ButtonBox() const { return m_ButtonBox; }
  QPushButton* OkButton() const { return m_OkButton; }
  QPushButton* CancelButton() const { return m_CancelButton; }
  int Flags() const { return m_Flags; }
  bool SizeSet() const { return m_SizeSet; }
  QRect Placement() const { return m_Placement; }

  // The settings key of the remembered size: the object name + ".Size".
  QString SizeKey() const;

 public slots:
  void done(int Result) override;
  virtual void Ok();
  virtual void resize(int Width, int Height);
  void resize(const QSize& Size);

 protected:
  bool event(QEvent* Event) override;

 private:
  void RestoreSize(const QSize& DefaultSize);
  void SaveSize();

  QVBoxLayout* m_MainLayout = nullptr;
  QDialogButtonBox* m_ButtonBox = nullptr;
  QString m_StandardOkText;
  QRect m_Placement;
  bool m_SizeSet = false;
  QPushButton* m_OkButton = nullptr;
  QPushButton* m_CancelButton = nullptr;
  int m_Flags = 0;
  QVBoxLayout* m_ContentLayout = nullptr;
};

// ---------------------------------------------------------------- cSplitter

// Keeps its section sizes under Name + ".Sizes": restored when first
// polished, saved when destroyed. With states (SaveState) one set of sizes is
// kept per state ("#<state> <sizes>" entries); a state whose sizes are all
// zero is neither restored nor saved. Without a name nothing is kept.
class cSplitter : public QSplitter
{
  Q_OBJECT
 public:
  explicit cSplitter(QWidget* Parent = nullptr);
  cSplitter(Qt::Orientation Orientation, QWidget* Parent, const QString& Name);
  ~cSplitter() override;

  QString Name() const { return m_Name; }
  int CurrentState() const { return m_CurrentState; }

 public slots:
  // Keeps the present sizes for the current state, then applies those kept
  // for the new one (-1: no state).
  void SaveState(int NewState);

 protected:
  bool event(QEvent* Event) override;

 private:
  void Restore();
  void Save();

  QString m_Name;
  int m_CurrentState = -1;
  QMap<int, QList<int>> m_StateSizes;
};

// ---------------------------------------------------------------- cTreeWidget

// Keeps its sort column, column order and column widths under its name:
// restored when first polished, saved when destroyed ("<sort> <visual>:<size>
// ..." with sort 0 for none, s + 1 ascending on section s, -(s + 1)
// descending). Space activates the current item; Return and Enter are left
// to the dialog around it.
class cTreeWidget : public QTreeWidget
{
  Q_OBJECT
 public:
  cTreeWidget(QWidget* Parent, const QString& Name = QString());
  ~cTreeWidget() override;

  QString Name() const { return m_Name; }
  // The value that is stored under the name.
  QString LayoutText() const;
  // Applies a stored value to the header.
  void ApplyLayoutText(const QString& Text);

 protected:
  bool event(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  QString m_Name;
};

// ---------------------------------------------------------------- cTreeWidgetSearch

// A search line that hides the top-level items of the tree whose text in the
// column does not contain the typed text (case-insensitive).
class cTreeWidgetSearch : public QWidget
{
  Q_OBJECT
 public:
  cTreeWidgetSearch(QTreeWidget* Tree, int Column, const QString& PlaceholderText);

  QLineEdit* LineEdit() const { return m_LineEdit; }

 public slots:
  // Returns the number of top-level items.
  int SearchTextEdited(QString Needle);

 private:
  QTreeWidget* m_Tree;
  int m_Column;
  QLineEdit* m_LineEdit;
};
