// Supply lists: the intrusive ring list they are built on, how supply names
// of a sheet are joined with the nets they connect to, the per-sheet lookups
// and the power pins that connect implicitly.

#include "supplylist.h"

#include "o_gate.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_symbol.h"
#include "schematic_testobjects.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace SchematicTest;

namespace
{
// ---- list helpers ----

struct tNumber : cNode
{
  explicit tNumber(int value_) : value(value_) {}
  int value;
};

// A list kind that can be sorted: Swap exchanges the numbers.
class tNumberList : public cList
{
public:
  void Swap(cNode* a, cNode* b) override
  {
    std::swap(static_cast<tNumber*>(a)->value, static_cast<tNumber*>(b)->value);
  }
};

QVector<int> Values(const cList& list)
{
  QVector<int> values;
  for (cNode* node = list.First(); node; node = list.Next(node))
    values.append(static_cast<tNumber*>(node)->value);
  return values;
}

QVector<QString> Entries(const SupplyList& list)
{
  QVector<QString> entries;
  for (cNode* node = list.Entries().First(); node; node = list.Entries().Next(node))
  {
    const SupplyEntry* entry = static_cast<const SupplyEntry*>(node);
    entries.append(QStringLiteral("%1>%2:%3").arg(entry->pinName, entry->netName).arg(entry->connected));
  }
  return entries;
}

// ---- a schematic with supply symbols ----

struct tSupplyFixture : tSchematicFixture
{
  oSymbol symbol;
  oPin* supplyPin = nullptr;
  oPin* powerPin = nullptr;
  oPin* inputPin = nullptr;
  oGate gate;
  oPart* part = nullptr;

  tSupplyFixture()
  {
    supplyPin = AddPin(QStringLiteral("GND"), PIN_DIRECTION_SUP);
    powerPin = AddPin(QStringLiteral("VCC"), PIN_DIRECTION_PWR);
    inputPin = AddPin(QStringLiteral("IN"), PIN_DIRECTION_IN);
    gate.SetName(QStringLiteral("G$1"));
    gate.SetSymbol(&symbol);
    part = AddPart(schematic, QStringLiteral("SUPPLY1"));
  }
  oPin* AddPin(const QString& name, int direction)
  {
    oPin* pin = new oPin(&symbol);
    pin->SetName(name);
    pin->SetDirection(direction);
    symbol.Children().InsertAny(pin);
    return pin;
  }
  // A placed supply symbol, connected to the net of the name when one is
  // given.
  oInstance* PlaceSupply(oSheet* sheet, const QString& netName = QString())
  {
    oInstance* instance = AddInstance(sheet, part, &gate);
    if (!netName.isEmpty())
      Connect(sheet, instance, supplyPin, netName);
    return instance;
  }
  static void Connect(oSheet* sheet, oInstance* instance, oPin* pin, const QString& netName)
  {
    oNet* net = sheet->FindNet(netName);
    if (!net)
    {
      net = new oNet(sheet);
      net->SetName(netName);
      sheet->Nets().Insert(net);
    }
    oSegment* segment = AddSegment(net);
    oPinRef* reference = new oPinRef(segment);
    reference->Set(instance, pin);
    segment->Children().InsertAny(reference);
  }
};
}  // namespace

// ---- cList ----

TEST(SimpleList, LinksEntriesInARing)
{
  tNumberList list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.First(), nullptr);
  tNumber* two = new tNumber(2);
  list.Append(two);
  EXPECT_EQ(two->Predecessor(), two) << "a single entry is its own successor";
  list.Prepend(new tNumber(1));
  tNumber* four = new tNumber(4);
  list.Append(four);
  list.InsertBefore(four, new tNumber(3));
  list.InsertAfter(four, new tNumber(5));
  EXPECT_EQ(Values(list), QVector<int>({1, 2, 3, 4, 5}));
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(static_cast<tNumber*>(list.Last())->value, 5) << "inserting after the last makes a new last";
  EXPECT_EQ(list.Previous(list.First()), nullptr);
  EXPECT_EQ(static_cast<tNumber*>(list.Previous(four))->value, 3);
  EXPECT_EQ(list.Next(list.Last()), nullptr);

  cNode* last = list.Last();
  list.Remove(last);
  delete last;
  EXPECT_EQ(static_cast<tNumber*>(list.Last())->value, 4) << "the predecessor becomes the last";
  list.Remove(two);
  EXPECT_EQ(Values(list), QVector<int>({1, 3, 4}));
  delete two;

  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  tNumber* only = new tNumber(9);
  list.Append(only);
  list.Remove(only);
  EXPECT_TRUE(list.IsEmpty());
  delete only;
}

TEST(SimpleList, SortsThroughTheListKindsSwap)
{
  tNumberList list;
  for (int value : {4, 1, 5, 3, 2})
    list.Append(new tNumber(value));
  list.Sort([](const cNode* a, const cNode* b)
            { return static_cast<const tNumber*>(a)->value > static_cast<const tNumber*>(b)->value; });
  EXPECT_EQ(Values(list), QVector<int>({1, 2, 3, 4, 5}));
}

// ---- SupplyList::AddEntry ----

