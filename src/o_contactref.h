// Contact references: how a board signal reaches the contacts of elements.
//
// A contact reference (oContactRef) is a child of a signal that names one
// contact (pad or SMD) of one element. It owns nothing: it points to the
// element and to the contact in the element's placed package, and carries a
// route tag. Its geometry is the contact's: it lies at the contact's
// position, on the SMD's layer or on layer 17 (Pads) for a through-hole pad,
// so that the connectivity graph, the ratsnest and the routers find the
// signal's end points among the signal's own objects.
//
// The route tag: empty means that the contact is connected with all other
// contacts of the signal (route "all"); a non-empty tag means route "any",
// where contacts of one signal that share the tag belong together.
//
// While the reference is a child of a signal, the contact's contact-reference
// link points back to it (set by the signal when the reference is added).
//
// The <contactref> element: "element" and "pad" (both required), "route"
// ("any", left out for "all") and "routetag" (left out when empty). Signals
// are read after the elements, whose table of names the reader uses.
#pragma once

#include "o_any.h"

#include <QString>

#include <cstdint>

class cXmlReader;
class cXmlWriter;

// Pick category of contact references, and the pick-list kind flag without
// which they take no part in picking.
constexpr uint32_t CONTACTREF_PICK_CATEGORY = 16896;
constexpr uint32_t CONTACTREF_PICK_FLAG = 0x4000;
// The route tag a reference read with route "any" and no tag gets.
extern const char* const ContactRefAnyTag;

class oContactRef : public oAny
{
public:
  TALVO_KIND_CAST(ContactRef)

  // An empty reference.
  explicit oContactRef(oAny* owner = nullptr);
  oContactRef(const oContactRef& other);
  oContactRef& operator=(const oContactRef&) = delete;
  ~oContactRef() override;

  // ---- fields ----
  oElement* GetElement() const { return m_element; }
  oContact* GetContact() const { return m_contact; }
  const QString& GetRouteTag() const { return m_routeTag; }
  // Without undo and without touching the contact's link (the reader).
  void Assign(oElement* element, oContact* contact, const QString& routeTag)
  {
    m_element = element;
    m_contact = contact;
    m_routeTag = routeTag;
  }
  void SetRouteTag(const QString& routeTag) { m_routeTag = routeTag; }

  // Points the reference at another contact (and route tag) as one undoable
  // change; the signal's connectivity graph follows. Nothing when both are
  // unchanged.
  void SetContact(oContact* contact, const QString& routeTag);
  // The contact's position.
  tPoint GetReferencePointPair() const;
  // At the point and on the layer: the layers are equal, or the asked layer
  // is 19 (Unrouted), or the reference lies on 17 (Pads).
  bool IsAtPoint(int32_t x, int32_t y, int layer) const;

  // ---- oAny ----
  bool IsSelectable(tLayerDisplayTable layerTable) const override;
  void ClearFlags(uint32_t mask) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  int GetLayer() const override;
  QString GetClassName() const override;
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  bool PassesCopyFilter(tCopyFilter& filter) const override;
  void AfterChange() override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override { return CONTACTREF_PICK_CATEGORY; }
  void SetFlags(uint32_t mask) override;
  void DrawWithParameters(AnyPlotDevice* device, const tTransform& transform) override;
  void WriteXml(cXmlWriter& writer) const override;

private:
  oElement* m_element = nullptr;  // not owned
  oContact* m_contact = nullptr;  // not owned; in the element's placed package
  QString m_routeTag;
};

// Reads one <contactref> of a signal (elements must have been read before);
// an empty or unknown element or pad stops the reading.
void XmlReadContactRef(cXmlReader& reader, oAny* owner);
void ReadContactRefXml(cXmlReader& reader, oAny* signal);
