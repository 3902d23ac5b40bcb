// Elements: packages placed on a board.
//
// An element (oElement) is the board-side counterpart of a schematic part: it
// carries the part's name and value, refers to a package (and optionally a 3D
// package) of one of the board's libraries, has an origin, an orientation
// word, a locked and a populate flag, and owns the attribute texts shown on
// the board (its children). Signals reach its contacts through contact
// references.
//
// Every element holds its own copy of the library package transformed to
// board coordinates, the placed package: drawing, decomposition, the
// connectivity graph and the ratsnest read board coordinates from it. Undo
// duplicates share the placed package with the element (a change of
// placement moves the shared copy in place); a new package, a transformed copy
// and oElement::Init give an element a placed package of its own.
//
// The <element> element of a board file is read by XmlReadElement and written
// by oElement::WriteXml (o_element_xml.cpp).
#pragma once

#include "o_multip.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class cXmlReader;
class oAttribute;
class oPackage;
class oPackage3d;

// Origin and side layers of elements on the top and on the bottom side.
constexpr int ELEMENT_TOP_ORIGIN_LAYER = 23;
constexpr int ELEMENT_BOTTOM_ORIGIN_LAYER = 24;
constexpr int ELEMENT_TOP_SIDE_LAYER = 1;
constexpr int ELEMENT_BOTTOM_SIDE_LAYER = 16;
// The pick category of elements.
constexpr uint32_t ELEMENT_PICK_CATEGORY = 12417;
// Margin of the origin in the bounding rectangle (1.016 mm), and the limits
// of the origin marker's half size (0.254 mm to 1.016 mm).
constexpr int32_t ELEMENT_ORIGIN_MARGIN = 325120;
constexpr int32_t ELEMENT_MARKER_MIN = 81280;
constexpr int32_t ELEMENT_MARKER_MAX = 325120;


// The element being drawn, decomposed or measured in a drawing: texts and
// placed-package objects resolve against it. A scope makes an element
// current and restores the previous one at its end.
oElement* CurrentElement(const oDrawing* drawing);
class tCurrentElementScope
{
public:
  explicit tCurrentElementScope(const oElement* element);
  ~tCurrentElementScope();
  tCurrentElementScope(const tCurrentElementScope&) = delete;
  tCurrentElementScope& operator=(const tCurrentElementScope&) = delete;

private:
  const oDrawing* m_drawing;
  oElement* m_previous;
};

// The item id of a URN (between the last ':' and the version '/', without
// an '@' suffix) and its version (the digits after the last '/'; -1 when
// none).
QString GetUrnId(const QString& urn);
int GetUrnVersion(const QString& urn);

class oElement : public oBounded
{
public:
  TALVO_KIND_CAST(Element)

  // A new element: populate 1, everything else empty or zero.
  explicit oElement(oAny* parent = nullptr);
  // Copies every field; the placed package and the child list are shared.
  oElement(const oElement& other) = default;
  oElement& operator=(const oElement& other);
  ~oElement() override;

  // ---- oAny ----
  int GetOriginLayer() const override;
  int GetSideLayer() const override;
  QString GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  tRotation GetRotation() const override { return m_rotation; }
  QString GetDisplayText() const override { return m_value; }
  // Variant entries are no longer inserted (a note on the standard error
  // stream); anything else is inserted as usual.
  void InsertObject(oAny* child, oAny* before = nullptr) override;
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeGroupRefs(const QStringList& groupNames) override;
  bool ChangeLayer(uint8_t value) override;
  bool ChangeName(const QString& value) override;
  bool ChangePopulate(uint8_t value) override;
  bool SetProperties(tObjectProperties& properties) override;
  bool ChangeValue(const QString& value) override;
  oAny* DuplicateInto() const override;
  oAny* CopyTransformed(const tTransform& transform) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  // Never removes the element from its board when its last child goes.
  void RemoveChild(oAny* child, bool keepEmpty) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  cObjListBase* FindList(const oAny* child) override;
  tRect GetBoundingRect() const override;
  tRect GetTransformedBoundingRect() const override;
  QString GetInfoText() override;
  // "NAME", "VALUE", else (unless `flag` asks to skip own attributes) the
  // element's attribute text of that name, else the board's answer.
  QString GetAttributeValue(const QString& name, const QString& value, int flag) const override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  bool IsLocked() const override { return m_locked; }
  // Sets the flag of the element and of its attribute texts as undoable
  // changes; answers whether anything changed.
  bool ChangeLocked(bool locked) override;
  bool Uses(const oAny* object, bool flag) const override;
  void Transform(const tTransform& transform, bool flag) override;
  QString GetClassName() const override;
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  void AfterChange() override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override { return ELEMENT_PICK_CATEGORY; }
  bool TransformPoints(const tTransform& transform) override;
  bool IsOnLayer(int layer) const override;
  void WriteXml(cXmlWriter& writer) const override;

