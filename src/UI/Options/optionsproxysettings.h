// The proxy settings dialog.
//
// The user chooses the application-wide network proxy: the system's
// settings, no proxy, or a manual HTTP or SOCKS5 proxy with an optional user
// name and password. The choice is tested with a real request before it is
// stored under "System.Proxy." in the settings; the password goes to the
// system keyring, never into the settings file.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// ---- Where the proxy password is kept ----
// The default store is the system keyring. Without a reachable keyring the
// password is not kept at all.
class iProxyPasswordStore
{
public:
  virtual ~iProxyPasswordStore() = default;
  // False when no keyring is reachable. found tells whether an entry exists.
  virtual bool Read(QString* password, bool* found) = 0;
  // False when the password could not be kept.
  virtual bool Write(const QString& password) = 0;
  // Removes the entry; false when the keyring could not be reached.
  virtual bool Clear() = 0;
};
// Replaces the store (null restores the system keyring). Used by tests and
// hosts without a desktop session.
void SetProxyPasswordStore(iProxyPasswordStore* store);
iProxyPasswordStore& ProxyPasswordStore();

// The proxy password: the keyring's entry, else a value that an older
// settings file kept under "System.Proxy.Password".
QString ReadProxyPassword();

class cOptionsProxySettings : public QDialog
{
  Q_OBJECT

public:
  // Proxy types, stored as "System.Proxy.Type".
  enum eProxyType
  {
    PROXY_SYSTEM = 0,
    PROXY_NONE = 1,
    PROXY_HTTP = 2,
    PROXY_SOCKS5 = 3,
  };

  // The test request goes to testAddress. The program has no cloud service
  // whose sign-in check could be asked, so it opens the dialog without an
  // address and the test reports that it cannot run.
  explicit cOptionsProxySettings(QWidget* parent = nullptr, const QString& testAddress = QString());

  // Runs modally; true when accepted.
  bool Execute(int x = -1, int y = -1);

  // The wait for the test's answer: countdown ticks of intervalMs each
  // (30 ticks of 1000 ms unless changed).
  void SetTestTimeout(int countdown, int intervalMs);

  // Widgets, for the opener and for tests.
  QComboBox* TypeBox() const { return m_type; }
  QLineEdit* ServerEdit() const { return m_server; }
  QLineEdit* PortEdit() const { return m_port; }
  QCheckBox* AuthBox() const { return m_auth; }
  QLineEdit* UserEdit() const { return m_user; }
  QLineEdit* PasswordEdit() const { return m_password; }
  QLabel* StatusLabel() const { return m_status; }
  QPushButton* TestButton() const { return m_testButton; }
  QGroupBox* ServerGroup() const { return m_serverGroup; }
  QGroupBox* CredentialsGroup() const { return m_credentialsGroup; }

public slots:
  bool test();
  void accept() override;

private slots:
  void TypeChanged();
  void AuthChanged();

private:
  int CurrentType() const;
  void Store();

  QComboBox* m_type = nullptr;
  QLineEdit* m_server = nullptr;
  QLineEdit* m_port = nullptr;
  QCheckBox* m_auth = nullptr;
  QLineEdit* m_user = nullptr;
  QLineEdit* m_password = nullptr;
  QLabel* m_status = nullptr;
  QPushButton* m_testButton = nullptr;
  QGroupBox* m_serverGroup = nullptr;
  QGroupBox* m_credentialsGroup = nullptr;
  QString m_testAddress;
  int m_countdown = 30;
  int m_intervalMs = 1000;
};
