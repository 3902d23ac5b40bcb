#include "u_services.h"

#include "u_messages.h"
#include "u_printer.h"
#include "u_window.h"

#include <QtGlobal>

// The resource initialiser is a global function: it cannot be called from
// inside a namespace.
static void InitialiseUserInterfaceResources()
{
  Q_INIT_RESOURCE(talvo);
}

void InstallUserInterfaceServices()
{
  InitialiseUserInterfaceResources();
  InstallMessageBoxes();
  InstallWindowStatusSink();
  InstallPrintingSystem();
}