TEST(SupplyList, ImpliedEntryTakesTheFirstConnectedNet)
{
  SupplyList impliedFirst;
  impliedFirst.AddEntry(QStringLiteral("GND"), QStringLiteral("GND"), 0);
  impliedFirst.AddEntry(QStringLiteral("GND"), QStringLiteral("AGND"), 1);
  EXPECT_EQ(Entries(impliedFirst), QVector<QString>({QStringLiteral("GND>AGND:1")}));
  EXPECT_EQ(impliedFirst.MapPinName(QStringLiteral("GND")), "AGND");
  EXPECT_FALSE(impliedFirst.HasNetName(QStringLiteral("GND")));

  SupplyList connectedFirst;
  connectedFirst.AddEntry(QStringLiteral("GND"), QStringLiteral("AGND"), 1);
  connectedFirst.AddEntry(QStringLiteral("GND"), QStringLiteral("GND"), 0);
  EXPECT_EQ(Entries(connectedFirst), QVector<QString>({QStringLiteral("GND>AGND:1"), QStringLiteral("GND>GND:0")}));
  EXPECT_EQ(connectedFirst.MapPinName(QStringLiteral("GND")), "AGND");
  EXPECT_TRUE(connectedFirst.HasNetName(QStringLiteral("GND")));

  SupplyList twoNets;
  twoNets.AddEntry(QStringLiteral("GND"), QStringLiteral("N1"), 1);
  twoNets.AddEntry(QStringLiteral("GND"), QStringLiteral("N2"), 1);
  twoNets.AddEntry(QStringLiteral("GND"), QStringLiteral("N1"), 0);
  EXPECT_EQ(Entries(twoNets), QVector<QString>({QStringLiteral("GND>N1:1"), QStringLiteral("GND>N2:1")}));
  EXPECT_EQ(twoNets.MapPinName(QStringLiteral("GND")), "N1");
  EXPECT_EQ(twoNets.MapPinName(QStringLiteral("VCC")), "VCC");
  EXPECT_TRUE(twoNets.HasPinName(QStringLiteral("GND")));
  EXPECT_FALSE(twoNets.HasPinName(QStringLiteral("gnd")));
}

// ---- per sheet ----

TEST(SheetSupplyList, CollectsTheSupplySymbolsOfEachSheet)
{
  tSupplyFixture f;
  oSheet* s1 = f.AddSheet(f.schematic);
  oSheet* s2 = f.AddSheet(f.schematic);
  oSheet* s3 = f.AddSheet(f.schematic);
  f.PlaceSupply(s1);                          // GND touches no net
  f.PlaceSupply(s2);                          // implied first ...
  f.PlaceSupply(s2, QStringLiteral("AGND"));  // ... then connected
  f.PlaceSupply(s3, QStringLiteral("N1"));
  f.PlaceSupply(s3, QStringLiteral("N2"));

  SheetSupplyList lists(f.schematic);
  ASSERT_EQ(lists.Count(), 3);
  EXPECT_EQ(lists.GetNetName(1, QStringLiteral("GND")), "GND");
  EXPECT_EQ(lists.GetNetName(1, QStringLiteral("VCC")), "VCC") << "only supply pins are listed";
  EXPECT_FALSE(lists.HasPinName(1, QStringLiteral("VCC")));
  EXPECT_EQ(lists.GetNetName(2, QStringLiteral("GND")), "AGND");
  EXPECT_FALSE(lists.HasNetName(2, QStringLiteral("GND")));
  EXPECT_TRUE(lists.HasNetName(2, QStringLiteral("AGND")));
  EXPECT_EQ(Entries(*lists.GetList(3)), QVector<QString>({QStringLiteral("GND>N1:1"), QStringLiteral("GND>N2:1")}));
  EXPECT_EQ(lists.GetNetName(3, QStringLiteral("GND")), "N1");

  for (int outside : {0, 4, -1})
  {
    SCOPED_TRACE(outside);
    EXPECT_TRUE(lists.GetNetName(outside, QStringLiteral("GND")).isEmpty());
    EXPECT_FALSE(lists.HasNetName(outside, QStringLiteral("GND")));
    EXPECT_FALSE(lists.HasPinName(outside, QStringLiteral("GND")));
    EXPECT_FALSE(lists.NextEntry(outside, nullptr, nullptr));
  }
}

TEST(SheetSupplyList, NextEntryRunsThroughAndStartsAgain)
{
  SupplyList list;
  list.AddEntry(QStringLiteral("A"), QStringLiteral("A"), 0);
  list.AddEntry(QStringLiteral("B"), QStringLiteral("NB"), 1);
  list.AddEntry(QStringLiteral("C"), QStringLiteral("C"), 0);
  QStringList seen;
  QString pin;
  QString net;
  for (int i = 0; i < 3; ++i)
  {
    ASSERT_TRUE(list.NextEntry(&pin, &net));
    seen.append(pin + QLatin1Char('>') + net);
  }
  EXPECT_EQ(seen, QStringList({QStringLiteral("A>A"), QStringLiteral("B>NB"), QStringLiteral("C>C")}));
  EXPECT_FALSE(list.NextEntry(&pin, &net));
  ASSERT_TRUE(list.NextEntry(&pin, nullptr));
  EXPECT_EQ(pin, "A");
}

TEST(SheetSupplyList, OnlyUnconnectedPowerPinsConnectImplicitly)
{
  tSupplyFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oInstance* free = f.PlaceSupply(sheet);
  oInstance* wired = f.PlaceSupply(sheet);
  f.Connect(sheet, wired, f.powerPin, QStringLiteral("VDD"));

  EXPECT_TRUE(SheetSupplyList::IsUnconnectedPowerPin(free, f.powerPin));
  EXPECT_FALSE(SheetSupplyList::IsUnconnectedPowerPin(wired, f.powerPin));
  EXPECT_FALSE(SheetSupplyList::IsUnconnectedPowerPin(free, f.inputPin)) << "not a power pin";
  EXPECT_FALSE(SheetSupplyList::IsUnconnectedPowerPin(free, f.supplyPin)) << "supply pins are no power pins";
  EXPECT_TRUE(SheetSupplyList::IsPowerPin(nullptr, nullptr, f.powerPin));
  EXPECT_FALSE(SheetSupplyList::IsPowerPin(nullptr, nullptr, f.supplyPin));
}
