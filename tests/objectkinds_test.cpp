// Object kinds: display names, icon files and the look-ups from typed names, and
// the classification of the objects that lists show.

#include "o_any.h"
#include "o_group.h"
#include "o_pin.h"
#include "o_queryfilter.h"
#include "o_smd.h"
#include "o_symbol.h"
#include "o_text.h"
#include "o_wire.h"
#include "objectkinds.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <memory>

TEST(ObjectKinds, IconFilesFollowTheTableAndKindsWithoutOneHaveNone)
{
  const QSet<int> withoutIcon = {2, 7, 18, 20, 29, 30, 36};
  struct tCase
  {
    int type;
    const char* file;
  };
  const tCase files[] = {{0, "Signal.svg"},  {4, "Bus.svg"},        {8, "Package.svg"},  {11, "PersistentGroup.svg"},
                         {13, "OpenSym.svg"}, {16, "Wire.svg"},      {19, "Route.svg"},   {27, "SimCurrentProbe.svg"},
                         {28, "Rect.svg"},    {35, "Route.svg"},     {10, "OpenSym.svg"}, {26, "Polygon.svg"}};
  for (const tCase& c : files)
    EXPECT_STREQ(GetObjectTypeIconFile(c.type), c.file) << c.type;
  for (int type = -1; type <= 37; ++type)
  {
    const bool expectIcon = type >= 0 && type <= 35 && !withoutIcon.contains(type);
    EXPECT_EQ(GetObjectTypeIconFile(type) != nullptr, expectIcon) << type;
  }
}

TEST(ObjectKinds, NameLookups)
{
  struct tCase
  {
    QString text;
    int byName;
    int byCompactName;
  };
  const tCase cases[] = {
      {"bus wire", 4, 36},          {"BusWire", 36, 4},   {"buswire", 36, 4},
      {"Module Instance", 17, 36}, {"moduleinstance", 36, 17}, {"POLYGONEDGE", 36, 26},
      {"Part", 13, 13},            {"part", 13, 13},     {"Airwire", 0, 0},
      {"wire", 35, 35},            {"NetClass", 20, 20}, {"None", 36, 36},
      {"", 36, 36},                {"Bus  Wire", 36, 36}, {"Smd ", 36, 36},
  };
  for (const tCase& c : cases)
  {
    EXPECT_EQ(GetObjectTypeFromName(c.text), c.byName) << c.text.toStdString();
    EXPECT_EQ(GetObjectTypeFromCompactName(c.text), c.byCompactName) << c.text.toStdString();
  }
  // Every kind but the second "Part" is found again by its own name.
  for (int type = 0; type < 36; ++type)
  {
    if (type != 22)
    {
      EXPECT_EQ(GetObjectTypeFromName(GetObjectTypeName(type)), type) << type;
    }
  }
  EXPECT_EQ(GetObjectTypeName(-1), "None");
  EXPECT_EQ(GetObjectTypeName(37), "None");
  EXPECT_EQ(GetObjectTypeName(22), "Part");
}

TEST(ObjectKinds, Classification)
{
  oSymbol symbol;
  oWire* line = new oWire(&symbol);
  line->Set(0, 0, 100, 0, 10, 19, 0);
  symbol.AddChild(line);
  oWire* busLayerLine = new oWire(&symbol);
  busLayerLine->Set(0, 0, 100, 0, 10, 92, 0);
  symbol.AddChild(busLayerLine);
  oPin* pin = new oPin(&symbol);
  symbol.AddChild(pin);
  oText* text = new oText(&symbol);
  symbol.AddChild(text);
  oSmd smd;
  EXPECT_EQ(line->GetObjectType(), OBJTYPE_LINE);  // layer 19 outside a signal
  EXPECT_EQ(busLayerLine->GetObjectType(), OBJTYPE_LINE);  // layer 92 outside a bus segment
  EXPECT_EQ(pin->GetObjectType(), OBJTYPE_PIN);
  EXPECT_EQ(text->GetObjectType(), OBJTYPE_TEXT);
  EXPECT_EQ(smd.GetObjectType(), OBJTYPE_SMD);
  EXPECT_EQ(symbol.GetObjectType(), OBJTYPE_NONE);
}
