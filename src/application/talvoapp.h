// Placeholder until the application object lands.
#pragma once
namespace Application
{
class cTalvoApp
{
public:
  enum { amGraphical = 0, amConsole = 1, amHosted = 2 };
  cTalvoApp(int& argc, char** argv, int mode);
  virtual ~cTalvoApp();
  int Execute();
};
}
