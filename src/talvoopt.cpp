// The programs' option set.
#include "talvoopt.h"

#include "cstools.h"

#include <QFile>

#include <cfloat>
#include <climits>
#include <cstddef>
#include <cstring>

namespace
{
cArgsTalvo* g_TalvoArgs = nullptr;

}  // namespace

const uint8_t DefaultLayerPens[256] = {
  // 0..15
  0, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1,
  // 16..31
  2, 6, 6, 4, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
  // 32..47
  8, 4, 4, 1, 1, 1, 1, 3, 3, 1, 2, 6, 8, 8, 5, 8,
  // 48..63
  8, 8, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  // 64..79
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  // 80..95
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 2, 4, 3, 6,
  // 96..111
  6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  // 112..127
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  // 128..143
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  // 144..159
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  // 160..175
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  // 176..191
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  // 192..207
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  // 208..223
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  // 224..239
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  // 240..255
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0,
};

// ---------------------------------------------------------------------------
// tCamOptions

tCamOptions::tCamOptions()
{
  memset(static_cast<tCamPlainOptions*>(this), 0, sizeof(tCamPlainOptions));
}

tCamOptions::tCamOptions(const tCamOptions& other) : tCamOptions()
{
  *this = other;
  GerberX2Config = other.GerberX2Config;
  GerberX2ConfigFile = other.GerberX2ConfigFile;
}

tCamOptions& tCamOptions::operator=(const tCamOptions& other)
{
  if (this == &other)
    return *this;
  memcpy(static_cast<tCamPlainOptions*>(this), static_cast<const tCamPlainOptions*>(&other),
         sizeof(tCamPlainOptions));
  WheelFile = other.WheelFile;
  RackFile = other.RackFile;
  CamJob = other.CamJob;
  OutputFile = other.OutputFile;
  OutputFolder = other.OutputFolder;
  return *this;
}

uint32_t tCamOptions::Checksum() const
{
  // The plain part field by field, with zero bytes where the layout leaves
  // gaps, so the result does not depend on what padding happens to hold.
  BinaryWriter writer(0);
  const auto* base = reinterpret_cast<const unsigned char*>(static_cast<const tCamPlainOptions*>(this));
  size_t written = 0;
  auto field = [&](size_t offset, size_t size) {
    for (; written < offset; ++written)
      writer.WriteByte(0);
    writer.WriteBytes(base + offset, size);
    written = offset + size;
  };
#define TALVO_CAM_FIELD(name) field(offsetof(tCamPlainOptions, name), sizeof(tCamPlainOptions::name))
  TALVO_CAM_FIELD(PositiveCoordinates);
  TALVO_CAM_FIELD(FillPads);
  TALVO_CAM_FIELD(QuickPlot);
  TALVO_CAM_FIELD(PageHeight);
  TALVO_CAM_FIELD(PageWidth);
  TALVO_CAM_FIELD(LayerPens);
  TALVO_CAM_FIELD(OptimizePenMovement);
  TALVO_CAM_FIELD(PenDiameter);
  TALVO_CAM_FIELD(ScaleFactor);
  TALVO_CAM_FIELD(OffsetX);
  TALVO_CAM_FIELD(OffsetY);
  TALVO_CAM_FIELD(PenVelocity);
  TALVO_CAM_FIELD(DrawToleranceMinus);
  TALVO_CAM_FIELD(DrawTolerancePlus);
  TALVO_CAM_FIELD(FlashToleranceMinus);
  TALVO_CAM_FIELD(FlashTolerancePlus);
  TALVO_CAM_FIELD(EmulateApertures);
  TALVO_CAM_FIELD(DrillToleranceMinus);
  TALVO_CAM_FIELD(DrillTolerancePlus);
  TALVO_CAM_FIELD(MirrorOutput);
  TALVO_CAM_FIELD(RotateOutput);
  TALVO_CAM_FIELD(UpsideDown);
#undef TALVO_CAM_FIELD
  for (; written < sizeof(tCamPlainOptions); ++written)
    writer.WriteByte(0);
  writer.WriteString(WheelFile);
  writer.WriteString(RackFile);
  writer.WriteString(CamJob);
  writer.WriteString(OutputFile);
  return writer.Checksum();
}

// ---------------------------------------------------------------------------
// cArgsTalvo

