// Quick summaries of design files: descriptions of boards, schematics and
// libraries, and the table of contents of library files, read from the text.

#include "filesummary.h"

#include "testenv.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
using TalvoTest::NewTempDir;
using TalvoTest::WriteFile;

// Records every call as one line of text.
class tRecordingToc : public cLbrTocLibrary
{
public:
  class tDevice : public cLbrTocDevice
  {
  public:
    tDevice(QStringList* log, QString prefix) : log(log), prefix(std::move(prefix)) {}
    void SetAttribute(const QString& name, const QString& value) override
    {
      *log << prefix + QStringLiteral(" attribute %1=%2").arg(name, value);
    }
    QStringList* log;
    QString prefix;
  };
  class tSet : public cLbrTocDeviceSet
  {
  public:
    tSet(tRecordingToc* toc, QString name) : toc(toc), name(std::move(name)) {}
    cLbrTocDevice* AddDevice(const QString& device, const QString& package, const QString& technology,
                             const QStringList& urns) override
    {
      const QString prefix = QStringLiteral("%1/%2/%3").arg(name, device,
                                                           technology.isNull() ? QStringLiteral("<null>") : technology);
      toc->log << QStringLiteral("device %1 package=%2 3d=[%3]").arg(prefix, package, urns.join(','));
      toc->devices.emplace_back(new tDevice(&toc->log, prefix));
      return toc->devices.back().get();
    }
    tRecordingToc* toc;
    QString name;
  };
  class t3d : public cLbrTocPackage3d
  {
  public:
    t3d(QStringList* log, QString name) : log(log), name(std::move(name)) {}
    void SetHasInstances(bool has) override { *log << QStringLiteral("3d %1 instances=%2").arg(name).arg(has); }
    QStringList* log;
    QString name;
  };

  void SetDescription(const QString& description) override { log << "description " + description; }
  void AddSymbol(const QString& name, const QString& description, const QString& urn, bool modified) override
  {
    log << QStringLiteral("symbol %1 '%2' urn=%3 modified=%4").arg(name, description, urn).arg(modified);
  }
  void AddPackage(const QString& name, const QString& description, const QString& urn, bool modified, bool pads,
                  bool smds) override
  {
    log << QStringLiteral("package %1 '%2' urn=%3 modified=%4 pads=%5 smds=%6")
               .arg(name, description, urn)
               .arg(modified)
               .arg(pads)
               .arg(smds);
  }
  cLbrTocPackage3d* AddPackage3d(const QString& name, const QString& description, const QString& urn,
                                 const QString& type, bool modified, const QStringList& instances) override
  {
    log << QStringLiteral("package3d %1 '%2' urn=%3 type=%4 modified=%5 [%6]")
               .arg(name, description, urn, type)
               .arg(modified)
               .arg(instances.join(','));
    packages3d.emplace_back(new t3d(&log, name));
    return packages3d.back().get();
  }
  cLbrTocDeviceSet* AddDeviceSet(const QString& name, const QString& description, const QString& urn,
                                 bool modified) override
  {
    log << QStringLiteral("deviceset %1 '%2' urn=%3 modified=%4").arg(name, description, urn).arg(modified);
    sets.emplace_back(new tSet(this, name));
    return sets.back().get();
  }
  void AdjustOldLibrary() override { log << QStringLiteral("adjust old library"); }

  QStringList log;
  std::vector<std::unique_ptr<tSet>> sets;
  std::vector<std::unique_ptr<tDevice>> devices;
  std::vector<std::unique_ptr<t3d>> packages3d;
};

QString WriteDesign(const QString& name, const QByteArray& text)
{
  const QString path = NewTempDir() + QLatin1Char('/') + name;
  EXPECT_TRUE(WriteFile(path, text));
  return path;
}

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n";

