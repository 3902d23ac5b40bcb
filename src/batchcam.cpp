// Batch CAM work from the command line.
#include "batchcam.h"

#include "cstools.h"
#include "drawingfiles.h"
#include "filelocation.h"
#include "jsonloader.h"
#include "messages.h"
#include "o_drawin.h"
#include "paths.h"
#include "talvoopt.h"

#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace
{
// The batch step belongs to the application object's start-up; its texts are
// translated there.
const char* const kContext = "application/talvoapp_private";

QString Tr(const char* text)
{
  return TranslateInContext(kContext, text);
}

void PrintDeviceListUnavailable()
{
  const QByteArray text =
    Tr("The list of CAM device drivers is not available in this program.\n").toLocal8Bit();
  fputs(text.constData(), stderr);
  fflush(stderr);
}
}  // namespace

// ---------------------------------------------------------------- CAM services

bool ListCamDevices()
{
  const cArgsTalvo* args = TalvoArgs();
  if (!args || args->CamOptions.CamJob != QLatin1String("?"))
    return false;
  PrintDeviceListUnavailable();
  return true;
}

int RunCamDeviceJob()
{
  ShowError(Tr("The CAM device drivers are not available in this program."));
  return 2;
}

// ---------------------------------------------------------------- CAM job

int RunCamJobFromOptions(const QString& device, const QString& boardFile,
                         const QString& jobFilePath, const QString& jobText,
                         const QString& outputFolder, QStringList& messages)
{
  if (device != QLatin1String("CAMJOB"))
    return RunCamDeviceJob();

  cJsonLoader loader;
  bool loaded;
  if (!jobFilePath.isEmpty() && QFileInfo::exists(jobFilePath))
    loaded = loader.Load(jobFilePath);
  else
    loaded = loader.Parse(jobText);
  if (!loaded)
  {
    messages.append(Tr("error while loading JSON: "));
    messages.append(loader.GetErrors().join(QLatin1Char('\n')));
    return 2;
  }

  if (!outputFolder.isEmpty() && !QFileInfo(outputFolder).isDir())
  {
    messages.append(Tr("Output dir doesn't exist."));
    return 2;
  }

  const QString boardPath = ExpandPath(boardFile);
  const std::unique_ptr<oDrawing> drawing = ReadDrawingFile(boardPath, tFileLocation(boardPath), true);
  if (!drawing)
  {
    messages.append(Tr("Invalid board"));
    return 2;
  }
  messages.append(Tr("The CAM job processor is not available in this program."));
  return 2;
}

// ---------------------------------------------------------------- batch step

bool RunBatchWork(const cArgsTalvo& args, int& exitCode)
{
  const tCamOptions& cam = args.CamOptions;
  if (cam.CamJob == QLatin1String("?"))
  {
    PrintDeviceListUnavailable();
    exitCode = 2;
    return true;
  }
  if (!args.ExecuteCam)
    return false;

  QStringList messages;
  const int result = RunCamJobFromOptions(cam.CamJob, args.FileName, cam.GerberX2ConfigFile,
                                          cam.GerberX2Config, cam.OutputFile, messages);
  if (result != 0 && !messages.isEmpty())
    ShowError(TranslateInContext(kContext, messages.join(QLatin1Char('\n'))));
  exitCode = result;
  return true;
}
