// The base of every output device that writes a file (pen plotters,
// photoplotter, drill station, generic text device): the device-definition
// keywords all of them share, the conversion from drawing units to device
// steps, opening the output (page and scale checks, fitting on a page limit,
// output file placeholders, the companion information file) and the INIT and
// RESET sequences at the start and end of the output.
#pragma once

#include "anyplotdevice.h"
#include "binarystring.h"
#include "cfgparser.h"

#include <QString>

#include <cstdint>
#include <memory>

class cBitSet;
class cFile;
struct tCamOptions;

// Option mask bits: which CAM options apply to a device.
enum ePlotOptionMask : uint32_t
{
  POM_OFFSET = 0x0001,
  POM_PEN_PER_LAYER = 0x0002,
  POM_SCALE = 0x0004,
  POM_WHEEL = 0x0008,
  POM_DRAW_FLASH_TOLERANCE = 0x0010,
  POM_EMULATE_APERTURES = 0x0020,
  POM_RACK = 0x0040,
  POM_DRILL_TOLERANCE = 0x0080,
  POM_PEN_DIAMETER_VELOCITY = 0x0400,
  POM_PEN_VELOCITY = 0x0800,
  POM_PAGE_SIZE = 0x1000,
  POM_HOLES = 0x2000
};

// The CAM options of the run: those of the programs' option set, or built-in
// defaults while there is none.
tCamOptions& CurrentCamOptions();
// Offers a device-definition value to the CAM option bound to target (a
// value set at the current definition level or stronger is kept).
void HandDefinitionValue(const void* source, const void* target, int index = -1);
// The process-wide pen per layer number, 256 entries.
uint8_t* PlotPenTable();

class cPlotDevice : public AnyPlotDevice, public cCfgParser
{
public:
  cPlotDevice();
  ~cPlotDevice() override;

  // Device steps per drawing unit: resolution x correction x scale.
  void GetScaleFactors(double& scaleX, double& scaleY) const override;
  // Every device draws its own lines.
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override = 0;

  // LONG, OUTPUT, INIT, RESET, RESX, RESY, CORRECTX, CORRECTY, OFFSETX,
  // OFFSETY, WIDTH, HEIGHT and COLOR.1 to COLOR.255; any other key is
  // refused.
  bool HandleEntry(const QString& key, const QString& value, const QString& index) override;

  // Writes the init or the reset sequence to the output; false when the
  // write fails.
  virtual bool WriteOutput();
  virtual bool WriteOutputRaw();
  // Prepares the output for the plotted area (x1, y1)-(x2, y2) of the
  // drawing (drawing units); true when plotting can begin. Every failure is
  // shown as an error.
  virtual bool OpenOutput(const QString& drawingPath, const cBitSet* layers, int32_t x1, int32_t y1, int32_t x2,
                          int32_t y2);
  // Writes the reset sequence and closes the output file, when one is open.
  virtual void CloseOutput();

  // Opens the next output file (closing the one before); its name is given
  // back when asked for.
  bool OpenFile(QString* fileName = nullptr);
  // True when the name can be used for an output file (else shown).
  bool ValidateOutputName(const QString& name);
  // "text", "text (n pages)" or "text page p of n" in the status line.
  void ShowPageStatus(const QString& text, int page, int pages);
  // "text" or "text pen n".
  void ShowPenStatus(const QString& text, int pen);
  void SetProgress(int done, int total);

  int Progress() const { return m_Progress; }
  const QString& Description() const { return m_Description; }
  const QString& OutputName() const { return m_OutputName; }
  const QString& InfoFileName() const { return m_InfoFileName; }
  int FilesOpened() const { return m_FilesOpened; }
  uint32_t OptionMask() const { return m_OptionMask; }
  double Scale() const { return m_Scale; }
  int32_t ResolutionX() const { return m_ResolutionX; }
  int32_t ResolutionY() const { return m_ResolutionY; }
  int32_t OffsetX() const { return m_OffsetX; }
  int32_t OffsetY() const { return m_OffsetY; }
  int32_t PageWidth() const { return m_PageWidth; }
  int32_t PageHeight() const { return m_PageHeight; }
  bool Stopped() const { return m_Stop; }
  void SetStop(bool stop) { m_Stop = stop; }
  bool IsDrillDevice() const { return m_DrillDevice; }
  // Whether the drawing is a board or a package (the page-limit question is
  // asked only then).
  void SetBoardLike(bool on) { m_BoardLike = on; }
  cFile* OutputFile() const { return m_OutputFile.get(); }
  uint8_t* PenTable() const { return m_PenTable; }
  const cBinaryString& InitSequence() const { return m_Init; }
  const cBinaryString& ResetSequence() const { return m_Reset; }

protected:
  // The translated text in the context of this module.
  static QString Tr(const char* text);

  int m_Progress = 1;
  std::unique_ptr<cFile> m_OutputFile;
  QString m_InfoSuffix;
  QString m_InfoFileName;
  QString m_OutputName;
  int m_FilesOpened = 0;
  QString m_Description;
  cBinaryString m_Init{10, 20};
  cBinaryString m_Reset{10, 20};
  int32_t m_ResolutionX = 1000;
  int32_t m_ResolutionY = 1000;
  double m_CorrectionX = 1.0;
  double m_CorrectionY = 1.0;
  int32_t m_OffsetX = 0;
  int32_t m_OffsetY = 0;
  int32_t m_PageWidth = 65024000;
  int32_t m_PageHeight = 97536000;
  double m_Scale = 1.0;
  bool m_DrillDevice = false;
  // Whether a layer span other than the full span has been used since the
  // output was opened.
  bool m_PartialSpanUsed = false;
  uint32_t m_OptionMask = POM_OFFSET | POM_SCALE;
  uint8_t* m_PenTable;
  bool m_Stop = false;
  bool m_BoardLike = false;

private:
  // Expands the placeholders of name for the pass letter ('D' or 'I');
  // false after showing the error of an unknown placeholder.
  bool ExpandPlaceholders(QString& name, QChar pass, const QString& drawingPath);
  // The largest scale of at most 0.001 steps that fits the area on pages
  // pages; false when the user cancels the question.
  bool FitOnPages(int pages, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
};
