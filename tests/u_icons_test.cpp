#include "commandtable.h"
#include "objectkinds.h"
#include "testenv.h"
#include "u_icons.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace
{
QStringList g_warnings;

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
  if (type == QtWarningMsg)
    g_warnings << message;
}

// Collects the Qt warnings written while it exists.
struct tWarningCapture
{
  tWarningCapture()
  {
    g_warnings.clear();
    previous = qInstallMessageHandler(CollectWarnings);
  }
  ~tWarningCapture() { qInstallMessageHandler(previous); }
  QtMessageHandler previous;
};

QString BuiltIconDir() { return QStringLiteral(TALVO_BUILD_DIR "/bin/icons/"); }

void ClearAllIcons()
{
  for (const tSvgIconFile& row : SvgIconFiles)
    *row.icon = QIcon();
}

// The process-wide icons of the set are put back as they were when the
// scope ends.
class tKeepIcons
{
 public:
  tKeepIcons()
  {
    for (const tSvgIconFile& row : SvgIconFiles)
      m_saved.push_back(*row.icon);
  }
  ~tKeepIcons()
  {
    for (int i = 0; i < SVG_ICON_FILE_COUNT; ++i)
      *SvgIconFiles[i].icon = m_saved[size_t(i)];
  }
  tKeepIcons(const tKeepIcons&) = delete;
  tKeepIcons& operator=(const tKeepIcons&) = delete;

 private:
  std::vector<QIcon> m_saved;
};

// An installation folder whose bin/icons holds the built set minus the
// named files.
QString InstallationWithout(const QStringList& missing)
{
  const QString root = TalvoTest::NewTempDir(QStringLiteral("install"));
  const QString icons = root + QStringLiteral("/bin/icons/");
  QDir().mkpath(icons);
  for (const tSvgIconFile& row : SvgIconFiles) {
    const QString name = QLatin1String(row.fileName);
    if (!missing.contains(name))
      QFile::copy(BuiltIconDir() + name, icons + name);
  }
  return root;
}

QString SolidSvg(const char* colour)
{
  return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                        "<rect width=\"16\" height=\"16\" fill=\"%1\"/></svg>")
      .arg(QLatin1String(colour));
}

QColor CentreColour(const QIcon& icon, QIcon::Mode mode)
{
  return icon.pixmap(16, 16, mode).toImage().pixelColor(8, 8);
}

TEST(SvgIcons, TableNamesEveryIconOnceWithItsFiles)
{
  QSet<const QIcon*> icons;
  QSet<QString> files;
  int normal = 0;
  for (const tSvgIconFile& row : SvgIconFiles) {
    icons.insert(row.icon);
    files.insert(QLatin1String(row.fileName));
    if (row.mode == QIcon::Normal)
      ++normal;
  }
  EXPECT_EQ(icons.size(), SVG_ICON_COUNT);
  EXPECT_EQ(files.size(), SVG_ICON_FILE_COUNT);
  EXPECT_EQ(normal, SVG_ICON_COUNT);

  // The extra images and where they sit in the loading order.
  auto indexOf = [](const char* file) {
    for (int i = 0; i < SVG_ICON_FILE_COUNT; ++i)
      if (qstrcmp(SvgIconFiles[i].fileName, file) == 0)
        return i;
    return -1;
  };
  const struct
  {
    const char* file;
    const char* after;
    const QIcon* icon;
    QIcon::Mode mode;
  } extras[] = {
      {"AlignBottom_D.svg", "AlignBottom.svg", &Icons::AlignBottom, QIcon::Disabled},
      {"Annotation_A.svg", "Annotation.svg", &Icons::Annotation, QIcon::Active},
      {"Annotation_S.svg", "Annotation_A.svg", &Icons::Annotation, QIcon::Selected},
      {"SheetRemove_D.svg", "SheetRemove.svg", &Icons::SheetRemove, QIcon::Disabled},
      {"Undo_D.svg", "UndoDelimiter.svg", &Icons::Undo, QIcon::Disabled},
      {"Redo_D.svg", "Redo.svg", &Icons::Redo, QIcon::Disabled},
  };
  for (const auto& e : extras) {
    const int i = indexOf(e.file);
    ASSERT_GE(i, 1) << e.file;
    EXPECT_EQ(i - 1, indexOf(e.after)) << e.file;
    EXPECT_EQ(SvgIconFiles[i].icon, e.icon) << e.file;
    EXPECT_EQ(SvgIconFiles[i].mode, e.mode) << e.file;
  }
  EXPECT_EQ(QLatin1String(SvgIconFiles[0].fileName), QLatin1String("Add.svg"));
  EXPECT_EQ(QLatin1String(SvgIconFiles[SVG_ICON_FILE_COUNT - 1].fileName),
            QLatin1String("ZoomSelect.svg"));
}

