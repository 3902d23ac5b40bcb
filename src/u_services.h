// The user-interface services of the graphical program: what the core reaches
// of the user interface (the message boxes and the current main window's
// status line) and the embedded resources of the interface.
#pragma once

// Installs every user-interface service: the embedded resources (style
// sheets, fonts, icons below ":/"), the message boxes as the core's message
// sink and the current main window as its status sink. Called by the
// graphical program's start once the widget application exists, and by the
// user-interface test main; calling it again changes nothing.
void InstallUserInterfaceServices();
