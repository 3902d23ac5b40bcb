// A schematic and its board as design files written by the test: two
// resistors R1 and R2, R1 pin 2 and R2 pin 1 on net N$1.
//
//   const QString folder = TalvoTest::NewTempDir("pair");
//   TalvoTest::WritePair(folder, "amp");                     // amp.sch, amp.brd
//   TalvoTest::WritePair(folder, "bad", {"value=\"10k\"", "value=\"22k\""});
//   std::unique_ptr<oDrawing> board = TalvoTest::ReadPairFile(folder + "/amp.brd");
#pragma once

#include "drawingfiles.h"
#include "filelocation.h"
#include "o_drawin.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

namespace TalvoTest
{
inline const char* PairSchematicText()
{
  return R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="91" name="Nets" color="2" fill="1" visible="yes" active="yes"/>
<layer number="94" name="Symbols" color="4" fill="1" visible="yes" active="yes"/>
</layers>
<schematic>
<libraries>
<library name="rlib">
<packages>
<package name="R0805">
<smd name="1" x="-0.95" y="0" dx="1.3" dy="1.5" layer="1"/>
<smd name="2" x="0.95" y="0" dx="1.3" dy="1.5" layer="1"/>
</package>
</packages>
<symbols>
<symbol name="RES">
<pin name="1" x="-5.08" y="0" visible="off" length="short" direction="pas"/>
<pin name="2" x="5.08" y="0" visible="off" length="short" direction="pas" rot="R180"/>
</symbol>
</symbols>
<devicesets>
<deviceset name="R" prefix="R" uservalue="yes">
<gates>
<gate name="G$1" symbol="RES" x="0" y="0"/>
</gates>
<devices>
<device name="0805" package="R0805">
<connects>
<connect gate="G$1" pin="1" pad="1"/>
<connect gate="G$1" pin="2" pad="2"/>
</connects>
<technologies>
<technology/>
</technologies>
</device>
</devices>
</deviceset>
</devicesets>
</library>
</libraries>
<parts>
<part name="R1" library="rlib" deviceset="R" device="0805" value="10k"/>
<part name="R2" library="rlib" deviceset="R" device="0805" value="4k7"/>
</parts>
<sheets>
<sheet>
<instances>
<instance part="R1" gate="G$1" x="0" y="0"/>
<instance part="R2" gate="G$1" x="15.24" y="0"/>
</instances>
<nets>
<net name="N$1" class="0">
<segment>
<pinref part="R1" gate="G$1" pin="2"/>
<pinref part="R2" gate="G$1" pin="1"/>
<wire x1="5.08" y1="0" x2="10.16" y2="0" width="0.1524" layer="91"/>
</segment>
</net>
</nets>
</sheet>
</sheets>
</schematic>
</drawing>
</talvo>
)";
}

inline const char* PairBoardText()
{
  return R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="1" name="Top" color="4" fill="1" visible="yes" active="yes"/>
<layer number="16" name="Bottom" color="1" fill="1" visible="yes" active="yes"/>
</layers>
<board>
<libraries>
<library name="rlib">
<packages>
<package name="R0805">
<smd name="1" x="-0.95" y="0" dx="1.3" dy="1.5" layer="1"/>
<smd name="2" x="0.95" y="0" dx="1.3" dy="1.5" layer="1"/>
</package>
</packages>
</library>
</libraries>
<elements>
<element name="R1" library="rlib" package="R0805" value="10k" x="10" y="15"/>
<element name="R2" library="rlib" package="R0805" value="4k7" x="40" y="15"/>
</elements>
<signals>
<signal name="N$1">
<contactref element="R1" pad="2"/>
<contactref element="R2" pad="1"/>
</signal>
</signals>
</board>
</drawing>
</talvo>
)";
}

// The text after the replacements (pairs of old and new text; an old text
// that is not there fails the test).
inline QString EditedText(QString text, const QStringList& edits)
{
  for (int i = 0; i + 1 < edits.size(); i += 2)
  {
    EXPECT_TRUE(text.contains(edits[i])) << edits[i].toStdString();
    text.replace(edits[i], edits[i + 1]);
  }
  return text;
}

// Writes <folder>/<base>.sch and <folder>/<base>.brd (the board with the
// edits applied) and answers the board's path.
inline QString WritePair(const QString& folder, const QString& base, const QStringList& boardEdits = {})
{
  const QString stem = folder + QLatin1Char('/') + base;
  EXPECT_TRUE(WriteFile(stem + QStringLiteral(".sch"), QByteArray(PairSchematicText())));
  EXPECT_TRUE(WriteFile(stem + QStringLiteral(".brd"),
                        EditedText(QString::fromLatin1(PairBoardText()), boardEdits).toUtf8()));
  return stem + QStringLiteral(".brd");
}

// Reads a design file as the programs read it; a failed read fails the test.
inline std::unique_ptr<oDrawing> ReadPairFile(const QString& path)
{
  std::unique_ptr<oDrawing> drawing = ReadDrawingFile(path, tFileLocation(), true);
  EXPECT_TRUE(drawing) << path.toStdString();
  return drawing;
}
}  // namespace TalvoTest
