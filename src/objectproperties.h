// The object property record.
//
// tObjectProperties carries the values of a design object's properties so
// that editing surfaces (the property inspector, the property tables, the
// paint roller) read and change objects without knowing their classes. An
// object fills a record with the values it has and marks their ids in
// `Present` (oAny::GetProperties); a record whose `Changed` set names some
// ids is handed back to an object, which applies exactly those ids through
// its undoable property setters and clears each id once applied
// (oAny::SetProperties).
//
// Every property is named by a small integer id (ePropertyId, o_any.h): 0 to
// 115; 116 asks for every property that differs. Some ids cover several
// fields (7 the two SMD sizes, 40 the four dimension line sizes, 41 the unit
// with its visibility and precision, 80 the module name, prefix and size);
// 67/68, 70/71 and 73/74 are the coordinates of the first, second and third
// point and 69, 72 and 75 stand for a move of that point.
#pragma once

#include "bitset.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct tObjectProperties
{
  tObjectProperties() = default;
  tObjectProperties(const tObjectProperties& other) = default;
  tObjectProperties(tObjectProperties&& other) noexcept = default;
  tObjectProperties& operator=(const tObjectProperties& other) = default;
  tObjectProperties& operator=(tObjectProperties&& other) noexcept = default;
  ~tObjectProperties() = default;

  // Compares this record with the other: marks in `Changed` the id of every
  // field that differs (texts of the ids 83 to 108 only when compareTexts is
  // set), then takes over all of the other's values except the six
  // coordinates, which stay; the six deltas receive the other's coordinate
  // minus the own one.
  void CompareWith(const tObjectProperties& other, bool compareTexts);

  void SetPresentIds(const cBitSet& ids) { Present = ids; }
  cBitSet GetChangedIds() const { return Changed; }
  bool IsChanged(int id) const { return Changed.Contains(id); }

  // Marks an id as present (and, when asked, as changeable).
  void MarkPresent(int id, bool changeable = false)
  {
    Present.Include(id);
    if (changeable)
      Changeable.Include(id);
  }
  // Whether the id is marked changed; clears the mark when it was (an
  // object applying the record takes each id once).
  bool TakeChanged(int id)
  {
    if (!Changed.Contains(id))
      return false;
    Changed.Exclude(id);
    return true;
  }

  cBitSet Present;     // ids the described object(s) have
  cBitSet Changeable;  // ids that may be changed on the described object(s)
  cBitSet Changed;     // ids marked as changed

  bool AirwiresHidden = false;    // 66
  bool Thermals = false;          // 12
  bool Orphans = false;           // 13
  bool Cream = false;             // 14
  bool Stop = false;              // 15
  bool First = false;             // 16
  bool Locked = false;            // 61
  bool Populate = false;          // 43
  bool ShowAnnotations = false;   // 110
  bool Selectable = false;        // 111
  bool UnitVisible = false;       // 41
  int Precision = 0;              // 41
  int Rank = 0;                   // 11
  int32_t Width = 0;              // 1
  int32_t Diameter = 0;           // 4
  int32_t Drill = 0;              // 5
  int32_t TitleSize = 0;          // 113
  int32_t X = 0, Y = 0;           // 67, 68 (69: the first point)
  int32_t X2 = 0, Y2 = 0;         // 70, 71 (72: the second point)
  int32_t X3 = 0, Y3 = 0;         // 73, 74 (75: the third point)
  int32_t DeltaX = 0, DeltaY = 0, DeltaX2 = 0, DeltaY2 = 0, DeltaX3 = 0, DeltaY3 = 0;
  int32_t SmdDx = 0, SmdDy = 0;   // 7
  int32_t Spacing = 0;            // 8
  int32_t Isolate = 0;            // 9
  int32_t Size = 0;               // 17
  int32_t Radius = 0;             // 77
  int32_t DimensionLineWidth = 0, ExtensionLineWidth = 0, ExtensionLineLength = 0,
          ExtensionLineOffset = 0;  // 40
  uint8_t Layer = 0;              // 0
  uint8_t AnnotationLayer = 0;    // 115
  int Align = 0;                  // 21
  int AddLevel = 0;               // 27
  int Cap = 0;                    // 3
  int Direction = 0;              // 22
  int Font = 0;                   // 19
  int Function = 0;               // 23
  int TitleFont = 0;              // 114
  int PinLength = 0;              // 24
  int LineDistance = 0;           // 42
  int NetClass = 0;               // 29
  int Pour = 0;                   // 10
  int Ratio = 0;                  // 18
  int Roundness = 0;              // 28
  int Shape = 0;                  // 6
  int Style = 0;                  // 2
  int SwapLevel = 0;              // 26
  int Visible = 0;                // 25
  int Display = 0;                // 34
  int DimensionType = 0;          // 39
  int Unit = 0;                   // 41
  uint16_t Rotation = 0;          // 50
  uint8_t ViaLayers = 1;          // 33
  double Curve = 0;               // 76, degrees
  int Columns = 0;                // 35
  int Rows = 0;                   // 36
  int Border = 0;                 // 37
  bool Xref = false;              // 38
  QString Name;                   // 48
  QString Value;                  // 49
  QString AttributeName, AttributeValue;  // 78, 79 (shown, never changed)
  QString ModuleName, ModulePrefix;       // 80
  int32_t ModuleWidth = 0, ModuleHeight = 0;  // 80
  int ModuleOffset = 0;           // 81
  int Variant = 0;                // 82
  int32_t ArcCenterX = 0, ArcCenterY = 0;  // 101 (shown, never changed)
  QString Description;            // 102
  QString LengthText;             // 104
  QString AngleText;              // 103
  QString SpareText;              // no id; copied with the record
  QString StartAngleText, EndAngleText;  // 101
  QString DeviceName;             // 83
  QString DeviceTooltip;          // 84
  QString DeviceVersion;          // 85
  QString GateName;               // 86
  QString FootprintName, FootprintTooltip, FootprintVersion;  // 90, 91, 92
  QString Package3dName, Package3dTooltip, Package3dVersion;  // 93, 94, 95
  QString OverriddenTooltip;      // 96
  QString CustomPackage3dTooltip; // 97
  QString LibraryName, LibraryTooltip, LibraryVersion;  // 87, 88, 89
  QString SymbolName, SymbolTooltip, SymbolVersion;     // 98, 99, 100
  QString OuterDiameterText, InnerDiameterText;         // 105
  QString WidthText, HeightText;  // 106, 107
  QString PartName, ModulePath;   // 108
  QStringList Groups;             // 112
};
