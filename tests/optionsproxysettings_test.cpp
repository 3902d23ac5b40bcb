// The proxy settings dialog against a local HTTP server: reading and storing
// the "System.Proxy." settings, the enabling of the fields, the outcome of the
// test request for each kind of answer, the timeout, and the password that
// goes to the keyring and never into the settings.
#include "UI/Options/optionsproxysettings.h"
#include "messagerecorder.h"
#include "messages.h"
#include "restoresettings.h"
#include "talvorc.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

namespace
{
// Answers every request with a fixed status line, or not at all.
class cTinyHttpServer : public QObject
{
public:
  explicit cTinyHttpServer(int status) : m_status(status)
  {
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this]() {
      while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
          m_request += socket->readAll();
          if (!m_request.contains("\r\n\r\n") || m_status == 0)
            return;
          const QByteArray reason = m_status == 200 ? "OK" : "Other";
          QByteArray answer = "HTTP/1.1 " + QByteArray::number(m_status) + " " + reason + "\r\n";
          if (m_status == 302 || m_status == 303)
            answer += "Location: http://127.0.0.1:1/elsewhere\r\n";
          answer += "Content-Length: 2\r\nConnection: close\r\n\r\nok";
          socket->write(answer);
          socket->disconnectFromHost();
        });
      }
    });
  }
  quint16 Port() const { return m_server.serverPort(); }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/check").arg(Port()); }
  QByteArray Request() const { return m_request; }

private:
  QTcpServer m_server;
  int m_status;
  QByteArray m_request;
};

QString g_Address;

// A keyring that can be switched off.
struct tFakeStore : iProxyPasswordStore
{
  bool available = true;
  bool has = false;
  QString value;
  bool Read(QString* password, bool* found) override
  {
    if (!available)
      return false;
    *found = has;
    if (has)
      *password = value;
    return true;
  }
  bool Write(const QString& password) override
  {
    if (!available)
      return false;
    has = true;
    value = password;
    return true;
  }
  bool Clear() override
  {
    if (!available)
      return false;
    has = false;
    value.clear();
    return true;
  }
};

class ProxyDialogTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SetProxyPasswordStore(&store);
    rc().RemoveKeysWithPrefix(QStringLiteral("System.Proxy."));
  }
  void TearDown() override { SetProxyPasswordStore(nullptr); }
  static cTalvoRc& rc() { return cTalvoRc::Instance(); }
  static QString Get(const char* key) { return rc().GetString(QString::fromLatin1(key)); }

  TalvoTest::tRestoreSettingsOnExit proxySettings =
      TalvoTest::tRestoreSettingsOnExit::WithPrefix(QStringLiteral("System.Proxy."));
  tFakeStore store;
  TalvoTest::tMessageRecorder messages{MSG_OK};
};

TEST_F(ProxyDialogTest, OpensFromSettingsAndStoresPortDefault)
{
  rc().SetString(QStringLiteral("System.Proxy.Type"), "3");
  rc().SetString(QStringLiteral("System.Proxy.Server"), "proxy.example");
  rc().SetString(QStringLiteral("System.Proxy.User"), "ann");
  store.has = true;
  store.value = QStringLiteral("secret");
  {
    cOptionsProxySettings dialog(nullptr, g_Address);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Proxy Settings"));
    EXPECT_EQ(dialog.TypeBox()->currentText(), QStringLiteral("SOCKS5"));
    EXPECT_EQ(dialog.ServerEdit()->text(), QStringLiteral("proxy.example"));
    EXPECT_EQ(dialog.PortEdit()->text(), QStringLiteral("8080"));
    EXPECT_FALSE(dialog.AuthBox()->isChecked());
    EXPECT_EQ(dialog.UserEdit()->text(), QStringLiteral("ann"));
    EXPECT_EQ(dialog.PasswordEdit()->text(), QStringLiteral("secret"));
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.ServerGroup()->isEnabled());
    EXPECT_TRUE(dialog.AuthBox()->isEnabled());
    EXPECT_FALSE(dialog.CredentialsGroup()->isEnabled());
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(dialog.TypeBox()->itemData(i).toInt(), i);
    dialog.reject();
  }
  EXPECT_EQ(Get("System.Proxy.Port"), QStringLiteral("8080")) << "stored at opening, even when cancelled";
  EXPECT_EQ(Get("System.Proxy.Auth"), QStringLiteral("0"));
  EXPECT_EQ(Get("System.Proxy.Type"), QStringLiteral("3"));
}

