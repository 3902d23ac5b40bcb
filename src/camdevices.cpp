// Creating plot devices from the definition file and the drawing loop.
#include "camdevices.h"

#include "bitset.h"
#include "cfgparser.h"
#include "cstools.h"
#include "messages.h"
#include "o_any.h"
#include "o_drawin.h"
#include "options.h"
#include "p_pen.h"
#include "settings.h"
#include "talvoopt.h"

#include <QFile>

#include <cstdio>
#include <cstring>

namespace
{
QString Tr(const char* text) { return TranslateInContext("camdevices", text); }

// The option set whose threshold the definition reading lowers.
class tThresholdGuard
{
public:
  tThresholdGuard(cArguments* args, int level) : m_Args(args)
  {
    if (m_Args)
    {
      m_Saved = m_Args->Threshold();
      m_Args->SetThreshold(level);
    }
  }
  ~tThresholdGuard()
  {
    if (m_Args)
      m_Args->SetThreshold(m_Saved);
  }
  tThresholdGuard(const tThresholdGuard&) = delete;
  tThresholdGuard& operator=(const tThresholdGuard&) = delete;

private:
  cArguments* m_Args;
  int m_Saved = olThreshold;
};

struct tCloseStream
{
  void operator()(FILE* stream) const { std::fclose(stream); }
};
}  // namespace

std::unique_ptr<cPlotDevice> CreatePlotDevice(const QString& definitionPath, const QString& deviceName, int level)
{
  if (definitionPath.isEmpty())
    return nullptr;
  std::unique_ptr<FILE, tCloseStream> stream(std::fopen(QFile::encodeName(definitionPath).constData(), "r"));
  if (!stream)
  {
    ShowError(Tr("Can't open file '%1'").arg(definitionPath));
    return nullptr;
  }
  cCfgParser parser(stream.get(), definitionPath);
  if (!parser.GotoSection(deviceName.toUpper(), false))
  {
    ShowError(Tr("Unknown plot device: '%1'").arg(deviceName));
    return nullptr;
  }
  QString key, value, index;
  if (parser.ReadEntry(key, value, index) != 1)
    return nullptr;
  if (key != QLatin1String("TYPE"))
  {
    parser.ReportError(Tr("'Type = ...' expected!"));
    return nullptr;
  }
  const QString type = value.toUpper();
  std::unique_ptr<cPlotDevice> device;
  if (type == QLatin1String("PENPLOTTER"))
    device.reset(new PenPlotDevice);
  else
  {
    ShowError(Tr("Unknown device type: %1").arg(type));
    return nullptr;
  }
  bool read;
  {
    tThresholdGuard threshold(TalvoArgs(), level);
    read = device->ParseEntries(&parser);
  }
  if (!read || device->State() < 0)
    return nullptr;
  return device;
}

bool PlotDrawing(cPlotDevice& device, oDrawing& drawing, const cBitSet& layers)
{
  oAny* content = drawing.GetContent();
  if (!content)
    return false;
  const tRect area = content->GetBoundingRect();
  device.SetBoardLike(drawing.IsBoardLike());
  device.SetTextSettingsFrom(drawing);
  if (!device.OpenOutput(drawing.GetFileName(), &layers, area.x1, area.y1, area.x2, area.y2))
    return false;

  // Only the layers of the set are drawn; the table comes back afterwards.
  tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
  uint8_t saved[256];
  std::memcpy(saved, table.flags, sizeof saved);
  for (int layer = 0; layer < 256; ++layer)
    table.flags[layer] = uint8_t(layers.Contains(layer) ? saved[layer] | 0x07 : saved[layer] & ~0x07);

  bool complete = false;
  while (!device.Stopped() && ClearStatus())
  {
    content->Draw(&device, &drawing.EditParameters(), tTransform::Identity());
    if (device.Flush())
    {
      complete = true;
      break;
    }
  }
  std::memcpy(table.flags, saved, sizeof saved);
  device.CloseOutput();
  return complete;
}
