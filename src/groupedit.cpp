// Group editing helpers: deleting the members of a group, joining two wires
// at a joint, the board clean-up after a move and an empty drawing like the
// group's own.
#include "groupedit.h"

#include "cstools.h"
#include "editortables.h"
#include "messages.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_grid.h"
#include "o_group.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "o_wire.h"
#include "objref.h"
#include "parsexml.h"
#include "xmlhead.h"

#include <QSet>
#include <QVector>

QString GroupDeleteWarningText()
{
  return TranslateInContext(
      "o_group",
      "This group contains elements or signals that cannot be deleted,as the operation cannot be back-annotated. "
      "If you wish to revert traces or vias back to airwires, please use the RIPUP tool.\n\nClick OK to delete all "
      "other grouped objects or hit cancel to cancel the operaton completely.");
}

namespace
{
oAny* Resolved(oAny* object)
{
  ResolveWrapped(object);
  return object;
}

// Whether the partner drawing cannot follow the deletion of the member: a
// routed piece of a signal that connects contacts, an element that a signal
// refers to or that the schematic knows only as a hierarchical part.
bool PartnerCannotFollow(oAny* member, const oDrawing* partner)
{
  oAny* parent = member->GetParent();
  if (const oSignal* signal = parent ? parent->AsSignal() : nullptr)
  {
    if (!signal->HasContactRefs())
      return false;
    if (member->AsVia() || member->AsPolygon())
      return false;
    if (const oWire* wire = member->AsWire())
      return wire->IsAirwire();
    return true;
  }
  const oElement* element = member->AsElement();
  if (!element)
    return false;
  if (element->IsConnected())
    return true;
  oAny* content = partner ? partner->GetContent() : nullptr;
  oSchematic* schematic = content ? content->AsSchematic() : nullptr;
  return schematic && schematic->IsHierarchicalPartName(element->GetName());
}

// The first member of the walk not handled yet. Handled members that the
// walk still meets exist and lose their selection marks now.
oAny* NextUnhandledMember(const oGroup& group, const QSet<oAny*>& handled, QSet<oAny*>& unverified,
                          QSet<oAny*>& alive)
{
  for (cGroupIterator it(group); it.Current(); it.Next())
  {
    oAny* member = Resolved(it.Current());
    if (!member)
      continue;
    if (!handled.contains(member))
      return member;
    if (unverified.remove(member))
    {
      member->ClearFlags(OBJ_SELECTED);
      alive.insert(member);
    }
  }
  return nullptr;
}
}  // namespace

void oGroup::DeleteMembers()
{
  oDrawing* drawing = GetDrawing();
  oDrawing* partner = drawing ? drawing->GetPartnerDrawing() : nullptr;

  if (partner)
  {
    QVector<oAny*> kept;
    for (oAny* member : Members())
    {
      member = Resolved(member);
      if (!member || member->HasFlags(OBJ_GROUP_SELECTED))
        continue;
      if (PartnerCannotFollow(member, partner))
        kept.append(member);
    }
    if (!kept.isEmpty())
    {
      if (ShowMessage(MSG_ERROR | MSG_OK | MSG_CANCEL, GroupDeleteWarningText()) != MSG_OK)
        return;
      for (oAny* member : kept)
        member->ClearFlags(OBJ_UNSELECT_MASK);
    }
  }

  // Every member is handled once: a member that stays (locked, or kept by
  // its parent) would otherwise be found again by the restarted walk.
  QSet<oAny*> handled;
  QSet<oAny*> unverified;  // deleted by their parents; may still exist
  QSet<oAny*> alive;       // known to exist after their handling
  QVector<oAny*> remembered;
  bool goOn = ClearStatus();
  while (goOn)
  {
    oAny* member = NextUnhandledMember(*this, handled, unverified, alive);
    if (!member)
      break;
    handled.insert(member);
    if (member->HasFlags(OBJ_GROUP_SELECTED))
    {
      member->ClearFlags(OBJ_GROUP_SELECTED);
      alive.insert(member);
    }
    else
    {
      if (member->IsSelectable(nullptr))
        remembered.append(member);
      if (member->IsLocked())
      {
        member->ClearFlags(OBJ_SELECTED);
        alive.insert(member);
      }
      else
      {
        oAny* parent = member->GetParent();
        // A sheet may keep a member and go on (-1) or cancel the rest (-2).
        oSheet* sheet = parent ? parent->AsSheet() : nullptr;
        int result = 0;
        if (sheet)
          result = sheet->DeleteChild(member, true, false);
        else if (parent)
          result = parent->DeleteObject(member) ? 1 : -2;
        if (!parent || result == -1)
        {
          member->ClearFlags(OBJ_SELECTED);
          alive.insert(member);
        }
        else
          unverified.insert(member);
        if (parent && result == -2)
          break;
      }
    }
    goOn = ClearStatus();
  }
  // Deleted members that the walk never met again left the drawing (and its
  // selection) with their removal; only those known to exist are unselected.
  NextUnhandledMember(*this, handled, unverified, alive);
  QVector<oAny*> unselect;
  for (oAny* object : remembered)
    if (alive.contains(object))
      unselect.append(object);
  if (drawing)
    drawing->UnselectObjects(unselect);
}