TEST(SvgIcons, BuiltSetLoadsComplete)
{
  tWarningCapture capture;
  EXPECT_TRUE(LoadSvgIcons(QStringLiteral(TALVO_BUILD_DIR)));
  EXPECT_TRUE(g_warnings.isEmpty()) << qPrintable(g_warnings.join('\n'));
  EXPECT_EQ(SvgIconMissingCount(), 0);
  for (const tSvgIconFile& row : SvgIconFiles) {
    EXPECT_FALSE(row.icon->isNull()) << row.fileName;
    // every image is a drawing Qt can render
    const QImage image = row.icon->pixmap(24, 24, row.mode).toImage();
    ASSERT_FALSE(image.isNull()) << row.fileName;
    bool painted = false;
    for (int y = 0; y < image.height() && !painted; ++y)
      for (int x = 0; x < image.width() && !painted; ++x)
        painted = qAlpha(image.pixel(x, y)) != 0;
    if (qstrcmp(row.fileName, "Empty.svg") != 0) {
      EXPECT_TRUE(painted) << row.fileName;
    }
  }
}

// The icon of an object kind is the registry's icon of the kind's file:
// after loading, a kind with a file shows that icon, a kind without one none.
TEST(SvgIcons, ObjectKindsShowTheRegistryIconOfTheirFile)
{
  ASSERT_TRUE(LoadSvgIcons(QStringLiteral(TALVO_BUILD_DIR)));
  struct tCase
  {
    int type;
    const QIcon* icon;
  };
  const tCase cases[] = {{0, &Icons::Signal},  {3, &Icons::Bus},     {4, &Icons::Bus},
                         {8, &Icons::Package}, {11, &Icons::PersistentGroup},
                         {27, &Icons::SimCurrentProbe}, {35, &Icons::Route}};
  for (const tCase& c : cases) {
    const QIcon icon = GetObjectTypeIcon(c.type);
    EXPECT_FALSE(icon.isNull()) << c.type;
    EXPECT_EQ(icon.cacheKey(), c.icon->cacheKey()) << c.type;
  }
  int withIcon = 0;
  for (int type = -1; type <= 37; ++type) {
    const bool hasFile = GetObjectTypeIconFile(type) != nullptr;
    EXPECT_EQ(!GetObjectTypeIcon(type).isNull(), hasFile) << type;
    withIcon += hasFile ? 1 : 0;
  }
  EXPECT_EQ(withIcon, 36 - 6);
}

// Every command row that names an icon finds it in the registry; rows that
// share a file share one icon object.
TEST(SvgIcons, CommandsShowTheRegistryIconOfTheirRow)
{
  ASSERT_TRUE(LoadSvgIcons(QStringLiteral(TALVO_BUILD_DIR)));
  for (const tCommandTableEntry* row = CommandTable; row->code != 0; ++row)
    EXPECT_EQ(GetCommandIcon(row->code).isNull(), row->icon == nullptr) << row->name;
  EXPECT_EQ(GetCommandIcon(73).cacheKey(), Icons::Wire.cacheKey());   // Line
  EXPECT_EQ(GetCommandIcon(160).cacheKey(), Icons::Wire.cacheKey());  // Wire
  EXPECT_EQ(GetCommandIcon(76).cacheKey(), Icons::Package3d.cacheKey());
  EXPECT_TRUE(GetCommandIcon(0).isNull());
}

