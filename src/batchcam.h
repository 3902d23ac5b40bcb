// Batch CAM work from the command line: the device list ("-d?") and one CAM
// job run without windows ("-X"), turned into the process exit code.
//
// A device run ("-X" with a device name of the device definition file
// talvo.def) plots the drawing's layers through that device. The CAM job
// processor (job model and output writers) is not part of this program: a
// job run checks what it is given (the job, the output folder and the
// board), then reports that the processor is not available and fails with
// code 2.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class cArgsTalvo;

// The device definition file talvo.def of the installation; an empty text
// after saying that it cannot be found (in an error box, or on the standard
// error stream without showError).
QString LocateDeviceDefinitions(bool showError);
// Lists the CAM devices of the definition file (name and description, sorted
// by name) when "-d" is "?" (true then).
bool ListCamDevices();
// Plots the drawing file's layers (numbers or names, a name also by its
// beginning) into the output file through the device of the definition
// file, which reads its section at the level given; 0 on success, 2 after
// showing what failed.
int RunCamDeviceJob(const QString& device, const QString& drawingFile, const QString& outputFile,
                    const QList<QByteArray>& layers, int level);

// Runs one CAM job; returns 2, failures are appended to messages. A device
// name other than "CAMJOB" runs that device with the output file and layers
// of the programs' option set.
int RunCamJobFromOptions(const QString& device, const QString& boardFile,
                         const QString& jobFilePath, const QString& jobText,
                         const QString& outputFolder, QStringList& messages);

// The batch step of the start-up: true when the run is taken over; exitCode
// then holds the code the program ends with.
bool RunBatchWork(cArgsTalvo& args, int& exitCode);
