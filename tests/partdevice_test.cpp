// Changing a placed part's package variant, technology and 3D package: the
// selection, the refusal for unconnected pins, and the change of device,
// value and attributes as one undo step.

#include "o_attribute.h"
#include "o_board.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_part.h"
#include "o_element.h"
#include "o_schematic.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

namespace
{
QString Device(const char* name, const char* package, bool bothPins, const QString& technologies)
{
  QString text = QStringLiteral("<device name=\"%1\" package=\"%2\">\n<connects>\n"
                                "<connect gate=\"G$1\" pin=\"A\" pad=\"1\"/>\n")
                     .arg(QLatin1String(name), QLatin1String(package));
  if (bothPins)
    text += QStringLiteral("<connect gate=\"G$1\" pin=\"B\" pad=\"2\"/>\n");
  return text + QStringLiteral("</connects>\n<technologies>\n") + technologies +
         QStringLiteral("</technologies>\n</device>\n");
}

QString Package(const char* name)
{
  return QStringLiteral("<package name=\"%1\">\n"
                        "<smd name=\"1\" x=\"-1\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
                        "<smd name=\"2\" x=\"1\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n</package>\n")
      .arg(QLatin1String(name));
}

// Device A: OLDONLY, MPN (constant) and TOL (variable), technologies "" and
// LS; device B: MPN, TOL and NEWONLY; device X leaves pin B unconnected.
QString SchematicText(const char* userValue)
{
  const QString a = QStringLiteral(
      "<attribute name=\"MPN\" value=\"mpnA\"/>\n<attribute name=\"OLDONLY\" value=\"x\"/>\n"
      "<attribute name=\"TOL\" value=\"1%\" constant=\"no\"/>\n");
  const QString b = QStringLiteral(
      "<attribute name=\"MPN\" value=\"mpnB\"/>\n<attribute name=\"NEWONLY\" value=\"n\" constant=\"no\"/>\n"
      "<attribute name=\"TOL\" value=\"5%\" constant=\"no\"/>\n");
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
             "<talvo version=\"9.5.1\">\n<drawing>\n<settings>\n<setting alwaysvectorfont=\"no\"/>\n</settings>\n"
             "<grid distance=\"0.1\" unitdist=\"inch\" unit=\"inch\" style=\"lines\" multiple=\"1\" display=\"no\" "
             "altdistance=\"0.01\" altunitdist=\"inch\" altunit=\"inch\"/>\n<layers>\n"
             "<layer number=\"94\" name=\"Symbols\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "</layers>\n<schematic>\n<libraries>\n<library name=\"lib\">\n<packages>\n") +
         Package("P1") + Package("P2") +
         QStringLiteral("</packages>\n<symbols>\n<symbol name=\"RES\">\n"
                        "<pin name=\"A\" x=\"-5.08\" y=\"0\" length=\"short\"/>\n"
                        "<pin name=\"B\" x=\"5.08\" y=\"0\" length=\"short\" rot=\"R180\"/>\n</symbol>\n</symbols>\n"
                        "<devicesets>\n<deviceset name=\"R\" prefix=\"R\"%1>\n<gates>\n"
                        "<gate name=\"G$1\" symbol=\"RES\" x=\"0\" y=\"0\"/>\n</gates>\n<devices>\n")
             .arg(QLatin1String(userValue)) +
         Device("A", "P1", true,
                QStringLiteral("<technology name=\"\">\n") + a + QStringLiteral("</technology>\n") +
                    QStringLiteral("<technology name=\"LS\">\n") + a + QStringLiteral("</technology>\n")) +
         Device("B", "P2", true, QStringLiteral("<technology name=\"\">\n") + b + QStringLiteral("</technology>\n")) +
         Device("X", "P1", false, QStringLiteral("<technology name=\"\"/>\n")) +
         QStringLiteral(
             "</devices>\n</deviceset>\n</devicesets>\n</library>\n</libraries>\n<attributes>\n</attributes>\n"
             "<variantdefs>\n</variantdefs>\n"
             "<classes>\n<class number=\"0\" name=\"default\" width=\"0\" drill=\"0\"/>\n</classes>\n<parts>\n"
             "<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"A\"/>\n"
             "<part name=\"R2\" library=\"lib\" deviceset=\"R\" device=\"A\" value=\"10k\">\n"
             "<attribute name=\"MPN\" value=\"mine\"/>\n<attribute name=\"TOL\" value=\"2%\"/>\n</part>\n"
             "</parts>\n<sheets>\n<sheet>\n<plain>\n</plain>\n<instances>\n"
             "<instance part=\"R1\" gate=\"G$1\" x=\"0\" y=\"0\"/>\n"
             "<instance part=\"R2\" gate=\"G$1\" x=\"0\" y=\"10.16\"/>\n"
             "</instances>\n<busses>\n</busses>\n<nets>\n</nets>\n</sheet>\n</sheets>\n</schematic>\n</drawing>\n"
             "</talvo>\n");
}