  // ---- fields ----
  oPackage* GetPackage() const { return m_package; }
  // The placed package (null without package).
  oPackage* GetPlacedPackage() const { return m_placedPackage.get(); }
  oPackage3d* GetPackage3d() const { return m_package3d; }
  const QString& GetValue() const { return m_value; }
  void SetValue(const QString& value) { m_value = value; }
  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }
  // Without undo; the placed package is not moved (see Init and Transform).
  void SetPosition(int32_t x, int32_t y)
  {
    m_x = x;
    m_y = y;
  }
  void SetRotation(tRotation rotation) { m_rotation = rotation; }
  bool IsMirrored() const { return m_rotation.IsMirrored(); }
  bool GetPopulate() const { return m_populate; }
  void SetPopulate(bool populate) { m_populate = populate; }
  bool IsSmashed() const { return m_smashed; }
  void SetSmashed(bool smashed) { m_smashed = smashed; }
  const QString& GetOverridePackage3dUrn() const { return m_overridePackage3dUrn; }
  const QString& GetOverridePackageUrn() const { return m_overridePackageUrn; }
  bool GetOverrideLocallyModified() const { return m_overrideLocallyModified; }
  // Without undo and without the checks of AssignPackage (the reader).
  void StoreOverrides(const QString& package3dUrn, const QString& packageUrn, bool locallyModified);

  // The placement: the rotation word and the translation to the origin.
  tTransform GetPlacement() const;
  // Chains the element's rotation and origin onto the transformation.
  void ComposePlacement(tTransform& transform) const;

  // ---- non-virtual operations ----
  // Sets the fields without undo and builds the placed package.
  void Init(int32_t x, int32_t y, tRotation rotation, const QString& name, const QString& value, oPackage* package,
            oPackage3d* package3d, const QString& overridePackage3dUrn, const QString& overridePackageUrn);
  // Undoable; nothing when the same package.
  void SetPackage(oPackage* package);
  // Without undo: stores the package and rebuilds the placed package.
  void AssignPackage(oPackage* package);
  // Without undo and without touching the overrides: stores the package
  // (and builds the placed package) or the 3D package.
  void SetPackageDirect(oPackage* package);
  void SetPackage3dDirect(oPackage3d* package3d) { m_package3d = package3d; }
  void SetPackage3d(oPackage3d* package3d);
  void AssignPackage3d(oPackage3d* package3d);
  void SetOverridePackage3dUrn(const QString& urn);
  void SetOverridePackageUrn(const QString& urn);
  void SetOverrideLocallyModified(bool modified);
  void ClearOverrides();
  // Sets the locked flag without undo and the attribute texts' flags
  // through their undoable setter.
  void SetLocked(bool locked);
  void RebuildPlacedPackage();
  void TransformPlacedPackage(const tTransform& transform);
  void UpdateContactPositions();
  bool HasNewerOverride3d() const;
  oAny* GetPartnerPart() const;
  bool IsConnected() const;
  // The origin marker alone; and one object of the placed package drawn
  // with the element current and its unpopulated layers hidden.
  void DrawOriginMarker(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform);
  void DrawMember(oAny* object, AnyPlotDevice* device, const cEditParameters* parameters,
                  const tTransform& transform);
  // The library that holds the package; null without package.
  oAny* GetLibrary() const;
  // Column and row of the drawing's frame-location table (0, 0 without).
  void GetFrameLocation(int& column, int& row) const;

  // ---- attribute texts ----
  // The first attribute text whose name equals the name exactly; null when
  // none, and null at once for a system text variable when asked to skip
  // them (o_element.cpp).
  oAttribute* FindAttribute(const QString& name, bool skipSystemNames) const;
  // Smash makes the attribute texts for the package's placeholders and sets
  // the smashed flag; EnsureSmashed smashes when the flag is 0
  // (o_element.cpp).
  bool Smash();
  void EnsureSmashed();
  // The element operations on attribute texts that the attribute-text module
  // defines (o_attribute.cpp): set an attribute (existing text, or a hidden
  // one plus texts at the package's placeholders), add the texts at the
  // placeholders of a name, add one text from a placeholder, remove the
  // texts of system variables, and whether the package has a placeholder
  // of the name.
  void SetAttribute(const QString& name, const QString& value);
  void AddPlaceholderAttributes(const QString& name, const QString& value);
  void AddAttributeFromPlaceholder(const oText* placeholder, int displayMode, const QString& name,
                                   const QString& value);
  void RemoveSystemVariableAttributes();
  bool HasPlaceholder(const QString& name) const;

  // The process-wide copy-and-paste counter: while it is above zero, a
  // locked element still follows transformations.
  static int& CopyPasteCounter();

  // The nearest owner (from the parent on) that is an element.
  static oElement* GetOwningElement(const oAny* object);

private:
  void SetLockedField(bool locked) { m_locked = locked; }
  // The layers an unpopulated element hides on an output of that mode.
  static cBitSet UnpopulatedLayers(int outputMode);
  // Half size of the origin marker for the bounding rectangle.
  int32_t MarkerHalfSize(int32_t divisor) const;

  oPackage* m_package = nullptr;
  std::shared_ptr<oPackage> m_placedPackage;
  oPackage3d* m_package3d = nullptr;
  QString m_overridePackage3dUrn;
  QString m_overridePackageUrn;
  QString m_name;
  QString m_value;
  int32_t m_x = 0;
  int32_t m_y = 0;
  tRotation m_rotation;
  bool m_locked = false;
  bool m_populate = true;
  bool m_smashed = false;
  bool m_overrideLocallyModified = false;
};

inline oElement* GetOwningElement(const oAny* object) { return oElement::GetOwningElement(object); }

// Reads one <element> with its children into a new element that is added to
// the board; on failure the element is deleted and the reader's error is
// raised (the load stops).
void XmlReadElement(cXmlReader& reader, oAny* board);
inline void ReadElementXml(cXmlReader& reader, oAny* board) { XmlReadElement(reader, board); }
