// Batch CAM work from the command line.
#include "batchcam.h"

#include "cstools.h"
#include "jsonloader.h"
#include "messages.h"
#include "paths.h"
#include "talvoopt.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace
{
// The batch step belongs to the application object's start-up; its texts are
// translated there.
const char* const kContext = "application/talvoapp_private";

QString Tr(const char* text)
{
  return TranslateInContext(kContext, text);
}

cCamProcessorServices* g_CamServices = nullptr;
cDrawingFileServices* g_DrawingServices = nullptr;

void PrintDeviceListUnavailable()
{
  const QByteArray text =
    Tr("The list of CAM device drivers is not available in this program.\n").toLocal8Bit();
  fputs(text.constData(), stderr);
  fflush(stderr);
}
}  // namespace

// ---------------------------------------------------------------- exporters

namespace CamExporter
{
void cExporterCollection::Add(const tExporterList& list)
{
  for (const tExporterPtr& exporter : list)
    if (exporter)
      exporters.append(exporter);
}

QStringList cExporterCollection::Paths() const
{
  QStringList paths;
  for (const tExporterPtr& exporter : exporters)
    paths += exporter->OutputPaths();
  return paths;
}

bool cExporterCollection::MakeFolder(const QString& path)
{
  const QString folder = QFileInfo(path).absolutePath();
  if (QFileInfo(folder).isDir())
    return true;
  return QDir().mkpath(folder);
}

void cExporterCollection::Run()
{
  for (const tExporterPtr& exporter : exporters)
    exporter->Export();
}
}  // namespace CamExporter

// ---------------------------------------------------------------- registration

void SetCamProcessorServices(cCamProcessorServices* services)
{
  g_CamServices = services;
}

cCamProcessorServices* GetCamProcessorServices()
{
  return g_CamServices;
}

void SetDrawingFileServices(cDrawingFileServices* services)
{
  g_DrawingServices = services;
}

cDrawingFileServices* GetDrawingFileServices()
{
  return g_DrawingServices;
}

// ---------------------------------------------------------------- CAM services

bool ListCamDevices()
{
  const cArgsTalvo* args = TalvoArgs();
  if (!args || args->CamOptions.CamJob != QLatin1String("?"))
    return false;
  if (g_CamServices)
    g_CamServices->ListCamDevices();
  else
    PrintDeviceListUnavailable();
  return true;
}

int RunCamDeviceJob()
{
  if (g_CamServices)
    return g_CamServices->RunCamDeviceJob() == 0 ? 0 : 2;
  ShowError(Tr("The CAM device drivers are not available in this program."));
  return 2;
}

// ---------------------------------------------------------------- drawings

oDrawing* LoadDrawingFile(const QString& path, int flag1, int flag2)
{
  if (!g_DrawingServices)
    return nullptr;
  return g_DrawingServices->ReadDrawingFile(path, flag1, flag2);
}

void DeleteDrawing(oDrawing* drawing)
{
  if (drawing && g_DrawingServices)
    g_DrawingServices->DeleteDrawing(drawing);
}

// ---------------------------------------------------------------- CAM job

int RunJsonCamJob(const QJsonObject& job, oDrawing* drawing, const QString& outputFolder,
                  QStringList& messages)
{
  QString folder = outputFolder;
  if (folder.isEmpty() && g_DrawingServices && drawing)
    folder = DirectoryOf(g_DrawingServices->DrawingFileName(drawing), false);

  if (!g_CamServices)
  {
    messages.append(Tr("The CAM job processor is not available in this program."));
    return 2;
  }
  std::unique_ptr<iJsonCamJob> camJob = g_CamServices->CreateJsonCamJob(folder);
  if (!camJob)
  {
    messages.append(Tr("The CAM job processor is not available in this program."));
    return 2;
  }
  camJob->SetDrawing(drawing);
  if (!camJob->Load(job))
  {
    messages.append(camJob->GetErrors());
    return 2;
  }

  CamExporter::cExporterCollection collection;
  for (const CamExporter::tExporterList& output : camJob->GetOutputs())
    collection.Add(output);
  for (const QString& path : collection.Paths())
    CamExporter::cExporterCollection::MakeFolder(path);
  collection.Run();
  return 0;
}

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

  if (!g_DrawingServices)
  {
    messages.append(Tr("Design files cannot be read in this program."));
    return 2;
  }
  oDrawing* drawing = LoadDrawingFile(ExpandPath(boardFile), 1, 0);
  if (!drawing)
  {
    messages.append(Tr("Invalid board"));
    return 2;
  }
  const int result = RunJsonCamJob(loader.GetObject(), drawing, outputFolder, messages);
  DeleteDrawing(drawing);
  return result;
}

// ---------------------------------------------------------------- batch step

bool RunBatchWork(const cArgsTalvo& args, int& exitCode)
{
  const tCamOptions& cam = args.CamOptions;
  if (cam.CamJob == QLatin1String("?"))
  {
    if (g_CamServices)
      g_CamServices->ListCamDevices();
    else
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