QString BoardText()
{
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
             "<talvo version=\"9.5.1\">\n<drawing>\n<settings>\n<setting alwaysvectorfont=\"no\"/>\n</settings>\n"
             "<grid distance=\"0.05\" unitdist=\"inch\" unit=\"inch\" style=\"lines\" multiple=\"1\" display=\"no\" "
             "altdistance=\"0.025\" altunitdist=\"inch\" altunit=\"inch\"/>\n<layers>\n"
             "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"27\" name=\"tValues\" color=\"7\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "</layers>\n<board>\n<plain>\n</plain>\n<libraries>\n<library name=\"lib\">\n<packages>\n") +
         Package("P1") + Package("P2") +
         QStringLiteral(
             "</packages>\n</library>\n</libraries>\n<attributes>\n</attributes>\n<variantdefs>\n</variantdefs>\n"
             "<classes>\n<class number=\"0\" name=\"default\" width=\"0\" drill=\"0\"/>\n</classes>\n<elements>\n"
             "<element name=\"R1\" library=\"lib\" package=\"P1\" value=\"RA\" x=\"10\" y=\"15\">\n"
             "<attribute name=\"MPN\" value=\"mpnA\" x=\"10\" y=\"15\" size=\"1.778\" layer=\"27\" display=\"off\"/>\n"
             "<attribute name=\"OLDONLY\" value=\"x\" x=\"10\" y=\"15\" size=\"1.778\" layer=\"27\" display=\"off\"/>\n"
             "<attribute name=\"TOL\" value=\"1%\" x=\"10\" y=\"15\" size=\"1.778\" layer=\"27\" display=\"off\"/>\n"
             "</element>\n</elements>\n<signals>\n</signals>\n</board>\n</drawing>\n</talvo>\n");
}

// Pairs two loaded drawings as a project would.
class tPairing : public oAny
{
public:
  tPairing(oDrawing* a, oDrawing* b) : oAny(nullptr), m_a(a), m_b(b)
  {
    a->SetParent(this);
    b->SetParent(this);
  }
  ~tPairing() override
  {
    m_a->SetParent(nullptr);
    m_b->SetParent(nullptr);
  }
  tPairing(const tPairing&) = delete;
  tPairing& operator=(const tPairing&) = delete;
  oAny* GetPartner(oAny* asking, int, int) override
  {
    return asking == m_a ? m_b : asking == m_b ? m_a : nullptr;
  }
  bool IsSelectable(tLayerDisplayTable) const override { return false; }
  oAny* Duplicate() const override { return nullptr; }
  void Exchange(oAny&) override {}
  QString GetClassName() const override { return QStringLiteral("Pairing"); }
  void WriteXml(cXmlWriter&) const override {}

private:
  oDrawing* m_a;
  oDrawing* m_b;
};

