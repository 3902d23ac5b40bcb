#include "UI/Options/optionsproxysettings.h"

#include "cstools.h"
#include "messages.h"
#include "talvorc.h"

#include <qt5keychain/keychain.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace
{
const char* const Context = "UI/Options/optionsproxysettings";

QString Tr(const char* text) { return TranslateInContext(Context, text); }

const char* const KeyType = "System.Proxy.Type";
const char* const KeyServer = "System.Proxy.Server";
const char* const KeyPort = "System.Proxy.Port";
const char* const KeyAuth = "System.Proxy.Auth";
const char* const KeyUser = "System.Proxy.User";
const char* const KeyPassword = "System.Proxy.Password";  // keyring entry; older settings files

// The keyring's service name for the program's entries.
const char* const KeyringService = "Talvo";

// Runs one keyring job to its end.
bool RunKeyringJob(QKeychain::Job& job)
{
  bool done = false;
  QEventLoop loop;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&]() {
    done = true;
    loop.quit();
  });
  job.setAutoDelete(false);
  job.setInsecureFallback(false);  // never a clear-text file
  job.setKey(QLatin1String(KeyPassword));
  job.start();
  if (!done)
    loop.exec();
  return job.error() == QKeychain::NoError;
}

// The system keyring.
class cKeyringPasswordStore : public iProxyPasswordStore
{
public:
  bool Read(QString* password, bool* found) override
  {
    QKeychain::ReadPasswordJob job{QString::fromLatin1(KeyringService)};
    const bool ok = RunKeyringJob(job);
    if (found)
      *found = ok;
    if (ok) {
      if (password)
        *password = job.textData();
      return true;
    }
    return job.error() == QKeychain::EntryNotFound;
  }
  bool Write(const QString& password) override
  {
    QKeychain::WritePasswordJob job{QString::fromLatin1(KeyringService)};
    job.setTextData(password);
    return RunKeyringJob(job);
  }
  bool Clear() override
  {
    QKeychain::DeletePasswordJob job{QString::fromLatin1(KeyringService)};
    return RunKeyringJob(job) || job.error() == QKeychain::EntryNotFound;
  }
};

iProxyPasswordStore* g_PasswordStore = nullptr;
}  // namespace

// ---------------------------------------------------------------------------

void SetProxyPasswordStore(iProxyPasswordStore* store) { g_PasswordStore = store; }

iProxyPasswordStore& ProxyPasswordStore()
{
  static cKeyringPasswordStore keyring;
  return g_PasswordStore ? *g_PasswordStore : keyring;
}

QString ReadProxyPassword()
{
  QString password;
  bool found = false;
  if (ProxyPasswordStore().Read(&password, &found) && found)
    return password;
  return cTalvoRc::Instance().GetString(QLatin1String(KeyPassword));
}

// ---------------------------------------------------------------------------
// cOptionsProxySettings

