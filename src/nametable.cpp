#include "nametable.h"

cNameTable::cNameTable(const char* prefix) : m_Prefix(QString::fromLatin1(prefix))
{
  m_Used.reserve(BucketCount);
  m_Ranges.reserve(BucketCount);
  Reset(true);
}

QString cNameTable::NextName()
{
  QString name;
  do
    name = m_Current->Take();
  while (m_Used.contains(name));
  m_Used.insert(name);
  m_Cache.append(cName{name});
  return name;
}

void cNameTable::MarkUsed(const QString& name)
{
  m_Used.insert(name);
}

void cNameTable::Reset(bool clearCache)
{
  m_Used.clear();
  m_Ranges.clear();
  m_Current = &m_Ranges.insert(m_Prefix, cNameRange(m_Prefix)).value();
  if (clearCache)
    m_Cache.clear();
}
