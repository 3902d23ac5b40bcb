// Scope objects that put global state back when the scope ends, also when an
// assertion left the test early.
//
//   TalvoTest::tRestoreOnExit<int> unit(g_PreferredUnit);       // a variable
//   TalvoTest::tRestoreOnExit<int> unit(g_PreferredUnit, 2);    // ... set to 2 now
//   auto sink = TalvoTest::RestoreOnExit(GetMessageBoxSink, SetMessageBoxSink);
//   auto tmp = TalvoTest::RestoreEnvOnExit("TMP", "/x");        // an environment variable
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

namespace TalvoTest
{
// Keeps a copy of the value and writes it back on destruction.
template <typename T>
class tRestoreOnExit
{
 public:
  explicit tRestoreOnExit(T& value) : m_value(value), m_saved(value) {}
  // Keeps the value, then sets it to the new one.
  template <typename U>
  tRestoreOnExit(T& value, U&& newValue) : m_value(value), m_saved(value)
  {
    m_value = std::forward<U>(newValue);
  }
  ~tRestoreOnExit() { m_value = m_saved; }
  tRestoreOnExit(const tRestoreOnExit&) = delete;
  tRestoreOnExit& operator=(const tRestoreOnExit&) = delete;

  // The value the scope started with.
  const T& Saved() const { return m_saved; }

 private:
  T& m_value;
  T m_saved;
};

// State behind a getter and a setter: the getter's answer at construction is
// given to the setter on destruction.
template <typename T>
class tRestoreThroughSetter
{
 public:
  tRestoreThroughSetter(std::function<T()> get, std::function<void(const T&)> set)
      : m_set(std::move(set)), m_saved(get())
  {
  }
  ~tRestoreThroughSetter() { m_set(m_saved); }
  tRestoreThroughSetter(const tRestoreThroughSetter&) = delete;
  tRestoreThroughSetter& operator=(const tRestoreThroughSetter&) = delete;

  const T& Saved() const { return m_saved; }

 private:
  std::function<void(const T&)> m_set;
  T m_saved;
};

// A tRestoreThroughSetter whose value type is the getter's result type (the
// result is built in place, so it needs no copy):
//   auto keep = RestoreOnExit(GetRunningScriptChain, SetRunningScriptChain);
template <typename Get, typename Set>
auto RestoreOnExit(Get get, Set set)
{
  using T = std::decay_t<decltype(get())>;
  return tRestoreThroughSetter<T>(std::function<T()>(get),
                                  [set](const T& value) { set(value); });
}

// An environment variable, set to the new value now (or removed when the new
// value is null) and put back as it was (or removed again) at the end.
class tRestoreEnvOnExit
{
 public:
  tRestoreEnvOnExit(const char* name, const QByteArray& newValue)
      : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_saved(qgetenv(name))
  {
    if (newValue.isNull())
      qunsetenv(name);
    else
      qputenv(name, newValue);
  }
  ~tRestoreEnvOnExit()
  {
    if (m_had)
      qputenv(m_name.constData(), m_saved);
    else
      qunsetenv(m_name.constData());
  }
  tRestoreEnvOnExit(const tRestoreEnvOnExit&) = delete;
  tRestoreEnvOnExit& operator=(const tRestoreEnvOnExit&) = delete;

 private:
  QByteArray m_name;
  bool m_had;
  QByteArray m_saved;
};

// The process's current folder, changed now (when a folder is given) and put
// back at the end.
class tRestoreCurrentDirOnExit
{
 public:
  explicit tRestoreCurrentDirOnExit(const QString& newDir = QString()) : m_saved(QDir::currentPath())
  {
    if (!newDir.isEmpty())
      QDir::setCurrent(newDir);
  }
  ~tRestoreCurrentDirOnExit() { QDir::setCurrent(m_saved); }
  tRestoreCurrentDirOnExit(const tRestoreCurrentDirOnExit&) = delete;
  tRestoreCurrentDirOnExit& operator=(const tRestoreCurrentDirOnExit&) = delete;

  const QString& Saved() const { return m_saved; }

 private:
  QString m_saved;
};
}  // namespace TalvoTest
