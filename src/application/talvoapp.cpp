#include "application/talvoapp.h"
namespace Application
{
cTalvoApp::cTalvoApp(int&, char**, int) {}
cTalvoApp::~cTalvoApp() {}
int cTalvoApp::Execute() { return 0; }
}
