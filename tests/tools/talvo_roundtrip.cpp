// talvo-roundtrip IN OUT: loads the design file IN the way the programs open
// a design file of its suffix, prints the load report on the standard output
// and, when the load succeeded, saves the drawing to OUT the way the programs
// save it.
//
// Exit codes: 0 loaded and saved, 1 the load failed, 2 wrong arguments,
// 3 loaded but the save failed (the reason goes to the standard error).

#include "drawingfiles.h"
#include "o_drawin.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Talvo"));
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 3 || args.at(1).isEmpty() || args.at(2).isEmpty())
  {
    std::fprintf(stderr, "usage: talvo-roundtrip IN OUT\n");
    return 2;
  }
  const QString in = args.at(1);
  const QString out = args.at(2);

  std::unique_ptr<oDrawing> drawing = ReadDrawingFile(in, tFileLocation(in), false);
  std::fflush(stdout);
  if (!drawing)
    return 1;

  QString lockMessage;
  if (!drawing->SaveToFile(out, false, false, &lockMessage, false, false))
  {
    std::fprintf(stderr, "talvo-roundtrip: can't save %s%s%s\n", qPrintable(out), lockMessage.isEmpty() ? "" : ": ",
                 qPrintable(lockMessage));
    return 3;
  }
  return 0;
}
