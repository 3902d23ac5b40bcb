// A board drawing paired with a schematic drawing, as a project pairs them:
// a pairing object above both drawings answers each drawing's partner.
//
//   TalvoTest::tDrawingPair pair;
//   oSchematic* schematic = pair.Pair(boardDrawing);   // a new empty schematic
//   ... board->GetPartnerSchematic() == schematic ...
//
// The pairing lets go of both drawings when it goes (or on Unpair).
#pragma once

#include "o_drawin.h"
#include "o_part.h"
#include "o_schematic.h"

#include <QString>

#include <memory>

namespace TalvoTest
{
class tDrawingPair : public oAny
{
public:
  tDrawingPair() : oAny(nullptr) {}
  tDrawingPair(const tDrawingPair&) = delete;
  tDrawingPair& operator=(const tDrawingPair&) = delete;
  ~tDrawingPair() override { Unpair(); }

  // Pairs the board drawing with a new drawing holding an empty schematic;
  // answers the schematic (owned by the pairing's schematic drawing).
  oSchematic* Pair(oDrawing* boardDrawing)
  {
    Unpair();
    m_schematicDrawing.reset(new oDrawing(nullptr));
    oSchematic* schematic = new oSchematic(m_schematicDrawing.get());
    m_schematicDrawing->SetContent(schematic);
    m_board = boardDrawing;
    m_board->SetParent(this);
    m_schematicDrawing->SetParent(this);
    return schematic;
  }

  void Unpair()
  {
    if (m_board)
      m_board->SetParent(nullptr);
    m_board = nullptr;
    m_schematicDrawing.reset();
  }

  // A part of the name in the schematic (no device).
  static oPart* AddPart(oSchematic* schematic, const QString& name)
  {
    oPart* part = new oPart(schematic);
    part->SetName(name);
    schematic->Parts().Insert(part);
    return part;
  }

  oAny* GetPartner(oAny* asking, int, int) override
  {
    if (!m_board || !m_schematicDrawing)
      return nullptr;
    if (asking == m_board)
      return m_schematicDrawing.get();
    if (asking == m_schematicDrawing.get())
      return m_board;
    return nullptr;
  }

  bool IsSelectable(tLayerDisplayTable) const override { return false; }
  oAny* Duplicate() const override { return nullptr; }
  void Exchange(oAny&) override {}
  QString GetClassName() const override { return QStringLiteral("Pairing"); }
  void WriteXml(cXmlWriter&) const override {}

private:
  oDrawing* m_board = nullptr;
  std::unique_ptr<oDrawing> m_schematicDrawing;
};
}  // namespace TalvoTest
