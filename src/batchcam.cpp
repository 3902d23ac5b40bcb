// Batch CAM work from the command line.
#include "batchcam.h"

#include "bitset.h"
#include "camdevices.h"
#include "cfgparser.h"
#include "cstools.h"
#include "drawingfiles.h"
#include "files.h"
#include "filelocation.h"
#include "jsonloader.h"
#include "messages.h"
#include "o_drawin.h"
#include "o_layer.h"
#include "p_device.h"
#include "paths.h"
#include "talvoopt.h"

#include <QFileInfo>

#include <algorithm>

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

// Makes the option set the current one of the run while it lives (the plot
// devices read and write the CAM options of the current set).
class tCurrentArgs
{
public:
  explicit tCurrentArgs(cArgsTalvo& args) : m_Saved(TalvoArgs()) { SetTalvoArgs(&args); }
  ~tCurrentArgs() { SetTalvoArgs(m_Saved); }
  tCurrentArgs(const tCurrentArgs&) = delete;
  tCurrentArgs& operator=(const tCurrentArgs&) = delete;

private:
  cArgsTalvo* m_Saved;
};

// Layer numbers or names of the arguments in the drawing; false after
// showing the first that names no layer.
bool LayersOf(const oDrawing& drawing, const QList<QByteArray>& arguments, cBitSet& layers)
{
  for (const QByteArray& argument : arguments)
  {
    const QString text = QString::fromLocal8Bit(argument);
    bool isNumber = false;
    const int number = text.toInt(&isNumber, 10);
    const oLayer* layer = isNumber ? drawing.FindLayer(number) : drawing.FindLayerByName(text, true);
    if (!layer)
    {
      ShowError(Tr("Unknown layer: %1").arg(text));
      return false;
    }
    layers.Include(layer->GetNumber());
  }
  return true;
}
}  // namespace

// ---------------------------------------------------------------- CAM services

QString LocateDeviceDefinitions(bool showError)
{
  const QString path = FindProgramDataFile(QStringLiteral(".def"));
  if (!path.isEmpty())
    return path;
  const QString message = Tr("Can't locate file '%1'").arg(QStringLiteral("talvo.def"));
  if (showError)
    ShowError(message);
  else
  {
    fputs((message + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    fflush(stderr);
  }
  return path;
}

bool ListCamDevices()
{
  const cArgsTalvo* args = TalvoArgs();
  if (!args || args->CamOptions.CamJob != QLatin1String("?"))
    return false;
  // The list may be asked for in the graphical program before any window
  // exists: a missing file is said on the error stream, not in a box.
  const QString path = LocateDeviceDefinitions(false);
  if (path.isEmpty())
    return true;
  cFile file(path, "r");
  if (!file.IsOpen())
    return true;
  cCfgParser parser(file.Stream(), path);
  QStringList names = parser.GetSectionNames();
  std::sort(names.begin(), names.end());
  QByteArray text = Tr("Available CAM device drivers:\n").toLocal8Bit() + '\n';
  for (const QString& name : names)
  {
    const QString description = parser.GetEntryValue(name, QStringLiteral("LONG"));
    text += QStringLiteral("%1 %2\n").arg(name, -16).arg(description).toLocal8Bit();
  }
  fputs(text.constData(), stdout);
  fflush(stdout);
  return true;
}

int RunCamDeviceJob(const QString& device, const QString& drawingFile, const QString& outputFile,
                    const QList<QByteArray>& layerArguments, int level)
{
  if (drawingFile.isEmpty())
  {
    ShowError(Tr("No board or schematic file loaded!"));
    return 2;
  }
  if (device.isEmpty())
  {
    ShowError(Tr("No device specified!"));
    return 2;
  }
  if (outputFile.isEmpty())
  {
    ShowError(Tr("No output file specified!"));
    return 2;
  }
  const QString definitions = LocateDeviceDefinitions(true);
  if (definitions.isEmpty())
    return 2;
  const std::unique_ptr<cPlotDevice> plotter = CreatePlotDevice(definitions, device, level);
  if (!plotter)
    return 2;
  const QString path = ExpandPath(drawingFile);
  const std::unique_ptr<oDrawing> drawing = ReadDrawingFile(path, tFileLocation(path), false);
  if (!drawing)
    return 2;
  cBitSet layers;
  if (!LayersOf(*drawing, layerArguments, layers))
    return 2;
  if (layers.IsEmpty())
  {
    ShowError(Tr("No layers specified!"));
    return 2;
  }
  SetStatusPrefix(QStringLiteral("CAM Processor: %1").arg(plotter->Description()));
  const int result = PlotDrawing(*plotter, *drawing, layers) ? 0 : 2;
  SetStatusPrefix(result == 0 ? Tr("finished.") : QString());
  return result;
}

// ---------------------------------------------------------------- CAM job

int RunCamJobFromOptions(const QString& device, const QString& boardFile,
                         const QString& jobFilePath, const QString& jobText,
                         const QString& outputFolder, QStringList& messages)
{
  if (device != QLatin1String("CAMJOB"))
  {
    const cArgsTalvo* args = TalvoArgs();
    const cOption* option = args ? args->FindOption('d') : nullptr;
    return RunCamDeviceJob(device, boardFile, args ? args->CamOptions.OutputFile : QString(),
                           args ? args->Layers : QList<QByteArray>(), option ? option->Level() : olThreshold);
  }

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

bool RunBatchWork(cArgsTalvo& args, int& exitCode)
{
  const tCamOptions& cam = args.CamOptions;
  if (cam.CamJob == QLatin1String("?"))
  {
    const tCurrentArgs current(args);
    ListCamDevices();
    exitCode = 2;
    return true;
  }
  if (!args.ExecuteCam)
    return false;
  if (cam.CamJob != QLatin1String("CAMJOB"))
  {
    const tCurrentArgs current(args);
    const cOption* option = args.FindOption('d');
    exitCode = RunCamDeviceJob(cam.CamJob, args.FileName, cam.OutputFile, args.Layers,
                               option ? option->Level() : olThreshold);
    return true;
  }

  QStringList messages;
  const int result = RunCamJobFromOptions(cam.CamJob, args.FileName, cam.GerberX2ConfigFile,
                                          cam.GerberX2Config, cam.OutputFile, messages);
  if (result != 0 && !messages.isEmpty())
    ShowError(TranslateInContext(kContext, messages.join(QLatin1Char('\n'))));
  exitCode = result;
  return true;
}