bool oGroup::JoinWireEnds()
{
  const QVector<oAny*> members = Members();
  if (members.size() != 2)
    return false;
  oWire* a = members[0]->AsWire();
  oWire* b = members[1]->AsWire();
  if (!a || !b)
    return false;
  const uint32_t markA = a->GetFlags() & 0x70;
  const uint32_t markB = b->GetFlags() & 0x70;
  auto oneEnd = [](uint32_t mark) { return mark == WIRE_MARK_START_MOVES || mark == WIRE_MARK_END_MOVES; };
  if (!oneEnd(markA) || !oneEnd(markB))
    return false;
  if (a->GetLayer() != b->GetLayer() || a->GetWidth() != b->GetWidth() || a->GetStyle() != b->GetStyle())
    return false;
  if (a->GetCap() != WIRE_CAP_ROUND || b->GetCap() != WIRE_CAP_ROUND)
    return false;
  if (a->IsLocked() || b->IsLocked())
    return false;

  b->RefreshView(tTransform::Identity(), nullptr);
  const tPoint farPoint = b->GetEndPoint(markB == WIRE_MARK_START_MOVES ? 1 : 0);
  const int which = markA == WIRE_MARK_START_MOVES ? 0 : 1;
  oDrawing* drawing = a->GetDrawing();
  auto move = [a, which, farPoint] { a->SetEndPoint(which, farPoint, false); };
  if (drawing)
    drawing->ModifyWithUndo(a, move);
  else
    move();

  oAny* parent = b->GetParent();
  if (parent)
  {
    parent->RemoveChild(b, false);
    if (!drawing)
      delete b;  // nothing records it outside a drawing
    parent->Optimize(cBitSet(a->GetLayer()));
  }
  return true;
}

void oGroup::FixAfterMove(tRotation rotation)
{
  oAny* container = GetContainer();
  oBoard* board = container ? container->AsBoard() : nullptr;
  if (!board)
    return;
  // Elements turned to an odd angle take the signal wires at their contacts
  // along. (Mirroring keeps the vias under moved wire ends as they are: the
  // layer spans a via would need come from the layer setup, which a board
  // does not yet offer.)
  for (oAny* member : Members())
  {
    oElement* element = member->AsElement();
    if (element && (!rotation.IsOrthogonal() || !element->GetRotation().IsOrthogonal()))
      board->SnapSignalsToElementContacts(element);
  }
}

oDrawing* oGroup::NewDrawingLikeOwn()
{
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return nullptr;
  if (oAny* edited = drawing->GetEditedObject())
    edited->AfterChange();

  QString text;
  {
    cXmlWriter writer(&text, false);
    writer.setCodec("UTF-8");
    writer << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    writer << QStringLiteral("<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n");
    writer << QStringLiteral("<talvo version=\"%1.%2.%3\">\n")
                  .arg(TALVO_FORMAT_MAJOR)
                  .arg(TALVO_FORMAT_MINOR)
                  .arg(TALVO_FORMAT_PATCH);
    writer << QStringLiteral("<drawing>\n<settings>\n");
    WriteDrawingSettings(drawing, writer);
    writer << QStringLiteral("</settings>\n");
    drawing->Grid().WriteXml(writer);
    writer << QStringLiteral("<layers>\n");
    for (cObjListIteratorBase layers(drawing->Layers()); layers.CurrentAny(); layers.Next())
      layers.CurrentAny()->WriteXml(writer);
    writer << QStringLiteral("</layers>\n");
    // An empty content of the drawing's kind, so that the new drawing is of
    // the same kind.
    switch (DrawingContentKind(*drawing))
    {
      case oDrawing::KIND_BOARD:
        writer << QStringLiteral("<board>\n</board>\n");
        break;
      case oDrawing::KIND_SCHEMATIC:
        writer << QStringLiteral("<schematic>\n</schematic>\n");
        break;
      case oDrawing::KIND_LIBRARY:
        writer << QStringLiteral("<library>\n</library>\n");
        break;
      default:
        break;
    }
    writer << QStringLiteral("</drawing>\n</talvo>\n");
    writer.flush();
  }

  cXmlReader reader(text);
  QString report;
  std::unique_ptr<oDrawing> result =
      ReadDrawingXml(reader, QString(), drawing->GetFileName(), tFileLocation(drawing->GetFileName()), &report);
  return result.release();
}