cOptionsProxySettings::cOptionsProxySettings(QWidget* parent, const QString& testAddress)
    : QDialog(parent ? parent : QApplication::activeWindow()), m_testAddress(testAddress)
{
  setWindowTitle(Tr("Proxy Settings"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  auto* content = new QVBoxLayout;
  layout->addLayout(content);

  m_type = new QComboBox(this);
  m_type->addItem(Tr("Use system settings"), PROXY_SYSTEM);
  m_type->addItem(Tr("No proxy"), PROXY_NONE);
  m_type->addItem(Tr("HTTP"), PROXY_HTTP);
  m_type->addItem(Tr("SOCKS5"), PROXY_SOCKS5);
  content->addWidget(m_type);

  m_serverGroup = new QGroupBox(this);
  auto* serverGrid = new QGridLayout(m_serverGroup);
  m_server = new QLineEdit(m_serverGroup);
  m_port = new QLineEdit(m_serverGroup);
  m_port->setValidator(new QIntValidator(0, 65535, m_port));
  serverGrid->addWidget(new QLabel(Tr("Server:"), m_serverGroup), 0, 0);
  serverGrid->addWidget(m_server, 0, 1);
  serverGrid->addWidget(new QLabel(Tr("Port:"), m_serverGroup), 1, 0);
  serverGrid->addWidget(m_port, 1, 1);
  content->addWidget(m_serverGroup);

  m_auth = new QCheckBox(Tr("Proxy server requires password"), this);
  content->addWidget(m_auth);

  m_credentialsGroup = new QGroupBox(this);
  auto* credentialsGrid = new QGridLayout(m_credentialsGroup);
  m_user = new QLineEdit(m_credentialsGroup);
  m_password = new QLineEdit(m_credentialsGroup);
  m_password->setEchoMode(QLineEdit::Password);
  credentialsGrid->addWidget(new QLabel(Tr("Username:"), m_credentialsGroup), 0, 0);
  credentialsGrid->addWidget(m_user, 0, 1);
  credentialsGrid->addWidget(new QLabel(Tr("Password:"), m_credentialsGroup), 1, 0);
  credentialsGrid->addWidget(m_password, 1, 1);
  content->addWidget(m_credentialsGroup);

  auto* testRow = new QHBoxLayout;
  m_status = new QLabel(this);
  m_status->setWordWrap(true);
  m_testButton = new QPushButton(Tr("Test settings"), this);
  testRow->addWidget(m_status);
  testRow->addStretch();
  testRow->addWidget(m_testButton);
  content->addLayout(testRow);
  content->addStretch();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &cOptionsProxySettings::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_testButton, &QPushButton::clicked, this, &cOptionsProxySettings::test);
  connect(m_auth, &QCheckBox::toggled, this, &cOptionsProxySettings::AuthChanged);
  connect(m_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &cOptionsProxySettings::TypeChanged);

  // Fill from the settings: server, port, check box, user name, password, type.
  cTalvoRc& rc = cTalvoRc::Instance();
  m_server->setText(rc.GetString(QLatin1String(KeyServer)));
  m_port->setText(QString::number(rc.GetInt(QLatin1String(KeyPort), 8080, true)));
  m_auth->setChecked(rc.GetInt(QLatin1String(KeyAuth), 0, true) != 0);
  m_user->setText(rc.GetString(QLatin1String(KeyUser)));
  m_password->setText(ReadProxyPassword());
  const int index = m_type->findData(rc.GetInt(QLatin1String(KeyType), PROXY_SYSTEM, false));
  m_type->setCurrentIndex(index < 0 ? 0 : index);
  TypeChanged();  // also when the stored type is the first entry
}

bool cOptionsProxySettings::Execute(int x, int y)
{
  if (x >= 0 && y >= 0)
    move(x, y);
  return exec() == QDialog::Accepted;
}

void cOptionsProxySettings::SetTestTimeout(int countdown, int intervalMs)
{
  m_countdown = qMax(0, countdown);
  m_intervalMs = qMax(1, intervalMs);
}

int cOptionsProxySettings::CurrentType() const { return m_type->currentData().toInt(); }

void cOptionsProxySettings::TypeChanged()
{
  const bool manual = CurrentType() == PROXY_HTTP || CurrentType() == PROXY_SOCKS5;
  m_auth->setEnabled(manual);
  m_serverGroup->setEnabled(manual);
  m_credentialsGroup->setEnabled(manual && m_auth->isChecked());
}

void cOptionsProxySettings::AuthChanged() { m_credentialsGroup->setEnabled(m_auth->isChecked()); }

bool cOptionsProxySettings::test()
{
  m_testButton->setEnabled(false);
  m_status->setText(Tr("Send request..."));
  if (QWidget* focus = QApplication::focusWidget())
    focus->clearFocus();

  const QString& address = m_testAddress;
  if (address.isEmpty()) {
    m_status->setText(Tr("ERROR: No test address available."));
    m_testButton->setEnabled(true);
    return false;
  }
  const QUrl url = QUrl::fromUserInput(address);

  QNetworkProxy proxy;
  switch (CurrentType()) {
    case PROXY_SYSTEM: {
      const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
      proxy = proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::DefaultProxy) : proxies.first();
      break;
    }
    case PROXY_NONE:
      proxy = QNetworkProxy(QNetworkProxy::NoProxy);
      break;
    default:
      proxy = QNetworkProxy(CurrentType() == PROXY_HTTP ? QNetworkProxy::HttpProxy : QNetworkProxy::Socks5Proxy,
                            m_server->text(), static_cast<quint16>(m_port->text().toInt()));
      if (m_auth->isChecked()) {
        proxy.setUser(m_user->text());
        proxy.setPassword(m_password->text());
      }
      break;
  }

  auto* manager = new QNetworkAccessManager(this);
  manager->setProxy(proxy);
  QNetworkReply* reply = manager->get(QNetworkRequest(url));

  QEventLoop loop;
  QTimer timer;
  int counter = m_countdown;
  connect(&timer, &QTimer::timeout, &loop, [&]() {
    if (counter > 0) {
      --counter;
      m_status->setText(Tr("Send request... %1s.").arg(counter));
    } else {
      loop.quit();
    }
  });
  connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  timer.start(m_intervalMs);
  if (!reply->isFinished())
    loop.exec();
  timer.stop();

  bool working = false;
  if (!reply->isFinished()) {
    m_status->setText(Tr("ERROR: Request timeout."));
    reply->abort();
  } else if (reply->error() != QNetworkReply::NoError) {
    m_status->setText(Tr("ERROR: Network error - %1").arg(reply->errorString()));
  } else {
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    working = code == 200 || code == 303;
    m_status->setText(working ? Tr("Proxy configuration is working fine.")
                              : Tr("ERROR: HTTP return code %1").arg(code));
  }
  reply->deleteLater();
  manager->deleteLater();
  m_testButton->setEnabled(true);
  return working;
}

void cOptionsProxySettings::accept()
{
  if (!test())
    return;
  QDialog::accept();
  Store();
}

void cOptionsProxySettings::Store()
{
  cTalvoRc& rc = cTalvoRc::Instance();
  const int type = CurrentType();
  rc.SetInt(QLatin1String(KeyType), type);
  rc.SetString(QLatin1String(KeyAuth), "0");
  rc.SetString(QLatin1String(KeyUser), QString());
  ProxyPasswordStore().Clear();
  // A password that an older settings file kept in the clear goes as well.
  rc.Remove(QLatin1String(KeyPassword));
  if (type != PROXY_HTTP && type != PROXY_SOCKS5)
    return;
  rc.SetString(QLatin1String(KeyServer), m_server->text());
  rc.SetInt(QLatin1String(KeyPort), m_port->text().toInt());
  if (!m_auth->isChecked())
    return;
  rc.SetString(QLatin1String(KeyAuth), "1");
  rc.SetString(QLatin1String(KeyUser), m_user->text());
  if (!ProxyPasswordStore().Write(m_password->text()))
    ShowMessage(MSG_WARNING | MSG_OK,
                Tr("The proxy password could not be kept because no system keyring is available."));
}
