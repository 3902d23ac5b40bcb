// The programs' option set: the 33 single-letter options, the CAM output
// option record and the plain arguments (drawing file and layer names).
#pragma once

#include "options.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The plain part of the CAM output options: zero-filled when the record is
// made and copied as a whole.
struct tCamPlainOptions
{
  bool PositiveCoordinates;   // -c
  bool FillPads;              // -f
  bool QuickPlot;             // -q
  int32_t PageHeight;         // -h, internal units
  int32_t PageWidth;          // -w, internal units
  uint8_t LayerPens[256];     // -P, pen per layer number
  bool OptimizePenMovement;   // -O
  int32_t PenDiameter;        // -p, internal units
  double ScaleFactor;         // -s
  int32_t OffsetX;            // -x, internal units
  int32_t OffsetY;            // -y, internal units
  double PenVelocity;         // -v
  double DrawToleranceMinus;  // -D
  double DrawTolerancePlus;
  double FlashToleranceMinus; // -F
  double FlashTolerancePlus;
  bool EmulateApertures;      // -e
  double DrillToleranceMinus; // -E
  double DrillTolerancePlus;
  bool MirrorOutput;          // -m
  bool RotateOutput;          // -r
  bool UpsideDown;            // -u
};

// The option record of one CAM output.
struct tCamOptions : tCamPlainOptions
{
  tCamOptions();
  tCamOptions(const tCamOptions& other);
  // Copies the plain part and WheelFile, RackFile, CamJob, OutputFile and
  // OutputFolder; the two Gerber X2 texts keep their values.
  tCamOptions& operator=(const tCamOptions& other);

  // Running checksum over the plain part and four texts, to tell whether a
  // job changed.
  uint32_t Checksum() const;

  QString WheelFile;          // -W
  QString RackFile;           // -R
  QString CamJob;             // -d: "CAMJOB", a legacy device name or "?"
  QString OutputFile;         // -o
  QString GerberX2Config;     // -g
  QString GerberX2ConfigFile; // -j
  QString OutputFolder;       // no option
};

// The built-in pen table (default of -P), 256 entries.
extern const uint8_t DefaultLayerPens[256];

class cArgsTalvo : public cArguments
{
public:
  cArgsTalvo(const QString& banner, const QString& programName, const QStringList& arguments,
             const QString& syntaxTail, const QString& environmentVariable);
  ~cArgsTalvo() override;

  bool HandleArgument(const QString& argument) override;
  bool Parse() override;

  tCamOptions CamOptions;
  bool ExecuteCam = false;     // -X
  bool NoPrompts = false;      // -N
  QString AssemblyVariant;     // -A (null when not given)
  QString ScriptFile;          // -S ("talvo.scr")
  QString UserSettings;        // -U (null when not given)
  QString Command;             // -C (null when not given)
  QString FileName;            // first plain argument (null when none)
  QList<QByteArray> Layers;    // further plain arguments, 8-bit

  int LayerCount() const { return Layers.size(); }
};

// The global option set of the run (null before start-up creates it and
// after shut-down deletes it). The caller keeps ownership.
cArgsTalvo* TalvoArgs();
void SetTalvoArgs(cArgsTalvo* args);
