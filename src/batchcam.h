// Batch CAM work from the command line: the device list ("-d?") and one CAM
// job run without windows ("-X"), turned into the process exit code.
//
// The CAM job model, the output writers, the older device-driver output and
// the reading of design files belong to later subsystems; they are reached
// through the registration points below. While nothing is registered the
// batch run reports that the service is unavailable and fails with code 2.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class cArgsTalvo;
class oDrawing;

// ---------------------------------------------------------------- exporters

namespace CamExporter
{
// One output writer of a CAM job.
class ICamExporter
{
public:
  virtual ~ICamExporter() = default;
  // The paths of the files this exporter will write.
  virtual QStringList OutputPaths() const = 0;
  // Writes the files; failures are reported by the exporter itself.
  virtual bool Export() = 0;
};

using tExporterPtr = std::shared_ptr<ICamExporter>;
using tExporterList = QList<tExporterPtr>;

// An ordered collection of exporters.
class cExporterCollection
{
public:
  void Add(const tExporterList& exporters);
  // The announced output paths, in collection order.
  QStringList Paths() const;
  // Creates the folder of path (with all missing parents) when it does not
  // exist yet; true when the folder exists afterwards.
  static bool MakeFolder(const QString& path);
  // Runs every exporter in collection order; results are ignored.
  void Run();
  int Count() const { return exporters.size(); }

private:
  tExporterList exporters;
};
}  // namespace CamExporter

// ---------------------------------------------------------------- CAM services

// The CAM job model (JSON form) as batch work uses it.
class iJsonCamJob
{
public:
  virtual ~iJsonCamJob() = default;
  // The drawing whose outputs are made.
  virtual void SetDrawing(oDrawing* drawing) = 0;
  // True when the job is valid.
  virtual bool Load(const QJsonObject& job) = 0;
  // The error texts of a failed load.
  virtual QStringList GetErrors() const = 0;
  // The job's outputs in job order, each with its exporters.
  virtual QList<CamExporter::tExporterList> GetOutputs() const = 0;
};

// What the CAM processor subsystem offers to batch work. One instance is
// registered when that subsystem is built in.
class cCamProcessorServices
{
public:
  virtual ~cCamProcessorServices() = default;
  // Prints the device list when "-d" is "?"; returns whether it was "?".
  virtual bool ListCamDevices() = 0;
  // The older device-driver output; reads the option set itself. 0 or 2.
  virtual int RunCamDeviceJob() = 0;
  // A new job model bound to the output folder.
  virtual std::unique_ptr<iJsonCamJob> CreateJsonCamJob(const QString& outputFolder) = 0;
};
void SetCamProcessorServices(cCamProcessorServices* services);  // null removes it
cCamProcessorServices* GetCamProcessorServices();

// ---------------------------------------------------------------- design files

// What the design object core offers to batch work: reading a drawing file
// (the reader reports its own failures), the drawing's full file name and
// deleting a drawing.
class cDrawingFileServices
{
public:
  virtual ~cDrawingFileServices() = default;
  // A new drawing that the caller owns (free it with DeleteDrawing), or null.
  // The reader makes the local file location for the path.
  virtual oDrawing* ReadDrawingFile(const QString& path, int flag1, int flag2) = 0;
  virtual QString DrawingFileName(const oDrawing* drawing) = 0;
  virtual void DeleteDrawing(oDrawing* drawing) = 0;
};
void SetDrawingFileServices(cDrawingFileServices* services);  // null removes it
cDrawingFileServices* GetDrawingFileServices();

// ---------------------------------------------------------------- batch work

// Lists the CAM devices when "-d" is "?" (true then, also when the list is
// not available).
bool ListCamDevices();
// The older device-driver output, 0 or 2 (2 when not available).
int RunCamDeviceJob();

// Reads a drawing file; null on failure or when reading design files is not
// available. The caller frees it with DeleteDrawing.
oDrawing* LoadDrawingFile(const QString& path, int flag1, int flag2);
void DeleteDrawing(oDrawing* drawing);

// Runs one CAM job; returns 0 or 2, failures are appended to messages.
int RunCamJobFromOptions(const QString& device, const QString& boardFile,
                         const QString& jobFilePath, const QString& jobText,
                         const QString& outputFolder, QStringList& messages);
int RunJsonCamJob(const QJsonObject& job, oDrawing* drawing, const QString& outputFolder,
                  QStringList& messages);

// The batch step of the start-up: true when the run is taken over; exitCode
// then holds the code the program ends with.
bool RunBatchWork(const cArgsTalvo& args, int& exitCode);
