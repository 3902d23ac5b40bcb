// The object property record: its comparison.
#include "objectproperties.h"

#include "o_any.h"

#include <cmath>

namespace
{
// Doubles differ when they are unequal or unordered (a NaN on either side).
bool DoublesDiffer(double a, double b)
{
  return std::isunordered(a, b) || a != b;
}
}  // namespace

void tObjectProperties::CompareWith(const tObjectProperties& other, bool compareTexts)
{
  const tObjectProperties& b = other;
  cBitSet changed;
  auto mark = [&changed](bool differs, int id) {
    if (differs)
      changed.Include(id);
  };

  // Values of one id each.
  mark(AirwiresHidden != b.AirwiresHidden, PROP_AIRWIRES_HIDDEN);
  mark(Thermals != b.Thermals, PROP_THERMALS);
  mark(Orphans != b.Orphans, PROP_ORPHANS);
  mark(Cream != b.Cream, PROP_CREAM);
  mark(Stop != b.Stop, PROP_STOP);
  mark(First != b.First, PROP_FIRST);
  mark(Locked != b.Locked, PROP_LOCKED);
  mark(Populate != b.Populate, PROP_POPULATE);
  mark(ShowAnnotations != b.ShowAnnotations, PROP_GROUP_SHOW_ANNOTATIONS);
  mark(Selectable != b.Selectable, PROP_GROUP_SELECTABLE);
  mark(Rank != b.Rank, PROP_RANK);
  mark(Width != b.Width, PROP_WIDTH);
  mark(Diameter != b.Diameter, PROP_DIAMETER);
  mark(Drill != b.Drill, PROP_DRILL);
  mark(TitleSize != b.TitleSize, PROP_GROUP_TITLE_SIZE);
  mark(Spacing != b.Spacing, PROP_SPACING);
  mark(Isolate != b.Isolate, PROP_ISOLATE);
  mark(Size != b.Size, PROP_SIZE);
  mark(Radius != b.Radius, PROP_RADIUS);
  mark(Layer != b.Layer, PROP_LAYER);
  mark(AnnotationLayer != b.AnnotationLayer, PROP_GROUP_LAYER);
  mark(Align != b.Align, PROP_ALIGN);
  mark(AddLevel != b.AddLevel, PROP_ADDLEVEL);
  mark(Cap != b.Cap, PROP_CAP);
  mark(Direction != b.Direction, PROP_DIRECTION);
  mark(Font != b.Font, PROP_FONT);
  mark(Function != b.Function, PROP_FUNCTION);
  mark(TitleFont != b.TitleFont, PROP_GROUP_TITLE_FONT);
  mark(PinLength != b.PinLength, PROP_LENGTH);
  mark(LineDistance != b.LineDistance, PROP_LINEDISTANCE);
  mark(NetClass != b.NetClass, PROP_CLASS);
  mark(Pour != b.Pour, PROP_POUR);
  mark(Ratio != b.Ratio, PROP_RATIO);
  mark(Roundness != b.Roundness, PROP_ROUNDNESS);
  mark(Shape != b.Shape, PROP_SHAPE);
  mark(Style != b.Style, PROP_STYLE);
  mark(SwapLevel != b.SwapLevel, PROP_SWAPLEVEL);
  mark(Visible != b.Visible, PROP_VISIBLE);
  mark(Display != b.Display, PROP_DISPLAY);
  mark(DimensionType != b.DimensionType, PROP_DTYPE);
  mark(Rotation != b.Rotation, PROP_ROTATION);
  mark(ViaLayers != b.ViaLayers, PROP_VIA);
  mark(DoublesDiffer(Curve, b.Curve), PROP_CURVE);
  mark(Columns != b.Columns, PROP_COLUMNS);
  mark(Rows != b.Rows, PROP_ROWS);
  mark(Border != b.Border, PROP_BORDER);
  mark(Xref != b.Xref, PROP_XREF);
  mark(ModuleOffset != b.ModuleOffset, PROP_MODULE_OFFSET);
  mark(Variant != b.Variant, PROP_VARIANT);

  // Compound ids: any of their fields.
  mark(SmdDx != b.SmdDx || SmdDy != b.SmdDy, PROP_SMD);
  mark(DimensionLineWidth != b.DimensionLineWidth || ExtensionLineWidth != b.ExtensionLineWidth ||
           ExtensionLineLength != b.ExtensionLineLength || ExtensionLineOffset != b.ExtensionLineOffset,
       PROP_DLINE);
  mark(Unit != b.Unit || UnitVisible != b.UnitVisible || Precision != b.Precision, PROP_DUNIT);
  mark(ModuleName != b.ModuleName || ModulePrefix != b.ModulePrefix || ModuleWidth != b.ModuleWidth ||
           ModuleHeight != b.ModuleHeight,
       PROP_MODULE);

  // Coordinates: the coordinate's own id and the move of its point.
  const struct
  {
    int32_t own, others;
    int id, moveId;
  } coordinates[] = {
      {X, b.X, PROP_X, PROP_POSITION},    {Y, b.Y, PROP_Y, PROP_POSITION},
      {X2, b.X2, PROP_X2, PROP_POSITION2}, {Y2, b.Y2, PROP_Y2, PROP_POSITION2},
      {X3, b.X3, PROP_X3, PROP_POSITION3}, {Y3, b.Y3, PROP_Y3, PROP_POSITION3},
  };
  for (const auto& c : coordinates)
    if (c.own != c.others)
    {
      changed.Include(c.moveId);
      changed.Include(c.id);
    }

  // Texts that are always compared.
  mark(Name != b.Name, PROP_NAME);
  mark(Value != b.Value, PROP_VALUE);
  mark(Groups != b.Groups, PROP_GROUP_REFS);

  // Texts that only the full comparison looks at.
  if (compareTexts)
  {
    mark(Description != b.Description, PROP_DESCRIPTION);
    mark(LengthText != b.LengthText, PROP_LENGTH_TEXT);
    mark(AngleText != b.AngleText, PROP_ANGLE_TEXT);
    mark(StartAngleText != b.StartAngleText || EndAngleText != b.EndAngleText, PROP_ARC_ANGLES);
    mark(DeviceName != b.DeviceName, PROP_DEVICE_NAME);
    mark(DeviceTooltip != b.DeviceTooltip, PROP_DEVICE_TOOLTIP);
    mark(DeviceVersion != b.DeviceVersion, PROP_DEVICE_VERSION);
    mark(GateName != b.GateName, PROP_GATE);
    mark(FootprintName != b.FootprintName, PROP_FOOTPRINT_NAME);
    mark(FootprintTooltip != b.FootprintTooltip, PROP_FOOTPRINT_TOOLTIP);
    mark(FootprintVersion != b.FootprintVersion, PROP_FOOTPRINT_VERSION);
    mark(Package3dName != b.Package3dName, PROP_PACKAGE3D_NAME);
    mark(Package3dTooltip != b.Package3dTooltip, PROP_PACKAGE3D_TOOLTIP);
    mark(Package3dVersion != b.Package3dVersion, PROP_PACKAGE3D_VERSION);
    mark(LibraryName != b.LibraryName, PROP_LIBRARY_NAME);
    mark(LibraryTooltip != b.LibraryTooltip, PROP_LIBRARY_TOOLTIP);
    mark(LibraryVersion != b.LibraryVersion, PROP_LIBRARY_VERSION);
    mark(SymbolName != b.SymbolName, PROP_SYMBOL_NAME);
    mark(SymbolTooltip != b.SymbolTooltip, PROP_SYMBOL_TOOLTIP);
    mark(SymbolVersion != b.SymbolVersion, PROP_SYMBOL_VERSION);
    mark(OuterDiameterText != b.OuterDiameterText || InnerDiameterText != b.InnerDiameterText,
         PROP_VIA_DIAMETERS);
    mark(WidthText != b.WidthText, PROP_WIDTH_TEXT);
    mark(HeightText != b.HeightText, PROP_HEIGHT_TEXT);
    mark(PartName != b.PartName || ModulePath != b.ModulePath, PROP_PART_MODULE);
  }

  // Take over the other's values; the own coordinates stay and the deltas
  // receive the differences.
  const int32_t ownX = X, ownY = Y, ownX2 = X2, ownY2 = Y2, ownX3 = X3, ownY3 = Y3;
  *this = other;
  Changed = changed;
  DeltaX = int32_t(int64_t(other.X) - ownX);
  DeltaY = int32_t(int64_t(other.Y) - ownY);
  DeltaX2 = int32_t(int64_t(other.X2) - ownX2);
  DeltaY2 = int32_t(int64_t(other.Y2) - ownY2);
  DeltaX3 = int32_t(int64_t(other.X3) - ownX3);
  DeltaY3 = int32_t(int64_t(other.Y3) - ownY3);
  X = ownX;
  Y = ownY;
  X2 = ownX2;
  Y2 = ownY2;
  X3 = ownX3;
  Y3 = ownY3;
}
