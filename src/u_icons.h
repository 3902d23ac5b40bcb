// The SVG icon registry: one process-wide icon object per icon name, filled
// once at start-up (graphical mode only) from the SVG files in the
// installation folder "bin/icons". Code refers to an icon object directly by
// its name (Icons::ZoomIn) and hands it to Qt; an icon whose files were not
// found is empty and shows as nothing.
#pragma once

#include <QIcon>
#include <QString>

// Every icon name, in the order of the registry table.
#define TALVO_SVG_ICONS(X) \
  X(Add) X(AlignBottom) X(AlignGrid) X(AlignHorizontal) X(AlignHorizontally) X(AlignLeft) \
  X(AlignRight) X(AlignTop) X(AlignVertical) X(AlignVertically) X(Annotation) X(Arc) \
  X(ArcDirectionCCW) X(ArcDirectionCW) X(Artboard) X(AttrOverwriteLbr) X(AttrOverwriteLbrEqual) \
  X(AttrOverwritePart) X(AttrOverwritePartConst) X(Attribute) X(Auto) X(Back) X(Bga) X(Brd) \
  X(Bus) X(BusBreakout) X(BusFromSel) X(Cam) X(Change) X(Circle) X(ClearFind) X(Close) \
  X(Collapse) X(ColumnMenu) X(Connect) X(ConnectRouteAll) X(ConnectRouteAny) X(ConsistencyError) \
  X(Copy) X(Cut) X(Dbl) X(Delete) X(DeleteGray) X(DeleteLayer) X(DeleteSpice) \
  X(DifferentialPairRoute) X(Dimension) X(DimensionAngle) X(DimensionDiameter) \
  X(DimensionHorizontal) X(DimensionLeader) X(DimensionParallel) X(DimensionRadius) \
  X(DimensionVertical) X(Disconnect) X(Display) X(DistributeHorizontal) X(DistributeHorizontally) \
  X(DistributeVertical) X(DistributeVertically) X(Download) X(Drc) X(Dru) X(Edit) X(EditGray) \
  X(Empty) X(EnableAttributeSelection) X(Tpj) X(Erc) X(Error) X(Errors) X(Expand) X(ExpandDown) \
  X(ExpandRight) X(Factory) X(Fanout) X(FanoutAllowViolations) X(FanoutAlternate) X(FanoutDevice) \
  X(FanoutIn) X(FanoutOut) X(FanoutSignal) X(FileOpen) X(FileSave) X(Filter) X(FilterIndent) \
  X(FilterMinus) X(FilterOutdent) X(FilterPlus) X(FolderClosed) X(FolderOpen) X(ZerthDesign) \
  X(ZerthFile) X(ZerthFolder) X(ZerthProject) X(Forward) X(Frame) X(FrameBorderBottom) \
  X(FrameBorderLeft) X(FrameBorderRight) X(FrameBorderTop) X(FreeDrag) X(NorvexPcbFeature) \
  X(NorvexSync) X(Gateswap) X(Go) X(Grid) X(Group) X(HasSupply) X(Help) X(HelpBookClosed) \
  X(HelpBookOpen) X(HelpTopic) X(Hlp) X(Hole) X(Horizontal) X(IgnoreObstacles) X(Info) X(Invoke) \
  X(Junction) X(Label) X(LabelXrefOff) X(LabelXrefOn) X(Lbr) X(LbrDevice) X(LbrOpen) \
  X(LbrPackage) X(Lock) X(LockAll) X(LockLayer) X(LoopRemove) X(Managed) X(ManagedDraft) \
  X(ManagedFolder) X(Mark) X(Meander) X(Mirror) X(MirrorHorizontal) X(MirrorVertical) X(Miter) \
  X(MiterRound) X(MiterStraight) X(Modified) X(Module) X(MoreMenu) X(Move) X(MultiWireRoute) \
  X(Name) X(Net) X(NetPinBreakout) X(Offline) X(Ok) X(Online) X(OpenDev) X(OpenPac) X(OpenSym) \
  X(Optimize) X(Orientation0) X(Orientation180) X(Orientation270) X(Orientation90) \
  X(OrientationMirror) X(OrientationNormal) X(Package) X(Package3d) X(Package3dAdd) \
  X(Package3dDelete) X(Package3dEdit) X(Package3dOld) X(Pad) X(PadArray) X(Paintroller) X(Paste) \
  X(PasteArray) X(PasteDbl) X(Pattern) X(PersistentGroup) X(PersistentGroupAddTo) \
  X(PersistentGroupClear) X(PersistentGroupEdit) X(PersistentGroupLock) X(PersistentGroupNew) \
  X(PersistentGroupRemoveFrom) X(PersistentGroupUngroup) X(Pin) X(PinFunctionClk) \
  X(PinFunctionDot) X(PinFunctionDotClk) X(PinFunctionNone) X(PinLengthLong) X(PinLengthMiddle) \
  X(PinLengthPoint) X(PinLengthShort) X(PinOrientation0) X(PinOrientation180) \
  X(PinOrientation270) X(PinOrientation90) X(PinVisibleBoth) X(PinVisibleOff) X(PinVisiblePad) \
  X(PinVisiblePin) X(Pinswap) X(PlacePins) X(Plus) X(PlusGray) X(Polygon) X(PolygonOrphansOff) \
  X(PolygonOrphansOn) X(PolygonPourCutout) X(PolygonPourHatch) X(PolygonPourSolid) \
  X(PolygonThermalsOff) X(PolygonThermalsOn) X(Port) X(PositionBottomLeft) \
  X(PositionBottomMiddle) X(PositionBottomRight) X(PositionMiddleCenter) X(PositionMiddleLeft) \
  X(PositionMiddleRight) X(PositionTopLeft) X(PositionTopMiddle) X(PositionTopRight) X(Prefix) \
  X(PreserveAngle) X(Print) X(ProjectClosed) X(ProjectOpen) X(PushObstacles) X(QuickRouteAirwire) \
  X(QuickRouteMultiAirwire) X(QuickRouteSignal) X(QuickRouteSmooth) X(Ratsnest) X(Rect) X(Redo) \
  X(RegEx) X(Replace) X(Reroute) X(Ripup) X(RipupAll) X(RipupConnectedCopperOnLayer) \
  X(RipupConnectedPath) X(RipupDefault) X(RipupElementToElement) X(RipupPolygons) X(RipupSignal) \
  X(RipupTracesVias) X(Rotate) X(RotateOrigin) X(Route) X(Run) X(Sch) X(Scr) X(Script) X(Search) \
  X(SelectOnBoard) X(Settings) X(ShapeLong) X(ShapeOctagon) X(ShapeOffset) X(ShapeRound) \
  X(ShapeSquare) X(SheetNew) X(SheetRemove) X(Show) X(Signal) X(SimAddModelGry) \
  X(SimCurrentProbe) X(SimMakeSpiceGry) X(SimMaptoModelGry) X(SimOperatingPointAnalysisGry) \
  X(SimSimulateGry) X(SimSourceAnalog) X(SimSourceDigital) X(SimSourceSetupGry) \
  X(SimVoltagePhaseGry) X(SimVoltagePhaseProbeGry) X(SimVoltageProbeGry) X(SimceSourceSetupGry) \
  X(SingleLayerOff) X(SingleLayerOn) X(Slice) X(SliceDefault) X(SliceLeft) X(SliceRight) X(Smash) \
  X(Smd) X(SmdArray) X(Spline) X(Split) X(Stop) X(StyleEditor) X(Text) X(TextSpin0) X(TextSpin1) \
  X(Txt) X(Ulp) X(Undo) X(UndoDelimiter) X(Unlock) X(Update) X(Use) X(UsedOff) X(UsedOn) \
  X(UsedPrep) X(Value) X(Vertical) X(Via) X(ViaPatternAngleLeft) X(ViaPatternAngleRight) \
  X(ViaPatternPerpendicular) X(ViaPatternStagger) X(VisIconHeader) X(WalkaroundObstacles) \
  X(Warning) X(WholeWord) X(WillConnect) X(WindowBoard) X(WindowDevice) X(WindowPackage) \
  X(WindowSchematic) X(WindowSymbol) X(Wire) X(WireBend0) X(WireBend1) X(WireBend2) X(WireBend3) \
  X(WireBend4) X(WireBend5) X(WireBend6) X(WireBend7) X(WireBend8) X(WireBend9) X(WireCapFlat) \
  X(WireCapRound) X(ZoomAll) X(ZoomFlip) X(ZoomIn) X(ZoomOut) X(ZoomRedraw) X(ZoomSelect)

