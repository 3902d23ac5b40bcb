// Gate instances: the placement of one gate of a part on a schematic sheet.
//
// An instance names its part and one gate of the part's device set, and
// gives the origin and orientation of the gate's symbol on the sheet. It owns
// the attribute texts that show the part's name, value and other attributes
// next to the symbol (and, while a simulation shows results, fixed-text
// labels). It draws the symbol with the placeholders resolved against
// itself, the images of a relay-like part's contact gates under its coil
// gate, and a cross over a part that the current assembly variant leaves
// unpopulated. Part and gate are borrowed: the part and the device set
// outlive their instances.
//
// While the instance lets its symbol draw, decompose or measure itself it is
// the variable context of the drawing (tInstanceContextScope): texts of the
// symbol resolve their variables against it, and the drawing state of the
// device set names the part's device and the gate.
#pragma once

#include "o_frame.h"
#include "o_multip.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

class cXmlReader;
class oAttribute;
class oDevice;
class oDeviceSet;
class oGate;
class oPart;
class oPin;
class oSheet;
class oSymbol;
class oText;

// The layer of the symbols and of instance origins.
constexpr int INSTANCE_LAYER = 94;
// The pick category of instances.
constexpr uint32_t INSTANCE_PICK_CATEGORY = 12417;
// Half the length of the origin cross, and the margin of the origin in the
// bounding rectangle (0.508 mm).
constexpr int32_t INSTANCE_ORIGIN_SIZE = 162560;
// Line width of the unpopulated cross at scale 1 (0.4 mm).
constexpr int32_t INSTANCE_UNPOPULATED_WIDTH = 128000;
// Horizontal room of a contact image (10 mm).
constexpr int32_t INSTANCE_CONTACT_ROOM = 3200000;

// The column and row grid of the sheet's drawing frame: the first frame
// among the sheet's plain objects as it lies, else the first frame in the
// symbol of a placed gate (instances in list order) as that instance places
// it. Empty when the sheet holds no frame.
std::optional<tFrameGrid> SheetFrameGrid(const oSheet* sheet);

// Raises the instance as the variable context of its drawing and names the
// part's device and the gate in the drawing state of the device set; the
// destructor restores what was there before (also when an exception passes).
class tInstanceContextScope
{
public:
  explicit tInstanceContextScope(const class oInstance* instance, const cEditParameters* parameters = nullptr);
  ~tInstanceContextScope();
  tInstanceContextScope(const tInstanceContextScope&) = delete;
  tInstanceContextScope& operator=(const tInstanceContextScope&) = delete;

private:
  const cEditParameters* m_parameters;
  const oDrawing* m_drawing = nullptr;
  const oAny* m_previousContext;
  oDevice* m_previousDevice = nullptr;
  oGate* m_previousGate = nullptr;
  bool m_hadState = false;
};

// The variable context an instance raised for the drawing; null when none.
const oAny* InstanceVariableContext(const oDrawing* drawing);
// Whether an instance is drawing the image of another gate's contacts with
// these parameters (texts stay away), and whether the instance being drawn
// wants no origin marks. Neither without parameters.
bool InstanceDrawsContactImage(const cEditParameters* parameters);
bool InstanceSuppressesOriginMarks(const cEditParameters* parameters);

class oInstance : public oBounded
{
public:
  TALVO_KIND_CAST(Instance)

  explicit oInstance(oAny* owner = nullptr);
  // Copies every field, the cached box and (as oStructured does) the child
  // list.
  oInstance(const oInstance& other) = default;
  oInstance& operator=(const oInstance& other) = default;
  ~oInstance() override;

  // Assigns the five fields without undo.
  void SetPlacement(int32_t x, int32_t y, tRotation rotation, oPart* part, oGate* gate);