cArgsTalvo::cArgsTalvo(const QString& banner, const QString& programName,
                       const QStringList& arguments, const QString& syntaxTail,
                       const QString& environmentVariable)
  : cArguments(banner, programName, arguments, syntaxTail, environmentVariable)
{
  tCamOptions& cam = CamOptions;
  const double inf = 2147483647.0;
  const double negInf = -2147483648.0;
  AddOption(new cOptionString('A', QStringLiteral("Assembly variant"), &AssemblyVariant));
  AddOption(new cOptionString('C', QStringLiteral("execute the given Command"), &Command));
  AddOption(new cOptionDoubles('D', QStringLiteral("Draw tolerance (0.1 = 10%)"),
                               &cam.DrawToleranceMinus, &cam.DrawTolerancePlus, 0, -1, 1));
  AddOption(new cOptionDoubles('E', QStringLiteral("drill tolErance (0.1 = 10%)"),
                               &cam.DrillToleranceMinus, &cam.DrillTolerancePlus, 0, -1, 1));
  AddOption(new cOptionDoubles('F', QStringLiteral("Flash tolerance (0.1 = 10%)"),
                               &cam.FlashToleranceMinus, &cam.FlashTolerancePlus, 0, -1, 1));
  AddOption(new cOptionFlag('N', QStringLiteral("No command line prompts"), &NoPrompts, false));
  AddOption(new cOptionFlag('O', QStringLiteral("Optimize pen movement"),
                            &cam.OptimizePenMovement, true));
  AddOption(new cOptionUcharA('P', QStringLiteral("plotter Pen (layer=pen)"), cam.LayerPens,
                              DefaultLayerPens, 1, 255, 0, 255));
  AddOption(new cOptionString('R', QStringLiteral("drill Rack file"), &cam.RackFile));
  AddOption(new cOptionFile('S', QStringLiteral("Scriptfile"), &ScriptFile, "talvo.scr"));
  AddOption(new cOptionString('U', QStringLiteral("User settings"), &UserSettings));
  AddOption(new cOptionString('W', QStringLiteral("aperture Wheel file"), &cam.WheelFile));
  AddOption(new cOptionFlag('X', QStringLiteral("eXecute CAM processor"), &ExecuteCam, false));
  AddOption(new cOptionObsolete('a'));
  AddOption(new cOptionFlag('c', QStringLiteral("positive Coordinates"),
                            &cam.PositiveCoordinates, true));
  AddOption(new cOptionString(
    'd',
    QStringLiteral(
      "CAMJOB to run a JSON CAM job or a legacy device name (-d? for legacy DEVICE list)"),
    &cam.CamJob));
  AddOption(new cOptionFlag('e', QStringLiteral("Emulate apertures"), &cam.EmulateApertures,
                            false));
  AddOption(new cOptionFlag('f', QStringLiteral("Fill pads"), &cam.FillPads, true));
  AddOption(new cOptionString('g', QStringLiteral("Gerber X2 configuration (JSON)"),
                              &cam.GerberX2Config));
  AddOption(new cOptionUnit('h', QStringLiteral("page Height (inch)"), &cam.PageHeight, 12, 1,
                            inf, 3));
  AddOption(new cOptionString('j', QStringLiteral("path to Gerber X2 configuration file"),
                              &cam.GerberX2ConfigFile));
  AddOption(new cOptionFlag('m', QStringLiteral("Mirror output"), &cam.MirrorOutput, false));
  AddOption(new cOptionString('o', QStringLiteral("Output filename"), &cam.OutputFile));
  AddOption(new cOptionUnit('p', QStringLiteral("Pen diameter (mm)"), &cam.PenDiameter, 0, 0,
                            10, 1));
  AddOption(new cOptionFlag('q', QStringLiteral("Quick plot"), &cam.QuickPlot, false));
  AddOption(new cOptionFlag('r', QStringLiteral("Rotate output 90 degrees"), &cam.RotateOutput,
                            false));
  AddOption(new cOptionDouble('s', QStringLiteral("Scale factor"), &cam.ScaleFactor, 1.0,
                              -DBL_MAX, DBL_MAX));
  AddOption(new cOptionObsolete('t'));
  AddOption(new cOptionFlag('u', QStringLiteral("output Upside down"), &cam.UpsideDown, false));
  AddOption(new cOptionDouble('v', QStringLiteral("pen Velocity"), &cam.PenVelocity, 0, 0,
                              DBL_MAX));
  AddOption(new cOptionUnit('w', QStringLiteral("page Width (inch)"), &cam.PageWidth, 8, 1, inf,
                            3));
  AddOption(new cOptionUnit('x', QStringLiteral("offset X (inch)"), &cam.OffsetX, 0, negInf, inf,
                            3));
  AddOption(new cOptionUnit('y', QStringLiteral("offset Y (inch)"), &cam.OffsetY, 0, negInf, inf,
                            3));
}

cArgsTalvo::~cArgsTalvo()
{
  if (g_TalvoArgs == this)
    g_TalvoArgs = nullptr;
  while (!Layers.isEmpty())
    Layers.removeLast();
}

bool cArgsTalvo::HandleArgument(const QString& argument)
{
  if (FileName.isEmpty())
    FileName = argument;
  else
    Layers.append(QFile::encodeName(argument));
  return true;
}

bool cArgsTalvo::Parse()
{
  return cArguments::Parse();
}

cArgsTalvo* TalvoArgs()
{
  return g_TalvoArgs;
}

void SetTalvoArgs(cArgsTalvo* args)
{
  g_TalvoArgs = args;
}
