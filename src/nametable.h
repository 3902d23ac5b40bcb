// Generators of default object names: a prefix ("S$", "E$", ...) followed by
// a number. A table knows the names in use and hands out the next free one.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// One cached default name.
struct cName
{
  QString text;
};

// A numbered range of a prefix: the next number it hands out.
class cNameRange
{
public:
  explicit cNameRange(const QString& prefix = QString()) : m_Prefix(prefix) {}

  const QString& Prefix() const { return m_Prefix; }
  int NextNumber() const { return m_Next; }
  // The range's next name; advances the range.
  QString Take() { return m_Prefix + QString::number(m_Next++); }

private:
  QString m_Prefix;
  int m_Next = 1;
};

class cNameTable
{
public:
  static constexpr int BucketCount = 100;

  explicit cNameTable(const char* prefix);

  const QString& Prefix() const { return m_Prefix; }

  // The next default name that is not in use; it is marked as used.
  QString NextName();
  // Marks a name as used (e.g. a name read from a file or typed by the user).
  void MarkUsed(const QString& name);
  bool IsUsed(const QString& name) const { return m_Used.contains(name); }

  // Empties the names in use and the numbered ranges and starts a fresh range
  // of the prefix; with clearCache the name cache is emptied too.
  void Reset(bool clearCache = false);

  const QList<cName>& Cache() const { return m_Cache; }
  int RangeCount() const { return m_Ranges.size(); }
  const cNameRange& CurrentRange() const { return *m_Current; }

private:
  QString m_Prefix;
  QList<cName> m_Cache;
  QSet<QString> m_Used;
  QHash<QString, cNameRange> m_Ranges;
  cNameRange* m_Current = nullptr;
};
