// The user-interface services of the graphical program: what the core reaches
// of the user interface (the message boxes, the current main window's status
// line and the platform's printing system) and the embedded resources of the
// interface.
#pragma once

// Installs every user-interface service: the embedded resources (style
// sheets, fonts, icons below ":/"), the message boxes as the core's message
// sink, the current main window as its status sink and the platform's
// printing system as the print setup's. Called by the
// graphical program's start once the widget application exists, and by the
// user-interface test main; calling it again changes nothing.
void InstallUserInterfaceServices();