  oPart* GetPart() const { return m_part; }
  oGate* GetGate() const { return m_gate; }
  oSymbol* GetSymbol() const;
  oDeviceSet* GetDeviceSet() const;
  oDevice* GetDevice() const;
  oSheet* GetOwnerSheet() const;
  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }
  bool AttributeTextsBuilt() const { return m_attributeTextsBuilt; }
  void SetAttributeTextsBuilt(bool built) { m_attributeTextsBuilt = built; }
  bool SpiceModelHasModelLine() const { return m_spiceHasModelLine; }
  bool SpiceModelNeedsNoBridge() const { return m_spiceNoBridge; }

  // Whether the name carries the gate name (several non-request gates, or a
  // request gate).
  bool ShowsGateName() const;

  // The placement: the rotation, then the origin.
  tTransform GetPlacement() const;
  // The transformation chained with the instance's rotation and origin.
  tTransform ComposePlacement(const tTransform& transform) const;

  // ---- attribute texts ----

  // The first child attribute text whose name is `name` (exact); null when
  // none, and at once when skipping system names and the name is one.
  oAttribute* FindAttribute(const QString& name, bool skipSystemNames) const;
  // Takes the value out of a new attribute text into the part and inserts
  // the text (undoable).
  void AddAttributeText(oAttribute* attribute);
  oAttribute* CreateAttributeText(const oText* placeholder, int mode, const QString& name);
  void ShowAttribute(const QString& name, const QString& value);
  void RemoveObsoleteAttributeTexts();
  bool CreateAttributeTexts();
  void EnsureAttributeTexts();

  // The placeholder texts of the symbol (strings beginning with '>').
  QVector<oText*> GetPlaceholders() const;
  // A placeholder's attribute name and display mode.
  static QString PlaceholderName(const QString& text, int* mode = nullptr);

  // ---- simulation labels ----
  oAny* FindSimulationLabel() const;
  void RemoveSimulationLabels();

  // ---- cross references ----
  QString GetXrefText() const;
  void GetFrameCell(int& column, int& row) const;
  int GetSheetNumber() const;

  // ---- symbol queries ----
  oPin* FindPinAt(int32_t x, int32_t y) const;
  QVector<oPin*> GetPins() const;
  tRect GetSymbolGraphicsBox() const;
  oAny* GetLibrary() const;
  bool IsContactGate() const;
  bool UpdateSpiceModelFlags();

  // The own bounding rectangle (cached).
  tRect GetOwnBoundingRect() const;

  // The lines of the unpopulated cross in sheet coordinates (empty when the
  // part is populated or the mark is switched off) and their width.
  bool GetUnpopulatedMark(tPoint lines[4], int32_t& width) const;

  // The contact images under a coil gate: each other gate with a ">XREF"
  // placeholder, its placement and the text to show under it (may be empty).
  struct tContactImage
  {
    oGate* gate = nullptr;
    const oText* placeholder = nullptr;
    tTransform placement;
    int32_t textX = 0;
    int32_t textY = 0;
    QString text;
  };
  // False when there is nothing to show (not a must gate, no contact line ...).
  bool CollectContactImages(const tTransform& transform, QVector<tContactImage>& images) const;

  // ---- oAny ----

  int GetOriginLayer() const override;
  QString GetName() const override;
  tRotation GetRotation() const override { return m_rotation; }
  QString GetDisplayText() const override;
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeGroupRefs(const QStringList& groupNames) override;
  bool ChangeLayer(uint8_t value) override;
  bool SetProperties(tObjectProperties& properties) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void RemoveChild(oAny* child, bool keepEmpty) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  oAny* FindOwnerWithProperty(int propertyId, bool strict) override;
  tRect GetBoundingRect() const override;
  tRect GetTransformedBoundingRect() const override;
  QString GetInfoText() override;
  QString GetAttributeValue(const QString& name, const QString& value, int flag) const override;
  // The value and the display mode, see GetAttributeValue above: `mode` is
  // set to off whenever the answer is not null.
  QString GetAttributeValueMode(const QString& name, int& mode, bool ownOnly) const;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  bool Uses(const oAny* object, bool flag) const override;
  void Transform(const tTransform& transform, bool flag) override;
  bool TransformPoints(const tTransform& transform) override;
  QString GetClassName() const override;
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  void AfterChange() override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  bool DeleteObject(oAny* child, int value = 0) override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override;
  void WriteXml(cXmlWriter& writer) const override;

private:
  void DrawContactXrefs(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform);
  void DrawUnpopulatedMark(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform);

  oPart* m_part = nullptr;  // not owned
  oGate* m_gate = nullptr;  // not owned
  int32_t m_x = 0;
  int32_t m_y = 0;
  tRotation m_rotation;
  bool m_spiceHasModelLine = false;
  bool m_spiceNoBridge = false;
  bool m_attributeTextsBuilt = false;
};

// Reads one <instance> element of a sheet and hands the new instance to the
// sheet. A missing or unknown part or gate, and a gate of a part placed
// twice, stop the reading.
void XmlReadInstance(cXmlReader& reader, oAny* sheet);
inline void ReadInstanceXml(cXmlReader& reader, oAny* sheet) { XmlReadInstance(reader, sheet); }
