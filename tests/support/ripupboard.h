// A small board for the tests of ripping up copper, written as design text.
// Elements A and B (two through-hole pads each, at x - 1 and x + 1) and C (two
// SMDs on the top layer). N1 runs from A's pad 2 on the top layer to a
// through via at (20 10) and on the bottom layer to B's pad 1, with a
// branch on the top layer to C's SMD 1. GND joins A's pad 1 and B's pad 2
// through a via at (9 5) (the wire at it on the top layer, the next on the
// bottom) and holds a polygon. N2 connects no contact: a wire, a via at its
// end and a polygon. LOCKED has a locked wire from C's SMD 2 to a locked
// via. D is on no signal.
#pragma once

#include <QString>

namespace TalvoTest
{
// The layers 1, 16, 17, 18, 19 and 20, all visible.
constexpr char RipupBoardLayers[] = R"(<layer number="1" name="Top" color="4" fill="1" visible="yes" active="yes"/>
<layer number="16" name="Bottom" color="1" fill="1" visible="yes" active="yes"/>
<layer number="17" name="Pads" color="2" fill="1" visible="yes" active="yes"/>
<layer number="18" name="Vias" color="2" fill="1" visible="yes" active="yes"/>
<layer number="19" name="Unrouted" color="6" fill="1" visible="yes" active="yes"/>
<layer number="20" name="Dimension" color="15" fill="1" visible="yes" active="yes"/>
)";

// The board with the given layer lines.
inline QString RipupBoardText(const QString& layers = QLatin1String(RipupBoardLayers))
{
  return QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<settings>
<setting alwaysvectorfont="no"/>
</settings>
<grid distance="0.05" unitdist="inch" unit="inch" style="lines" multiple="1" display="no" altdistance="0.025" altunitdist="inch" altunit="inch"/>
<layers>
%1</layers>
<board>
<plain>
</plain>
<libraries>
<library name="lib">
<packages>
<package name="P2">
<pad name="1" x="-1" y="0" drill="0.8"/>
<pad name="2" x="1" y="0" drill="0.8"/>
</package>
<package name="S2">
<smd name="1" x="-1" y="0" dx="1" dy="1" layer="1"/>
<smd name="2" x="1" y="0" dx="1" dy="1" layer="1"/>
</package>
</packages>
</library>
</libraries>
<attributes>
</attributes>
<variantdefs>
</variantdefs>
<classes>
<class number="0" name="default" width="0" drill="0"/>
</classes>
<elements>
<element name="A" library="lib" package="P2" value="" x="10" y="10"/>
<element name="B" library="lib" package="P2" value="" x="30" y="10"/>
<element name="C" library="lib" package="S2" value="" x="20" y="30"/>
<element name="D" library="lib" package="P2" value="" x="60" y="60"/>
</elements>
<signals>
<signal name="N1">
<contactref element="A" pad="2"/>
<contactref element="B" pad="1"/>
<contactref element="C" pad="1"/>
<wire x1="11" y1="10" x2="15" y2="10" width="0.254" layer="1"/>
<wire x1="15" y1="10" x2="20" y2="10" width="0.254" layer="1"/>
<via x="20" y="10" extent="1-16" drill="0.4"/>
<wire x1="20" y1="10" x2="29" y2="10" width="0.254" layer="16"/>
<wire x1="15" y1="10" x2="19" y2="30" width="0.254" layer="1"/>
</signal>
<signal name="GND">
<contactref element="A" pad="1"/>
<contactref element="B" pad="2"/>
<polygon width="0.254" layer="16">
<vertex x="0" y="0"/>
<vertex x="5" y="0"/>
<vertex x="5" y="5"/>
</polygon>
<wire x1="9" y1="10" x2="9" y2="5" width="0.254" layer="1"/>
<via x="9" y="5" extent="1-16" drill="0.4"/>
<wire x1="9" y1="5" x2="31" y2="5" width="0.254" layer="16"/>
<wire x1="31" y1="5" x2="31" y2="10" width="0.254" layer="16"/>
</signal>
<signal name="N2">
<wire x1="40" y1="40" x2="50" y2="40" width="0.254" layer="1"/>
<via x="50" y="40" extent="1-16" drill="0.4"/>
<polygon width="0.254" layer="1">
<vertex x="40" y="50"/>
<vertex x="45" y="50"/>
<vertex x="45" y="55"/>
</polygon>
</signal>
<signal name="LOCKED">
<contactref element="C" pad="2"/>
<wire x1="21" y1="30" x2="25" y2="30" width="0.254" layer="1" locked="yes"/>
<via x="25" y="30" extent="1-16" drill="0.4" locked="yes"/>
</signal>
</signals>
</board>
</drawing>
</talvo>
)")
      .arg(layers);
}
}  // namespace TalvoTest
