// The picture with the text "Loading..." that the graphical program shows
// while it prepares its first window.
#pragma once

#include <QSplashScreen>

namespace Application
{
class cTalvoSplashScreen : public QSplashScreen
{
  Q_OBJECT
public:
  explicit cTalvoSplashScreen(const QPixmap& pixmap = QPixmap(), Qt::WindowFlags flags = Qt::WindowFlags());
  cTalvoSplashScreen(QWidget* parent, const QPixmap& pixmap = QPixmap(), Qt::WindowFlags flags = Qt::WindowFlags());
  ~cTalvoSplashScreen() override;

protected:
  // A click does not hide the splash screen.
  void mousePressEvent(QMouseEvent* event) override;
};

// Loads "<program dir>/bin/splash.jpg" (an empty picture when it cannot be
// read), shows it with the translated message "Loading..." at the bottom left
// in black and returns the splash screen, which deletes itself when closed.
cTalvoSplashScreen* ShowSplashScreen();
}  // namespace Application
