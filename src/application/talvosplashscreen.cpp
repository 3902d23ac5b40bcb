#include "application/talvosplashscreen.h"

#include "application/talvoapp.h"
#include "cstools.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPixmap>

namespace Application
{
cTalvoSplashScreen::cTalvoSplashScreen(const QPixmap& pixmap, Qt::WindowFlags flags)
  : QSplashScreen(pixmap, flags)
{
}

cTalvoSplashScreen::cTalvoSplashScreen(QWidget* parent, const QPixmap& pixmap, Qt::WindowFlags flags)
  : QSplashScreen(parent, pixmap, flags)
{
}

cTalvoSplashScreen::~cTalvoSplashScreen() = default;

void cTalvoSplashScreen::mousePressEvent(QMouseEvent*)
{
}

cTalvoSplashScreen* ShowSplashScreen()
{
  QString programDir;
  if (cTalvoApp* app = cTalvoApp::Instance())
    programDir = app->GetProgramDir();
  else if (QCoreApplication::instance())
    programDir = QCoreApplication::applicationDirPath();
  const QPixmap picture(programDir + QStringLiteral("/bin/splash.jpg"));
  auto* splash = new cTalvoSplashScreen(picture, Qt::WindowFlags());
  splash->setAttribute(Qt::WA_DeleteOnClose);
  splash->showMessage(TranslateInContext("application/talvosplashscreen", "Loading..."),
                      Qt::AlignBottom | Qt::AlignLeft, Qt::black);
  splash->show();
  return splash;
}
}  // namespace Application
