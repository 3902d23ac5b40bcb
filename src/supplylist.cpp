#include "supplylist.h"

#include "o_gate.h"
#include "o_instance.h"
#include "o_pin.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_symbol.h"
#include "talvoassert.h"

// ---- cNode ----

cNode* cNode::Predecessor() const
{
  if (!m_next)
    return nullptr;
  cNode* node = m_next;
  while (node->m_next != this)
    node = node->m_next;
  return node;
}

// ---- cList ----

cList::~cList() { Clear(); }

cNode* cList::Next(const cNode* node) const
{
  if (!node || node == m_last)
    return nullptr;
  return node->m_next;
}

cNode* cList::Previous(const cNode* node) const
{
  if (!node || node == First())
    return nullptr;
  return node->Predecessor();
}

void cList::Append(cNode* node)
{
  if (!node)
    return;
  if (!m_last)
    node->m_next = node;
  else
  {
    node->m_next = m_last->m_next;
    m_last->m_next = node;
  }
  m_last = node;
}

void cList::Prepend(cNode* node)
{
  if (!node)
    return;
  if (!m_last)
  {
    node->m_next = node;
    m_last = node;
  }
  else
  {
    node->m_next = m_last->m_next;
    m_last->m_next = node;
  }
}

void cList::InsertBefore(cNode* node, cNode* newNode)
{
  if (!newNode)
    return;
  if (!node || node == First())
  {
    Prepend(newNode);
    return;
  }
  InsertAfter(node->Predecessor(), newNode);
}

void cList::InsertAfter(cNode* node, cNode* newNode)
{
  if (!newNode)
    return;
  if (!node)
  {
    Append(newNode);
    return;
  }
  newNode->m_next = node->m_next;
  node->m_next = newNode;
  if (node == m_last)
    m_last = newNode;
}

void cList::Remove(cNode* node)
{
  if (!node || !m_last || !node->m_next)
    return;
  if (node->m_next == node)
  {
    if (node == m_last)
      m_last = nullptr;
    node->m_next = nullptr;
    return;
  }
  cNode* before = node->Predecessor();
  before->m_next = node->m_next;
  if (node == m_last)
    m_last = before;
  node->m_next = nullptr;
}

void cList::Clear()
{
  while (cNode* node = First())
  {
    Remove(node);
    delete node;
  }
}

void cList::Swap(cNode*, cNode*)
{
  TalvoAssert(QStringLiteral("Abstract was called."), QStringLiteral(__FILE__), __LINE__);
}

void cList::Sort(bool (*before)(const cNode* a, const cNode* b))
{
  if (!before)
    return;
  cNode* entry = First();
  while (entry && entry != m_last)
  {
    cNode* candidate = entry;
    for (cNode* b = Next(entry); b; b = Next(b))
      if (before(candidate, b))
        candidate = b;
    if (candidate != entry)
    {
      // Swap may exchange the entries' places or their contents: go on from
      // whatever now stands at the entry's place.
      cNode* previous = Previous(entry);
      Swap(entry, candidate);
      entry = previous ? Next(previous) : First();
    }
    entry = Next(entry);
  }
}

int cList::Count() const
{
  int count = 0;
  for (cNode* node = First(); node; node = Next(node))
    ++count;
  return count;
}

// ---- SupplyList ----

SupplyList::SupplyList(const oSheet* sheet)
{
  if (!sheet)
    return;
  cObjListIterator<oInstance*> it;
  for (it.Begin(sheet->Instances()); it.Current(); it.Next())
  {
    const oInstance* instance = it.Current();
    const oGate* gate = instance->GetGate();
    const oSymbol* symbol = gate ? gate->GetSymbol() : nullptr;
    if (!symbol)
      continue;
    cObjListIterator<oAny*> children;
    for (children.Begin(symbol->Children()); children.Current(); children.Next())
    {
      const oPin* pin = children.Current()->AsPin();
      if (!pin || pin->GetDirection() != PIN_DIRECTION_SUP)
        continue;
      const QString pinName = pin->GetName();
      if (const oSegment* segment = sheet->FindSegmentOfPin(instance, pin))
        AddEntry(pinName, segment->GetName(), 1);
      else
        AddEntry(pinName, pinName, 0);
    }
  }
}

