// The message box of the graphical program, registered into the core's
// message functions (messages.h) by InstallMessageBoxes.
#pragma once

#include <QString>

class QMessageBox;
class QRect;
class QWidget;

// Registers the message box with the core message functions. The start-up
// of the graphical program calls it once the widget application exists.
void InstallMessageBoxes();

// The default parent of message boxes: the base main window layer registers
// its ActiveMainWindow here. Unregistered, the application's active window.
using tActiveMainWindowFn = QWidget* (*)();
void SetActiveMainWindowHandler(tActiveMainWindowFn fn);
QWidget* MessageBoxParent();

// Window placement of the dialog framework (adjust size, saved rectangle).
// Unregistered, the toolkit places the box itself.
using tPlaceWindowFn = void (*)(QWidget* window, bool adjustSize, const QRect& saved);
void SetPlaceWindowHandler(tPlaceWindowFn fn);

// Builds the box for a flag word of ShowMessage: title and icon of the kind,
// buttons in the order Ok, Yes, Yes to All, No, Cancel, Abort, Retry, Ignore,
// the first one (or No with the default-second flag) as default, No or
// Cancel (Cancel wins) as escape button. addCancel adds Cancel to the
// offered buttons. The caller owns the box.
QMessageBox* BuildMessageBox(int flags, const QString& text, bool richText, QWidget* parent, bool addCancel);

// Runs the box modally (placed, override cursors removed) and returns the
// chosen button value; a box closed without a button gives Cancel when
// Cancel was offered, else 0.
int RunMessageBox(QMessageBox* box);