TEST(SvgIcons, MissingFilesAreCountedAndReportedAtMostFiveTimes)
{
  const struct
  {
    const char* what;
    QStringList missing;  // files left out of the installation
    bool folderMissing;
    int count;
    QStringList warnings;  // file names; "..." for the final warning
  } cases[] = {
      {"three normal images", {"Cut.svg", "Add.svg", "ZoomIn.svg"}, false, 3,
       {"Add.svg", "Cut.svg", "ZoomIn.svg"}},
      {"disabled image of Undo", {"Undo_D.svg"}, false, 1, {"Undo_D.svg"}},
      {"six images",
       {"Arc.svg", "Bus.svg", "Cam.svg", "Drc.svg", "Erc.svg", "Via.svg"}, false, 6,
       {"Arc.svg", "Bus.svg", "Cam.svg", "Drc.svg", "..."}},
      {"whole folder", {}, true, SVG_ICON_FILE_COUNT,
       {"Add.svg", "AlignBottom.svg", "AlignBottom_D.svg", "AlignGrid.svg", "..."}},
  };
  tKeepIcons keep;
  for (const auto& c : cases) {
    ClearAllIcons();
    const QString root = c.folderMissing ? TalvoTest::NewTempDir(QStringLiteral("empty"))
                                         : InstallationWithout(c.missing);
    tWarningCapture capture;
    int missing = 0;
    EXPECT_FALSE(LoadSvgIcons(root, missing)) << c.what;
    EXPECT_EQ(missing, c.count) << c.what;
    QStringList expected;
    for (const QString& file : c.warnings)
      expected << QStringLiteral("Missing SVG icon: ") +
                      (file == QLatin1String("...") ? file : root + "/bin/icons/" + file);
    EXPECT_EQ(g_warnings, expected) << c.what;

    if (c.folderMissing) {
      for (const tSvgIconFile& row : SvgIconFiles)
        EXPECT_TRUE(row.icon->isNull()) << row.fileName;
    } else {
      // an icon without its disabled image keeps its normal one
      EXPECT_FALSE(Icons::Undo.isNull()) << c.what;
    }
  }
  // the process-wide count is untouched by counted loads
  EXPECT_EQ(SvgIconMissingCount(), 0);
}

TEST(SvgIcons, ModeImagesComeFromTheirOwnFiles)
{
  tKeepIcons keep;
  ClearAllIcons();
  const QString root = InstallationWithout({});
  const QString icons = root + QStringLiteral("/bin/icons/");
  ASSERT_TRUE(TalvoTest::WriteFile(icons + "AlignBottom.svg", SolidSvg("#ff0000").toUtf8()));
  ASSERT_TRUE(TalvoTest::WriteFile(icons + "AlignBottom_D.svg", SolidSvg("#0000ff").toUtf8()));
  ASSERT_TRUE(TalvoTest::WriteFile(icons + "Annotation_S.svg", SolidSvg("#00ff00").toUtf8()));
  int missing = 0;
  ASSERT_TRUE(LoadSvgIcons(root, missing));
  EXPECT_EQ(CentreColour(Icons::AlignBottom, QIcon::Normal), QColor(Qt::red));
  EXPECT_EQ(CentreColour(Icons::AlignBottom, QIcon::Disabled), QColor(Qt::blue));
  EXPECT_EQ(CentreColour(Icons::Annotation, QIcon::Selected), QColor(Qt::green));
}

// An existing file counts as found whatever it holds; an invalid image just
// paints nothing.
TEST(SvgIcons, AddSvgIconFileCountsOnlyAbsentFiles)
{
  const QString dir = TalvoTest::NewTempDir(QStringLiteral("single"));
  ASSERT_TRUE(TalvoTest::WriteFile(dir + "/broken.svg", "not an image"));
  QIcon icon;
  int missing = 0;
  tWarningCapture capture;
  AddSvgIconFile(icon, dir + "/broken.svg", QIcon::Normal, missing);
  EXPECT_EQ(missing, 0);
  AddSvgIconFile(icon, dir + "/absent.svg", QIcon::Disabled, missing);
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(g_warnings.filter(QStringLiteral("Missing SVG icon")),
            QStringList{"Missing SVG icon: " + dir + "/absent.svg"});
}
}  // namespace