class PartDevice : public ::testing::Test
{
protected:
  void Load(const char* userValue = "")
  {
    undo.reset();
    loaded = TalvoTest::DrawingFromText(SchematicText(userValue), QStringLiteral("device.sch"));
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    schematic = loaded.drawing->GetContent()->AsSchematic();
    ASSERT_TRUE(schematic);
    undo.reset(new TalvoTest::tUndoRecording(*loaded.drawing));
  }
  void SetUp() override { Load(); }
  void TearDown() override { undo.reset(); }
  oPart* Part(const char* name) const { return schematic->FindPart(QLatin1String(name)); }
  QString Own(const char* part) const
  {
    QStringList texts;
    const tAttributeMap map = Part(part)->Attributes();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
      texts << it.key() + QLatin1Char('=') + it.value();
    return texts.join(QLatin1Char(' '));
  }
  QString Shown(const char* part, const char* attribute) const
  {
    return Part(part)->GetAttributeValue(QLatin1String(attribute), false, false);
  }

  TalvoTest::tLoadedDrawing loaded;
  oSchematic* schematic = nullptr;
  std::unique_ptr<TalvoTest::tUndoRecording> undo;
};

TEST_F(PartDevice, SelectionsThatFindNothingChangeNothing)
{
  const QString before = undo->Text();
  const std::function<void()> changes[] = {
      [&] { Part("R1")->ChangeTechnology(QString()); },       // the current technology
      [&] { Part("R1")->ChangeTechnology(QStringLiteral("ZZ")); },
      [&] { Part("R1")->ChangePackageVariant(QStringLiteral("NONE")); },
      [&] { Part("R1")->ChangeDeviceByFullName(QStringLiteral("NONE")); },
      [&] { Part("R1")->ChangePackage3d(QStringLiteral("urn:none")); },
      [&] { Part("R1")->ChangePackageVariant(QStringLiteral("B")); },  // used below, with technology LS
  };
  for (int i = 0; i < 5; ++i)
  {
    SCOPED_TRACE(i);
    undo->Step(changes[i]);
    EXPECT_EQ(undo->Text(), before);
    EXPECT_FALSE(undo->handler.CanUndo());
  }
  // Device B has no technology LS: a part of technology LS stays on A.
  undo->Step([&] { Part("R1")->ChangeTechnology(QStringLiteral("LS")); });
  const QString withLs = undo->Text();
  undo->Step(changes[5]);
  EXPECT_EQ(undo->Text(), withLs);
  EXPECT_EQ(Part("R1")->GetDevice()->GetName(), QStringLiteral("A"));
}

TEST_F(PartDevice, PackageVariantChangeIsOneUndoStep)
{
  oPart* part = Part("R1");
  const QString oldName = part->GetDisplayText();
  EXPECT_TRUE(undo->UndoesAndRedoes([&] { part->ChangePackageVariant(QStringLiteral("B")); }));
  EXPECT_EQ(part->GetDevice()->GetName(), QStringLiteral("B"));
  // The automatic value follows the device; attributes follow the device.
  EXPECT_EQ(part->GetDisplayText(), part->GetDevice()->GetFullName(QString()));
  EXPECT_NE(part->GetDisplayText(), oldName);
  EXPECT_TRUE(Shown("R1", "OLDONLY").isNull());
  EXPECT_EQ(Shown("R1", "NEWONLY"), QStringLiteral("n"));
  EXPECT_EQ(Shown("R1", "MPN"), QStringLiteral("mpnB"));
}

TEST_F(PartDevice, OwnAttributesAgainstTheNewDevice)
{
  oPart* part = Part("R2");
  EXPECT_TRUE(undo->UndoesAndRedoes([&] { part->ChangePackageVariant(QStringLiteral("B")); }));
  // A user-entered value stays; the own copy of a constant gives way to the
  // device's value, that of a variable one stays.
  EXPECT_EQ(part->GetDisplayText(), QStringLiteral("10k"));
  EXPECT_EQ(Own("R2"), QStringLiteral("TOL=2%"));
  EXPECT_EQ(Shown("R2", "MPN"), QStringLiteral("mpnB"));
}