TEST(FileSummary, DescriptionsOfDesignFiles)
{
  struct tCase
  {
    const char* file;
    QByteArray text;
    QString expected;
  };
  const QByteArray board = kHead +
                           "<talvo version=\"9.5.1\">\n<drawing>\n<board>\n"
                           "<description>First &lt;b&gt;line&lt;/b&gt;\n"
                           "   second &amp;amp; &amp;auml;\n"
                           "third</description>\n"
                           "<libraries>\n<library name=\"x\">\n<description>not this</description>\n";
  const QByteArray late = kHead + "<talvo>\n<drawing>\n<schematic>\n<libraries>\n</libraries>\n"
                                  "<description>after the libraries</description>\n";
  const QByteArray library = kHead + "<talvo version=\"9.5.1\">\n<drawing>\n<library>\n"
                                     "<description language=\"de\">Bibliothek</description>\n<packages>\n";
  const QByteArray packagesFirst = kHead + "<talvo>\n<drawing>\n<library>\n<packages>\n"
                                           "<package name=\"P\">\n<description>package text</description>\n";
  const std::vector<tCase> cases = {
      {"b.brd", board, QStringLiteral("First <b>line</b>\nsecond & \u00e4\nthird")},
      {"s.SCH", board, QStringLiteral("First <b>line</b>\nsecond & \u00e4\nthird")},
      {"e.brd", kHead + "<talvo>\n<drawing>\n<board>\n<description></description>\n", QString()},
      {"l.sch", late, QString()},
      {"l.lbr", library, QStringLiteral("Bibliothek")},
      {"p.lbr", packagesFirst, QString()},
      {"x.txt", board, QString()},
      {"bin.brd", QByteArray("\x10\x00\x01", 3) + "<description>x</description>\n", QString()},
      {"bin.lbr", QByteArray("\x10\x00\x01", 3), QString()},  // legacy converter not there
  };
  for (const tCase& c : cases)
    EXPECT_EQ(ReadDrawingFileDescription(WriteDesign(QString::fromLatin1(c.file), c.text)), c.expected) << c.file;
  EXPECT_TRUE(ReadDrawingFileDescription(NewTempDir() + QStringLiteral("/missing.brd")).isEmpty());
}

TEST(FileSummary, LegacyLibrariesAreNotRead)
{
  const QString path = WriteDesign(QStringLiteral("old.lbr"), QByteArray("\x10\x00", 2));
  EXPECT_TRUE(ReadDrawingFileDescription(path).isEmpty());
  tRecordingToc toc;
  EXPECT_FALSE(ScanLibraryFile(path, toc));
  EXPECT_TRUE(toc.log.isEmpty());
}

