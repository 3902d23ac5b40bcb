// A scope object that puts keys of the settings store back as they were when
// the scope ends, also when an assertion left the test early: each key gets
// its old value again, or is removed when it was absent.
//
//   TalvoTest::tRestoreSettingsOnExit keep({"Project.Dir"});           // named keys
//   TalvoTest::tRestoreSettingsOnExit keep({"Option.Beep"}, "0");      // ... each set to "0" now
//   auto keep = TalvoTest::tRestoreSettingsOnExit::WithPrefix("Window.");  // every key below a prefix
#pragma once

#include "talvorc.h"

#include <QString>
#include <QStringList>

#include <map>

namespace TalvoTest
{
class tRestoreSettingsOnExit
{
 public:
  explicit tRestoreSettingsOnExit(const QStringList& keys, cTalvoRc& rc = cTalvoRc::Instance())
      : m_rc(rc)
  {
    for (const QString& key : keys)
      Keep(key);
  }
  // Keeps the keys, then sets each to the new value (a null value removes it).
  tRestoreSettingsOnExit(const QStringList& keys, const QString& newValue, cTalvoRc& rc = cTalvoRc::Instance())
      : tRestoreSettingsOnExit(keys, rc)
  {
    for (const QString& key : keys)
      m_rc.SetString(key, newValue);
  }
  // Every key that begins with the prefix: at the end the keys below the
  // prefix are exactly those kept, with their values.
  static tRestoreSettingsOnExit WithPrefix(const QString& prefix, cTalvoRc& rc = cTalvoRc::Instance())
  {
    return tRestoreSettingsOnExit(tPrefix{prefix}, rc);
  }
  ~tRestoreSettingsOnExit()
  {
    if (!m_prefix.isEmpty())
      m_rc.RemoveKeysWithPrefix(m_prefix);
    for (const auto& kept : m_saved)
    {
      if (kept.second.isNull())
      {
        if (m_rc.Contains(kept.first))
          m_rc.Remove(kept.first);
      }
      else
        m_rc.SetString(kept.first, kept.second);
    }
  }
  tRestoreSettingsOnExit(const tRestoreSettingsOnExit&) = delete;
  tRestoreSettingsOnExit& operator=(const tRestoreSettingsOnExit&) = delete;

 private:
  struct tPrefix
  {
    QString text;
  };
  tRestoreSettingsOnExit(const tPrefix& prefix, cTalvoRc& rc) : m_rc(rc), m_prefix(prefix.text)
  {
    for (const QString& rest : rc.GetKeys(m_prefix))
      Keep(m_prefix + rest);
  }
  // A stored value is never null (an absent key is kept as a null text).
  void Keep(const QString& key)
  {
    QString value;
    if (m_rc.Contains(key))
    {
      value = m_rc.GetString(key);
      if (value.isNull())
        value = QLatin1String("");
    }
    m_saved[key] = value;
  }

  cTalvoRc& m_rc;
  QString m_prefix;
  std::map<QString, QString> m_saved;
};
}  // namespace TalvoTest
