// Folder permissions as an ordinary user meets them, also in a run of the
// super-user (whose rights pass over every permission bit).
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace TalvoTest
{
// Runs work with the rights of an ordinary user. A super-user process hands
// its real and effective user and group to "nobody" for the call (keeping
// itself as the saved one) and takes them back afterwards; any other process
// runs the work as it is.
inline void AsOrdinaryUser(const std::function<void()>& work)
{
  if (::geteuid() != 0)
  {
    work();
    return;
  }
  const uid_t nobody = 65534;
  ASSERT_EQ(::setresgid(nobody, nobody, 0), 0);
  ASSERT_EQ(::setresuid(nobody, nobody, 0), 0);
  work();
  ASSERT_EQ(::setresuid(0, 0, 0), 0);
  ASSERT_EQ(::setresgid(0, 0, 0), 0);
}

// A folder that every user may enter and read; removed with the object. The
// private folders of a test process are closed to other users, so it lives
// beside them, in the base folder of the test run (as the test main chooses
// it: "TALVO_TEST_TMP", else "/tmp").
class tSharedFolder
{
 public:
  tSharedFolder() : m_Dir(Base() + QStringLiteral("/shared-XXXXXX"))
  {
    ::chmod(QFile::encodeName(m_Dir.path()).constData(), 0755);
  }
  ~tSharedFolder() { ::chmod(QFile::encodeName(m_Dir.path()).constData(), 0755); }
  QString Path() const { return m_Dir.path(); }
  // Leaves reading and entering to everyone, writing to no one.
  void Close() { ::chmod(QFile::encodeName(m_Dir.path()).constData(), 0555); }

 private:
  static QString Base()
  {
    const QString base = QString::fromLocal8Bit(qgetenv("TALVO_TEST_TMP"));
    return base.isEmpty() ? QStringLiteral("/tmp") : base;
  }
  QTemporaryDir m_Dir;
};
}  // namespace TalvoTest
