// Batch CAM work from the command line: the device list ("-d?") and one CAM
// job run without windows ("-X"), turned into the process exit code.
//
// The CAM processor (device drivers, job model and output writers) is not
// part of this program. A run checks what it is given (the job, the output
// folder and the board), then reports that the processor is not available
// and fails with code 2.
#pragma once

#include <QString>
#include <QStringList>

class cArgsTalvo;

// Lists the CAM devices when "-d" is "?" (true then; the list is not
// available, which is said on the standard error stream).
bool ListCamDevices();
// The older device-driver output: not available, shown as an error; 2.
int RunCamDeviceJob();

// Runs one CAM job; returns 2, failures are appended to messages.
int RunCamJobFromOptions(const QString& device, const QString& boardFile,
                         const QString& jobFilePath, const QString& jobText,
                         const QString& outputFolder, QStringList& messages);

// The batch step of the start-up: true when the run is taken over; exitCode
// then holds the code the program ends with.
bool RunBatchWork(const cArgsTalvo& args, int& exitCode);