TEST_F(ProxyDialogTest, EnablingFollowsTypeAndCheckBox)
{
  cOptionsProxySettings dialog(nullptr, g_Address);  // no stored type: the first entry
  EXPECT_EQ(dialog.TypeBox()->currentIndex(), 0);
  EXPECT_FALSE(dialog.ServerGroup()->isEnabled()) << "handled also for the first entry";
  EXPECT_FALSE(dialog.AuthBox()->isEnabled());
  EXPECT_FALSE(dialog.CredentialsGroup()->isEnabled());
  dialog.TypeBox()->setCurrentIndex(2);
  EXPECT_TRUE(dialog.ServerGroup()->isEnabled());
  EXPECT_FALSE(dialog.CredentialsGroup()->isEnabled());
  dialog.AuthBox()->setChecked(true);
  EXPECT_TRUE(dialog.CredentialsGroup()->isEnabled());
  dialog.TypeBox()->setCurrentIndex(1);
  EXPECT_FALSE(dialog.CredentialsGroup()->isEnabled());
  EXPECT_FALSE(dialog.AuthBox()->isEnabled());
  dialog.TypeBox()->setCurrentIndex(3);
  EXPECT_TRUE(dialog.CredentialsGroup()->isEnabled());
  dialog.AuthBox()->setChecked(false);
  EXPECT_FALSE(dialog.CredentialsGroup()->isEnabled());
  // The port takes 0 to 65535 only.
  int pos = 0;
  QString text = QStringLiteral("65536");
  EXPECT_NE(dialog.PortEdit()->validator()->validate(text, pos), QValidator::Acceptable);
  text = QStringLiteral("65535");
  EXPECT_EQ(dialog.PortEdit()->validator()->validate(text, pos), QValidator::Acceptable);
}

TEST_F(ProxyDialogTest, TestOutcomeByAnswer)
{
  struct tCase
  {
    int status;
    bool ok;
    QString label;  // prefix of the status label
  };
  const tCase cases[] = {
      {200, true, QStringLiteral("Proxy configuration is working fine.")},
      {303, true, QStringLiteral("Proxy configuration is working fine.")},
      {302, false, QStringLiteral("ERROR: HTTP return code 302")},
      {404, false, QStringLiteral("ERROR: Network error - ")},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.status);
    cTinyHttpServer server(c.status);
    g_Address = server.Url();
    cOptionsProxySettings dialog(nullptr, g_Address);
    dialog.TypeBox()->setCurrentIndex(1);  // no proxy
    EXPECT_EQ(dialog.test(), c.ok);
    EXPECT_TRUE(dialog.StatusLabel()->text().startsWith(c.label)) << dialog.StatusLabel()->text().toStdString();
    EXPECT_TRUE(dialog.TestButton()->isEnabled());
    EXPECT_TRUE(server.Request().startsWith("GET /check")) << server.Request().toStdString();
  }
}

TEST_F(ProxyDialogTest, HttpProxyCarriesTheRequest)
{
  cTinyHttpServer proxy(200);
  g_Address = QStringLiteral("http://unreachable.invalid/check");
  cOptionsProxySettings dialog(nullptr, g_Address);
  dialog.TypeBox()->setCurrentIndex(2);
  dialog.ServerEdit()->setText(QStringLiteral("127.0.0.1"));
  dialog.PortEdit()->setText(QString::number(proxy.Port()));
  EXPECT_TRUE(dialog.test()) << dialog.StatusLabel()->text().toStdString();
  EXPECT_TRUE(proxy.Request().startsWith("GET http://unreachable.invalid/check")) << proxy.Request().toStdString();
}

TEST_F(ProxyDialogTest, TimeoutAfterTheCountdown)
{
  cTinyHttpServer silent(0);
  g_Address = silent.Url();
  cOptionsProxySettings dialog(nullptr, g_Address);
  dialog.TypeBox()->setCurrentIndex(1);
  dialog.SetTestTimeout(2, 100);
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(dialog.test());
  EXPECT_GE(clock.elapsed(), 280) << "two ticks counting down and one that ends the wait";
  EXPECT_EQ(dialog.StatusLabel()->text(), QStringLiteral("ERROR: Request timeout."));
  EXPECT_TRUE(dialog.TestButton()->isEnabled());
}

TEST_F(ProxyDialogTest, WithoutTestAddressNothingIsStored)
{
  cOptionsProxySettings dialog;
  dialog.TypeBox()->setCurrentIndex(1);
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.StatusLabel()->text().startsWith(QStringLiteral("ERROR:")));
  EXPECT_FALSE(rc().Contains(QStringLiteral("System.Proxy.Type")));
}