TEST_F(PartDevice, TechnologyAndFullName)
{
  oPart* part = Part("R1");
  EXPECT_TRUE(undo->UndoesAndRedoes([&] { part->ChangeTechnology(QStringLiteral("LS")); }));
  EXPECT_EQ(part->GetTechnology(), QStringLiteral("LS"));
  EXPECT_EQ(part->GetDisplayText(), part->GetDevice()->GetFullName(QStringLiteral("LS")));

  Load();
  part = Part("R1");
  oDevice* b = part->GetDeviceSet()->FindDevice(QStringLiteral("B"));
  const QString fullName = b->GetFullName(QString());
  EXPECT_TRUE(undo->UndoesAndRedoes([&] { part->ChangePackageVariant(fullName); }));
  EXPECT_EQ(part->GetDevice(), b);

  Load();
  part = Part("R1");
  EXPECT_TRUE(undo->UndoesAndRedoes([&] { part->ChangeTechnology(fullName); }));
  EXPECT_EQ(part->GetDevice()->GetName(), QStringLiteral("B"));
}

TEST_F(PartDevice, ValueAttributeOfTheNewDeviceBecomesTheValue)
{
  Load(" uservalue=\"yes\"");
  oPart* part = Part("R1");
  oDevice* b = part->GetDeviceSet()->FindDevice(QStringLiteral("B"));
  undo->Step([&] { part->SetValue(QStringLiteral("typed")); });
  const QString before = undo->Text();
  undo->Step([&] { part->ChangePackageVariant(QStringLiteral("B")); });
  EXPECT_EQ(part->GetCurrentValue(), QStringLiteral("typed"));
  undo->handler.Undo();
  EXPECT_EQ(undo->Text(), before);

  tDeviceTechnologies technologies = b->Technologies();
  technologies[QString()].insert(QStringLiteral("VALUE"), tDeviceAttribute{QStringLiteral("4k7"), true});
  b->SetTechnologies(technologies);
  undo->Step([&] { part->ChangePackageVariant(QStringLiteral("B")); });
  EXPECT_EQ(part->GetCurrentValue(), QStringLiteral("4k7"));
}

TEST_F(PartDevice, UnconnectedPinsRefuseTheChange)
{
  TalvoTest::tMessageRecorder messages;
  oPart* part = Part("R1");
  const QString before = undo->Text();
  undo->Step([&] { EXPECT_FALSE(part->ChangeDevice(part->GetDeviceSet()->FindDevice(QStringLiteral("X")), QString(),
                                                   nullptr)); });
  EXPECT_EQ(undo->Text(), before);
  EXPECT_EQ(part->GetDevice()->GetName(), QStringLiteral("A"));
  const QString xName = part->GetDeviceSet()->FindDevice(QStringLiteral("X"))->GetFullName(QString());
  EXPECT_EQ(messages.texts, QStringList({QStringLiteral("Can't change footprint of 'R1'\n\n%1 has unconnected pin "
                                                        "(G$1/B)\n")
                                             .arg(xName)}));
}
TEST_F(PartDevice, TheBoardElementFollowsTheAttributes)
{
  TalvoTest::tLoadedDrawing board = TalvoTest::DrawingFromText(BoardText(), QStringLiteral("device.brd"));
  ASSERT_TRUE(board.drawing) << board.report.toStdString();
  undo.reset();
  tPairing pairing(loaded.drawing.get(), board.drawing.get());
  oElement* element = board.drawing->GetBoard()->FindElement(QStringLiteral("R1"));
  ASSERT_TRUE(element);
  auto value = [&](const char* name) {
    oAttribute* attribute = element->FindAttribute(QLatin1String(name), false);
    return attribute ? attribute->GetValue() : QStringLiteral("(none)");
  };
  Part("R1")->ChangePackageVariant(QStringLiteral("B"));
  EXPECT_EQ(Part("R1")->GetDevice()->GetName(), QStringLiteral("B"));
  EXPECT_EQ(value("OLDONLY"), QStringLiteral("(none)"));  // only the old device had it
  EXPECT_EQ(value("NEWONLY"), QStringLiteral("n"));       // only the new one has it
  EXPECT_EQ(value("MPN"), QStringLiteral("mpnB"));
  EXPECT_EQ(value("TOL"), QStringLiteral("5%"));
}
}  // namespace
