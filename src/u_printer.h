// The platform's printing system as the print setup sees it (print.h): the
// printers it knows, its default printer and what a printer reports of its
// resolution and unprintable margins. The platform's print support needs
// widgets, so it lives in the user-interface library.
#pragma once

#include "print.h"

class QPrinter;

// Makes the platform's printing system the print setup's printing system.
// Part of the user-interface services (u_services.h).
void InstallPrintingSystem();

// Gives a Qt printer the setup printer's name (for the printer's own
// output), output file, format, paper, orientation and full-page flag.
void ApplyPrinterToQPrinter(const cPrinter& printer, QPrinter& target);
