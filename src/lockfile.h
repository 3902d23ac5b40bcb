// Lock files that mark an open drawing: ".<name>.lck" beside the drawing,
// holding user, host and time of the holder.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class cLockFile : public QFile
{
public:
  enum eState
  {
    lsOk = 0,          // held by this process, or no lock needed
    lsLocked = 1,      // someone else's lock file exists
    lsNoPermission = 2,
    lsFailed = 3
  };

  explicit cLockFile(const QString& drawingPath);
  ~cLockFile() override;

  bool Lock(int* state = nullptr, QString* message = nullptr);
  bool IsLockedByOther(QString* message = nullptr);
  bool Unlock(QString* message = nullptr);
  QString StateText(int state);
  bool ReadInfo(QString* user, QString* host, QString* time);

  bool HoldsLock() const { return m_holdsLock != 0; }
  bool IsEvaluated() const { return m_evaluated != 0; }
  int LastState() const { return m_state; }
  const QString& DrawingPath() const { return m_drawingPath; }
  // ".<file name>.lck" in the drawing's folder.
  static QString LockPathFor(const QString& drawingPath);

private:
  unsigned char m_holdsLock = 0;
  unsigned char m_evaluated = 0;
  int m_state = 0;
  QString m_drawingPath;
  QString m_platformError;
  // Identity of the lock file this process made, so that only that file is
  // removed again (not one that someone else made after deleting ours).
  unsigned long long m_device = 0;
  unsigned long long m_inode = 0;
  QByteArray m_written;

  bool RemoveOwnLockFile();
};
