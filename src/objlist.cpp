// Owning lists of design objects: the shared entry block, removal during
// walks and the deletion of the objects with the last share.
#include "objlist.h"

#include "messages.h"
#include "o_any.h"

#include <algorithm>

namespace
{
std::list<oAny*>::iterator FindEntry(tObjListBlock* block, const oAny* object)
{
  return std::find(block->entries.begin(), block->entries.end(), object);
}

std::list<oAny*>::iterator SkipNull(tObjListBlock* block, std::list<oAny*>::iterator pos)
{
  while (pos != block->entries.end() && *pos == nullptr)
    ++pos;
  return pos;
}
}  // namespace

// ---- cObjListBase ----

cObjListBase::cObjListBase() : m_block(new tObjListBlock) {}

cObjListBase::cObjListBase(const cObjListBase& other) : m_block(other.m_block)
{
  ++m_block->shares;
  ++m_block->handles;
}

cObjListBase& cObjListBase::operator=(const cObjListBase& other)
{
  if (m_block == other.m_block)
    return *this;
  tObjListBlock* old = m_block;
  m_block = other.m_block;
  ++m_block->shares;
  ++m_block->handles;
  Release(old, true);
  return *this;
}

cObjListBase::~cObjListBase()
{
  Release(m_block, true);
}

void cObjListBase::Release(tObjListBlock* block, bool handle)
{
  if (handle)
    --block->handles;
  if (--block->shares > 0 || block->dying)
    return;
  // Last share: delete the objects front to back, each after it has left
  // the list, so that a destructor that looks at the list sees it without
  // the dying object. Null entries were taken by someone who owns them now.
  block->dying = true;
  block->shares = 1;  // walks started by the destructors must not free the block
  while (!block->entries.empty())
  {
    oAny* object = block->entries.front();
    block->entries.pop_front();
    if (object)
      delete object;
  }
  delete block;
}

void cObjListBase::InsertAny(oAny* object, oAny* before)
{
  if (!before)
  {
    m_block->entries.push_back(object);
    return;
  }
  auto pos = FindEntry(m_block, before);
  if (pos == m_block->entries.end())
    FatalError(QStringLiteral("'Insert before' failed!"));
  m_block->entries.insert(pos, object);
}

oAny* cObjListBase::TakeAny(oAny* object)
{
  auto pos = object ? FindEntry(m_block, object) : m_block->entries.end();
  if (pos == m_block->entries.end())
    FatalError(QStringLiteral("'Take(Object)' failed!"));
  if (m_block->iterations != 0)
  {
    *pos = nullptr;
    ++m_block->removed;
    ++pos;
  }
  else
  {
    pos = m_block->entries.erase(pos);
  }
  pos = SkipNull(m_block, pos);
  return pos == m_block->entries.end() ? nullptr : *pos;
}

int cObjListBase::Count() const
{
  return static_cast<int>(m_block->entries.size()) - m_block->removed;
}

void cObjListBase::PurgeRemoved()
{
  if (m_block->removed == 0)
    return;
  m_block->entries.remove(nullptr);
  m_block->removed = 0;
}

bool cObjListBase::Contains(const oAny* object) const
{
  return object && FindEntry(m_block, object) != m_block->entries.end();
}

oAny* cObjListBase::FirstAny() const
{
  auto pos = SkipNull(m_block, m_block->entries.begin());
  return pos == m_block->entries.end() ? nullptr : *pos;
}

QVector<oAny*> cObjListBase::ToVector() const
{
  QVector<oAny*> result;
  result.reserve(Count());
  for (oAny* object : m_block->entries)
    if (object)
      result.append(object);
  return result;
}

bool cObjListBase::operator==(const cObjListBase& other) const
{
  if (Count() != other.Count())
    return false;
  auto a = SkipNull(m_block, m_block->entries.begin());
  auto b = SkipNull(other.m_block, other.m_block->entries.begin());
  while (a != m_block->entries.end() && b != other.m_block->entries.end())
  {
    if (!(*a)->IsEqual(**b))
      return false;
    a = SkipNull(m_block, ++a);
    b = SkipNull(other.m_block, ++b);
  }
  return true;
}

void cObjListBase::BeginIteration()
{
  ++m_block->iterations;
}

void cObjListBase::EndIteration()
{
  if (m_block->iterations > 0 && --m_block->iterations == 0)
    PurgeRemoved();
}

// ---- cObjListIteratorBase ----

void cObjListIteratorBase::Detach()
{
  tObjListBlock* block = m_block;
  if (!block)
    return;
  m_block = nullptr;
  if (block->iterations > 0 && --block->iterations == 0 && block->removed != 0)
  {
    block->entries.remove(nullptr);
    block->removed = 0;
  }
  cObjListBase::Release(block, false);
}

void cObjListIteratorBase::BeginAny(const cObjListBase& list)
{
  tObjListBlock* block = list.m_block;
  // Take the new share before dropping the old one: re-pointing at the same
  // block must not free it in between.
  ++block->shares;
  ++block->iterations;
  Detach();
  m_block = block;
  m_pos = SkipNull(block, block->entries.begin());
}

oAny* cObjListIteratorBase::CurrentAny() const
{
  if (!m_block || m_pos == m_block->entries.end())
    return nullptr;
  return *m_pos;
}

bool cObjListIteratorBase::Next()
{
  if (!m_block || m_pos == m_block->entries.end())
    return false;
  m_pos = SkipNull(m_block, ++m_pos);
  return m_pos != m_block->entries.end();
}