void SupplyList::AddEntry(const QString& pinName, const QString& netName, int32_t connected)
{
  for (cNode* node = m_entries.First(); node; node = m_entries.Next(node))
  {
    SupplyEntry* entry = static_cast<SupplyEntry*>(node);
    if (entry->pinName != pinName)
      continue;
    if (entry->netName == netName)
    {
      entry->connected |= connected;
      return;
    }
    if (entry->netName == entry->pinName && entry->connected == 0)
    {
      entry->netName = netName;
      entry->connected = connected;
      return;
    }
  }
  m_entries.Append(new SupplyEntry(pinName, netName, connected));
}

QString SupplyList::MapPinName(const QString& pinName) const
{
  for (cNode* node = m_entries.First(); node; node = m_entries.Next(node))
  {
    const SupplyEntry* entry = static_cast<const SupplyEntry*>(node);
    if (entry->pinName == pinName)
      return entry->netName;
  }
  return pinName;
}

bool SupplyList::HasNetName(const QString& name) const
{
  for (cNode* node = m_entries.First(); node; node = m_entries.Next(node))
    if (static_cast<const SupplyEntry*>(node)->netName == name)
      return true;
  return false;
}

bool SupplyList::HasPinName(const QString& name) const
{
  for (cNode* node = m_entries.First(); node; node = m_entries.Next(node))
    if (static_cast<const SupplyEntry*>(node)->pinName == name)
      return true;
  return false;
}

bool SupplyList::NextEntry(QString* pinName, QString* netName)
{
  m_position = m_position ? m_entries.Next(m_position) : m_entries.First();
  if (!m_position)
    return false;
  const SupplyEntry* entry = static_cast<const SupplyEntry*>(m_position);
  if (pinName)
    *pinName = entry->pinName;
  if (netName)
    *netName = entry->netName;
  return true;
}

// ---- SheetSupplyList ----

SheetSupplyList::SheetSupplyList(const oSchematicBase* schematic)
{
  if (!schematic)
    return;
  for (const oSheet* sheet : schematic->SheetVector())
  {
    m_lists.append(new SupplyList(sheet));
    ++m_count;
  }
}

SheetSupplyList::~SheetSupplyList()
{
  for (int i = m_lists.size() - 1; i >= 0; --i)
    delete m_lists.at(i);
}

SupplyList* SheetSupplyList::GetList(int sheetNumber) const
{
  if (sheetNumber < 1 || sheetNumber > m_count)
    return nullptr;
  return m_lists.at(sheetNumber - 1);
}

QString SheetSupplyList::GetNetName(int sheetNumber, const QString& pinName) const
{
  const SupplyList* list = GetList(sheetNumber);
  return list ? list->MapPinName(pinName) : QString();
}

bool SheetSupplyList::HasNetName(int sheetNumber, const QString& name) const
{
  const SupplyList* list = GetList(sheetNumber);
  return list && list->HasNetName(name);
}

bool SheetSupplyList::HasPinName(int sheetNumber, const QString& name) const
{
  const SupplyList* list = GetList(sheetNumber);
  return list && list->HasPinName(name);
}

bool SheetSupplyList::NextEntry(int sheetNumber, QString* pinName, QString* netName)
{
  SupplyList* list = GetList(sheetNumber);
  return list && list->NextEntry(pinName, netName);
}

bool SheetSupplyList::IsPowerPin(const oAny*, const oAny*, const oPin* pin)
{
  return pin && pin->GetDirection() == PIN_DIRECTION_PWR;
}

bool SheetSupplyList::IsUnconnectedPowerPin(const oInstance* instance, const oPin* pin)
{
  if (!IsPowerPin(nullptr, nullptr, pin) || !instance)
    return false;
  const oSheet* sheet = instance->GetSheet();
  return !sheet || !sheet->FindSegmentOfPin(instance, pin);
}
