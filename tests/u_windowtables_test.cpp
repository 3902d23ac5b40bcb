#include "u_windowtables.h"

#include "u_dialogsizes.h"

#include <gtest/gtest.h>

namespace
{
TEST(NorvexInstall, InstallerFileNameFromContentDisposition)
{
  struct tCase
  {
    const char* header;
    const char* name;
  };
  const tCase cases[] = {
      {"attachment; filename=\"NorvexSetup.exe\"", "NorvexSetup.exe"},
      {"attachment; filename=\"Nor\\\"vex\\\\Setup.exe\"; size=12", "Nor\"vex\\Setup.exe"},
      {"attachment; filename=\"a\\bc\"", "abc"},
      {"attachment; filename=plain.exe", ""},
      {"inline", ""},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(NorvexInstall::InstallerFileName(QString::fromLatin1(c.header)), QString::fromLatin1(c.name))
        << c.header;
}

TEST(NorvexInstall, WizardTexts)
{
  const QMap<int, QString>& states = NorvexInstall::WizardStateTexts();
  EXPECT_EQ(states.firstKey(), 2);
  EXPECT_EQ(states.lastKey(), 14);
  EXPECT_EQ(states.size(), 13);
  EXPECT_EQ(states.value(11).arg("timeout"), "Error checking for Zerth Hub: timeout");
  EXPECT_EQ(states.value(1), "");
  const NorvexInstall::tWizardMessages& m = NorvexInstall::WizardMessages();
  EXPECT_EQ(m.noConnectionWithStatus.arg(503).arg("Service Unavailable"),
            "<p>Couldn't connect to Zerth, please try again later.</p><p>HTTP 503: Service Unavailable</p>");
  EXPECT_TRUE(m.aborted.startsWith("<p>Norvex installation was aborted.</p>"));
  EXPECT_TRUE(m.aborted.endsWith(m.manualInstallation));
  EXPECT_TRUE(m.failed.endsWith(m.manualInstallation));
  EXPECT_TRUE(m.manualInstallation.contains(NorvexInstall::DefaultDownloadPage));
  EXPECT_TRUE(NorvexInstall::BoardImageFile().endsWith("/bin/norvex-pcb.png"));
}

TEST(WindowConstants, PanelGameAndDialogSizes)
{
  EXPECT_TRUE(ControlPanel::PreviewPlaceholder().contains("<b>No preview available.</b>"));
  EXPECT_EQ(LibraryManager::UnknownManagedFolderName(), "Unknown Managed Folder");
  EXPECT_EQ(&ControlPanel::SystemSettings(), &LibraryManager::SystemSettings());

  const QPen& pen = TalvoGames::Snake::ObstaclePen();
  EXPECT_DOUBLE_EQ(pen.widthF(), 0.20108333333333334);
  EXPECT_EQ(pen.color(), QColor(214, 124, 0, 255));
  EXPECT_EQ(pen.capStyle(), Qt::RoundCap);
  EXPECT_EQ(pen.joinStyle(), Qt::BevelJoin);
  EXPECT_EQ(TalvoGames::Snake::SnakePen2().color(), QColor(248, 107, 82, 255));
  EXPECT_EQ(TalvoGames::Snake::ViaBrush().color(), QColor(0, 255, 0, 255));
  EXPECT_EQ(TalvoGames::Snake::TextFont().family(), "Courier New");

  QRecursiveMutex& lock = AutorouterDialogs::JobLock();
  lock.lock();
  EXPECT_TRUE(lock.tryLock());  // recursive
  lock.unlock();
  lock.unlock();

  EXPECT_EQ(DialogSize::S1028x720(), QSize(1028, 720));
  EXPECT_EQ(DialogSize::S408x408(), QSize(408, 408));
}
}  // namespace