TEST_F(ProxyDialogTest, AcceptStoresOnlyAfterAWorkingTest)
{
  cTinyHttpServer proxy(200);
  g_Address = QStringLiteral("http://unreachable.invalid/check");
  {
    cOptionsProxySettings dialog(nullptr, g_Address);
    dialog.TypeBox()->setCurrentIndex(2);
    dialog.ServerEdit()->setText(QStringLiteral("127.0.0.1"));
    dialog.PortEdit()->setText(QString::number(proxy.Port()));
    dialog.AuthBox()->setChecked(true);
    dialog.UserEdit()->setText(QStringLiteral("bob"));
    dialog.PasswordEdit()->setText(QStringLiteral("pa55"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Get("System.Proxy.Type"), QStringLiteral("2"));
  EXPECT_EQ(Get("System.Proxy.Server"), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(Get("System.Proxy.Port"), QString::number(proxy.Port()));
  EXPECT_EQ(Get("System.Proxy.Auth"), QStringLiteral("1"));
  EXPECT_EQ(Get("System.Proxy.User"), QStringLiteral("bob"));
  EXPECT_TRUE(store.has);
  EXPECT_EQ(store.value, QStringLiteral("pa55"));
  EXPECT_FALSE(rc().Contains(QStringLiteral("System.Proxy.Password"))) << "never in the settings";
  EXPECT_EQ(ReadProxyPassword(), QStringLiteral("pa55"));

  // Unchecking the box: Auth 0, no user name, no password any more.
  {
    cOptionsProxySettings dialog(nullptr, g_Address);
    EXPECT_TRUE(dialog.AuthBox()->isChecked());
    dialog.AuthBox()->setChecked(false);
    EXPECT_FALSE(dialog.UserEdit()->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Get("System.Proxy.Auth"), QStringLiteral("0"));
  EXPECT_EQ(Get("System.Proxy.User"), QString());
  EXPECT_FALSE(store.has);
}

TEST_F(ProxyDialogTest, NoProxyKeepsServerAndPort)
{
  cTinyHttpServer server(200);
  g_Address = server.Url();
  rc().SetString(QStringLiteral("System.Proxy.Server"), "old.proxy");
  rc().SetString(QStringLiteral("System.Proxy.Port"), "3128");
  rc().SetString(QStringLiteral("System.Proxy.User"), "someone");
  store.has = true;
  store.value = QStringLiteral("old");
  cOptionsProxySettings dialog(nullptr, g_Address);
  dialog.TypeBox()->setCurrentIndex(1);
  dialog.ServerEdit()->setText(QStringLiteral("changed.but.unused"));
  dialog.accept();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Get("System.Proxy.Type"), QStringLiteral("1"));
  EXPECT_EQ(Get("System.Proxy.Auth"), QStringLiteral("0"));
  EXPECT_EQ(Get("System.Proxy.User"), QString());
  EXPECT_FALSE(store.has);
  EXPECT_EQ(Get("System.Proxy.Server"), QStringLiteral("old.proxy"));
  EXPECT_EQ(Get("System.Proxy.Port"), QStringLiteral("3128"));
}

TEST_F(ProxyDialogTest, FailedTestKeepsDialogOpenAndStoresNothing)
{
  cTinyHttpServer server(404);
  g_Address = server.Url();
  cOptionsProxySettings dialog(nullptr, g_Address);
  dialog.TypeBox()->setCurrentIndex(1);
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.StatusLabel()->text().startsWith(QStringLiteral("ERROR: Network error - ")));
  EXPECT_FALSE(rc().Contains(QStringLiteral("System.Proxy.Type")));
}

TEST_F(ProxyDialogTest, WithoutKeyringThePasswordIsNotKeptAndTheUserIsTold)
{
  cTinyHttpServer proxy(200);
  g_Address = QStringLiteral("http://unreachable.invalid/check");
  store.available = false;
  rc().SetString(QStringLiteral("System.Proxy.Password"), "legacy");
  {
    cOptionsProxySettings dialog(nullptr, g_Address);
    EXPECT_EQ(dialog.PasswordEdit()->text(), QStringLiteral("legacy")) << "an older settings file's value is used";
    dialog.TypeBox()->setCurrentIndex(2);
    dialog.ServerEdit()->setText(QStringLiteral("127.0.0.1"));
    dialog.PortEdit()->setText(QString::number(proxy.Port()));
    dialog.AuthBox()->setChecked(true);
    dialog.PasswordEdit()->setText(QStringLiteral("new"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_FALSE(rc().Contains(QStringLiteral("System.Proxy.Password")));
  EXPECT_TRUE(ReadProxyPassword().isEmpty());
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("keyring")));
}
}  // namespace
