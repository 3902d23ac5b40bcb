// talvo-core-headless: linked with every object of the core library and
// with Qt Core and Qt Gui only. That it links at all shows that no core file
// needs Qt Widgets, Qt Print Support or Qt WebEngine; running it shows that
// the core library loads and starts without a widget application object.
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
    return 1;
  std::puts("core links and starts without widgets");
  return 0;
}
