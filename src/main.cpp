// Entry of both programs, talvo and talvocon.
#include "application/talvoapp.h"

int main(int argc, char** argv)
{
  Application::cTalvoApp app(argc, argv, Application::cTalvoApp::amGraphical);
  return app.Execute();
}
