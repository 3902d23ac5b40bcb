// The message box of the graphical program, installed into the core's
// message functions (messages.h) by InstallMessageBoxes.
#pragma once

#include <QString>

class QMessageBox;
class QWidget;

// Makes the message box the core message functions' sink. Part of the
// user-interface services (u_services.h).
void InstallMessageBoxes();

// The default parent of message boxes: the active main window
// (ActiveMainWindow, u_window.h).
QWidget* MessageBoxParent();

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