TEST(FileSummary, LibraryTableOfContents)
{
  const QByteArray text =
      kHead +
      "<talvo version=\"9.5.1\">\n<drawing>\n<library>\n"
      "<description>The &lt;library&gt;</description>\n"
      "<packages3d>\n"
      "<package3d name=\"C0603\" urn=\"urn:3d:1\" type=\"model\" locally_modified=\"yes\">\n"
      "<description>chip</description>\n"
      "<packageinstances>\n<packageinstance name=\"C0603\"/>\n<packageinstance/>\n</packageinstances>\n"
      "</package3d>\n"
      "<package3d name=\"NOURN\">\n<description>skipped</description>\n</package3d>\n"
      "<package3d name=\"BARE\" urn=\"urn:3d:2\"/>\n"
      "</packages3d>\n"
      "<packages>\n"
      "<package name=\"C0603\" urn=\"urn:p:1\">\n<description>Cap &amp; more</description>\n"
      "<smd name=\"1\" x=\"0\" y=\"0\"/>\n<smd name=\"2\" x=\"1\" y=\"0\"/>\n</package>\n"
      "<package name=\"TO92\">\n<pad name=\"1\"/>\n</package>\n"
      "<package name=\"EMPTY\"/>\n"
      "</packages>\n"
      "<symbols>\n"
      "<symbol name=\"CAP\" urn=\"urn:s:1\">\n<wire x1=\"0\"/>\n<description>symbol\ntext</description>\n</symbol>\n"
      "<symbol urn=\"urn:s:2\">\n<description>no name</description>\n</symbol>\n"
      "<symbol name=\"GND\"/>\n"
      "</symbols>\n"
      "<devicesets>\n"
      "<deviceset name=\"C\" urn=\"urn:d:1\" locally_modified=\"yes\">\n"
      "<description>capacitor</description>\n<gates>\n<gate name=\"G$1\" symbol=\"CAP\"/>\n</gates>\n"
      "<devices>\n"
      "<device name=\"-0603\" package=\"C0603\">\n"
      "<package3dinstances>\n<package3dinstance package3d_urn=\"urn:3d:1\"/>\n"
      "<package3dinstance package3d_urn=\"urn:3d:9\"/>\n</package3dinstances>\n"
      "<technologies>\n"
      "<technology name=\"\">\n<attribute name=\"VALUE\" value=\"1&amp;2\"/>\n<attribute name=\"MF\"/>\n"
      "</technology>\n"
      "<technology name=\"X7R\"/>\n"
      "</technologies>\n</device>\n"
      "<device name=\"\">\n</device>\n"
      "</devices>\n</deviceset>\n"
      "<deviceset name=\"NODEVICES\">\n<description>never listed</description>\n</deviceset>\n"
      "</devicesets>\n"
      "</library>\n</drawing>\n</talvo>\n";
  tRecordingToc toc;
  ASSERT_TRUE(ScanLibraryFile(WriteDesign(QStringLiteral("lib.LBR"), text), toc));
  const QStringList expected = {
      QStringLiteral("description The <library>"),
      QStringLiteral("package3d C0603 'chip' urn=urn:3d:1 type=model modified=1 [C0603,]"),
      QStringLiteral("3d C0603 instances=1"),
      QStringLiteral("package3d BARE '' urn=urn:3d:2 type= modified=0 []"),
      QStringLiteral("3d BARE instances=0"),
      QStringLiteral("package C0603 'Cap & more' urn=urn:p:1 modified=0 pads=0 smds=1"),
      QStringLiteral("package TO92 '' urn= modified=0 pads=1 smds=0"),
      QStringLiteral("package EMPTY '' urn= modified=0 pads=0 smds=0"),
      QStringLiteral("symbol CAP 'symbol\ntext' urn=urn:s:1 modified=0"),
      QStringLiteral("symbol GND '' urn= modified=0"),
      QStringLiteral("deviceset C 'capacitor' urn=urn:d:1 modified=1"),
      QStringLiteral("device C/-0603/ package=C0603 3d=[urn:3d:1,urn:3d:9]"),
      QStringLiteral("C/-0603/ attribute VALUE=1&2"),
      QStringLiteral("C/-0603/ attribute MF="),
      QStringLiteral("device C/-0603/X7R package=C0603 3d=[urn:3d:1,urn:3d:9]"),
      QStringLiteral("device C//<null> package= 3d=[]"),
  };
  EXPECT_EQ(toc.log, expected) << toc.log.join(QLatin1Char('\n')).toStdString();
}

TEST(FileSummary, OldLibrariesAreAdjusted)
{
  const std::pair<const char*, bool> versions[] = {
      {"8.6.3", true}, {"8.7", false}, {"7.7.0", true}, {"9.5.1", false}, {"", false}};
  for (const auto& v : versions)
  {
    QByteArray root = "<talvo>\n";
    if (*v.first)
      root = QByteArray("<talvo version=\"") + v.first + "\">\n";
    tRecordingToc toc;
    ASSERT_TRUE(ScanLibraryXml(WriteDesign(QStringLiteral("v.lbr"), kHead + root + "<drawing>\n</drawing>\n</talvo>\n"),
                               toc));
    EXPECT_EQ(toc.log.contains(QStringLiteral("adjust old library")), v.second) << v.first;
  }
}

TEST(FileSummary, LongLinesArriveInPieces)
{
  // A description line longer than the line buffer continues in the next
  // piece; its text is joined without loss.
  const QByteArray words(2500, 'w');
  const QString path = WriteDesign(QStringLiteral("long.brd"), kHead + "<talvo>\n<drawing>\n<board>\n<description>" +
                                                                   words + "</description>\n<libraries>\n");
  EXPECT_EQ(ReadDrawingFileDescription(path), QString::fromLatin1(words));
}

TEST(FileSummary, ScanRefusesOtherFiles)
{
  tRecordingToc toc;
  EXPECT_FALSE(ScanLibraryFile(WriteDesign(QStringLiteral("b.brd"), kHead + "<talvo>\n"), toc));
  EXPECT_FALSE(ScanLibraryXml(NewTempDir() + QStringLiteral("/missing.lbr"), toc));
  EXPECT_TRUE(toc.log.isEmpty());
}
}  // namespace