namespace Icons
{
#define TALVO_DECLARE_SVG_ICON(name) extern QIcon name;
TALVO_SVG_ICONS(TALVO_DECLARE_SVG_ICON)
#undef TALVO_DECLARE_SVG_ICON
}  // namespace Icons

constexpr int SVG_ICON_COUNT = 342;
constexpr int SVG_ICON_FILE_COUNT = 361;

// One row of the registry table: a file below "bin/icons", the icon it fills
// and the icon mode of that image.
struct tSvgIconFile
{
  const char* fileName;
  QIcon* icon;
  QIcon::Mode mode;
};

// The 361 rows in loading order.
extern const tSvgIconFile SvgIconFiles[SVG_ICON_FILE_COUNT];

// Adds one file to one icon for one mode (no size, state Off). A path with no
// file-system entry is counted as missing instead; the first four missing
// files are reported by path as the Qt warning "Missing SVG icon: %1", the
// fifth as "Missing SVG icon: ...", later ones are not reported.
void AddSvgIconFile(QIcon& icon, const QString& path, QIcon::Mode mode);
// The same, counting into the given counter instead of the process-wide one.
void AddSvgIconFile(QIcon& icon, const QString& path, QIcon::Mode mode, int& missingCount);

// Fills the registry from installDir + "/bin/icons/" (installDir: the
// program's folder without a trailing separator). True when all 361 files
// were found.
bool LoadSvgIcons(const QString& installDir);
// The same with a caller's missing-file counter; true when it is 0 after.
bool LoadSvgIcons(const QString& installDir, int& missingCount);

// Files not found by the loads through the process-wide counter.
int SvgIconMissingCount();

// The registry icon of an object kind: the icon whose Normal image is the
// kind's icon file (GetObjectTypeIconFile); an empty icon for the kinds
// without one.
QIcon GetObjectTypeIcon(int type);

// The registry icon of a command code: the icon whose Normal image is the
// file named by the command's row ("<icon name>.svg"); an empty icon for the
// commands without one and for codes without a row.
QIcon GetCommandIcon(int code);
