// The plot devices of the device definition file: creating a device from its
// section and drawing a drawing onto it pass after pass.
#pragma once

#include <QString>

#include <memory>

class cBitSet;
class cPlotDevice;
class oDrawing;

// The device of the section named deviceName (compared in upper case) of the
// definition file: its first entry "Type" picks the class, the device reads
// the rest of the section while the option set's override threshold is
// level (so that options set at that level or stronger keep their values).
// Null after the reason was shown (unknown section or type, a refused entry,
// a file that cannot be read).
std::unique_ptr<cPlotDevice> CreatePlotDevice(const QString& definitionPath, const QString& deviceName, int level);

// Opens the device's output for the drawing's area, draws the drawing's
// layers of the set on it until the device reports the output complete,
// and closes the output. False when the output could not be opened, the
// device stopped or the user aborted.
bool PlotDrawing(cPlotDevice& device, oDrawing& drawing, const cBitSet& layers);
