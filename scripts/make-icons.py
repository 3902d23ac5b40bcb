#!/usr/bin/env python3
"""Draws the program's SVG icon set into resources/icons.

Every icon is a 24 x 24 drawing in one flat style: a glyph chosen by the words
of the icon name (zoom, align, wire bend, pin, via, ...) or, where no glyph
fits, a rounded tile with a short label. Icons with extra mode images get a
grey disabled image ("_D"), and Annotation an active ("_A") and a selected
("_S") image.

Usage: scripts/make-icons.py [output folder]   (default: resources/icons)
"""
import math
import os
import sys

NAMES = """
Add AlignBottom AlignGrid AlignHorizontal AlignHorizontally AlignLeft AlignRight AlignTop
AlignVertical AlignVertically Annotation Arc ArcDirectionCCW ArcDirectionCW Artboard
AttrOverwriteLbr AttrOverwriteLbrEqual AttrOverwritePart AttrOverwritePartConst Attribute Auto
Back Bga Brd Bus BusBreakout BusFromSel Cam Change Circle ClearFind Close Collapse ColumnMenu
Connect ConnectRouteAll ConnectRouteAny ConsistencyError Copy Cut Dbl Delete DeleteGray
DeleteLayer DeleteSpice DifferentialPairRoute Dimension DimensionAngle DimensionDiameter
DimensionHorizontal DimensionLeader DimensionParallel DimensionRadius DimensionVertical
Disconnect Display DistributeHorizontal DistributeHorizontally DistributeVertical
DistributeVertically Download Drc Dru Edit EditGray Empty EnableAttributeSelection Tpj Erc
Error Errors Expand ExpandDown ExpandRight Factory Fanout FanoutAllowViolations FanoutAlternate
FanoutDevice FanoutIn FanoutOut FanoutSignal FileOpen FileSave Filter FilterIndent FilterMinus
FilterOutdent FilterPlus FolderClosed FolderOpen ZerthDesign ZerthFile ZerthFolder
ZerthProject Forward Frame FrameBorderBottom FrameBorderLeft FrameBorderRight FrameBorderTop
FreeDrag NorvexPcbFeature NorvexSync Gateswap Go Grid Group HasSupply Help HelpBookClosed
HelpBookOpen HelpTopic Hlp Hole Horizontal IgnoreObstacles Info Invoke Junction Label
LabelXrefOff LabelXrefOn Lbr LbrDevice LbrOpen LbrPackage Lock LockAll LockLayer LoopRemove
Managed ManagedDraft ManagedFolder Mark Meander Mirror MirrorHorizontal MirrorVertical Miter
MiterRound MiterStraight Modified Module MoreMenu Move MultiWireRoute Name Net NetPinBreakout
Offline Ok Online OpenDev OpenPac OpenSym Optimize Orientation0 Orientation180 Orientation270
Orientation90 OrientationMirror OrientationNormal Package Package3d Package3dAdd
Package3dDelete Package3dEdit Package3dOld Pad PadArray Paintroller Paste PasteArray PasteDbl
Pattern PersistentGroup PersistentGroupAddTo PersistentGroupClear PersistentGroupEdit
PersistentGroupLock PersistentGroupNew PersistentGroupRemoveFrom PersistentGroupUngroup Pin
PinFunctionClk PinFunctionDot PinFunctionDotClk PinFunctionNone PinLengthLong
PinLengthMiddle PinLengthPoint PinLengthShort PinOrientation0 PinOrientation180
PinOrientation270 PinOrientation90 PinVisibleBoth PinVisibleOff PinVisiblePad PinVisiblePin
Pinswap PlacePins Plus PlusGray Polygon PolygonOrphansOff PolygonOrphansOn PolygonPourCutout
PolygonPourHatch PolygonPourSolid PolygonThermalsOff PolygonThermalsOn Port
PositionBottomLeft PositionBottomMiddle PositionBottomRight PositionMiddleCenter
PositionMiddleLeft PositionMiddleRight PositionTopLeft PositionTopMiddle PositionTopRight
Prefix PreserveAngle Print ProjectClosed ProjectOpen PushObstacles QuickRouteAirwire
QuickRouteMultiAirwire QuickRouteSignal QuickRouteSmooth Ratsnest Rect Redo RegEx Replace
Reroute Ripup RipupAll RipupConnectedCopperOnLayer RipupConnectedPath RipupDefault
RipupElementToElement RipupPolygons RipupSignal RipupTracesVias Rotate RotateOrigin Route Run
Sch Scr Script Search SelectOnBoard Settings ShapeLong ShapeOctagon ShapeOffset ShapeRound
ShapeSquare SheetNew SheetRemove Show Signal SimAddModelGry SimCurrentProbe SimMakeSpiceGry
SimMaptoModelGry SimOperatingPointAnalysisGry SimSimulateGry SimSourceAnalog SimSourceDigital
SimSourceSetupGry SimVoltagePhaseGry SimVoltagePhaseProbeGry SimVoltageProbeGry
SimceSourceSetupGry SingleLayerOff SingleLayerOn Slice SliceDefault SliceLeft SliceRight Smash
Smd SmdArray Spline Split Stop StyleEditor Text TextSpin0 TextSpin1 Txt Ulp Undo UndoDelimiter
Unlock Update Use UsedOff UsedOn UsedPrep Value Vertical Via ViaPatternAngleLeft
ViaPatternAngleRight ViaPatternPerpendicular ViaPatternStagger VisIconHeader
WalkaroundObstacles Warning WholeWord WillConnect WindowBoard WindowDevice WindowPackage
WindowSchematic WindowSymbol Wire WireBend0 WireBend1 WireBend2 WireBend3 WireBend4 WireBend5
WireBend6 WireBend7 WireBend8 WireBend9 WireCapFlat WireCapRound ZoomAll ZoomFlip ZoomIn
ZoomOut ZoomRedraw ZoomSelect
""".split()

DISABLED = {"AlignBottom", "AlignHorizontal", "AlignLeft", "AlignRight", "AlignTop",
            "AlignVertical", "Back", "Forward", "Go", "Stop", "DistributeHorizontal",
            "DistributeVertical", "Modified", "Redo", "Undo", "SheetNew", "SheetRemove"}

INK = "#3C4650"
ACCENT = "#0696D7"
RED = "#C8102E"
GREEN = "#2E8B57"
COPPER = "#C87533"
GREY = "#A0A0A0"


def line(x1, y1, x2, y2, c=INK, w=2):
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{c}" stroke-width="{w}" stroke-linecap="round"/>'


def poly(points, c=INK, w=2, fill="none", closed=False):
    tag = "polygon" if closed else "polyline"
    pts = " ".join(f"{x},{y}" for x, y in points)
    return (f'<{tag} points="{pts}" fill="{fill}" stroke="{c}" stroke-width="{w}" '
            f'stroke-linejoin="round" stroke-linecap="round"/>')


def rect(x, y, w, h, c=INK, fill="none", sw=2, r=0):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" '
            f'stroke="{c}" stroke-width="{sw}"/>')


def circle(cx, cy, r, c=INK, fill="none", sw=2):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{c}" stroke-width="{sw}"/>'


def path(d, c=INK, w=2, fill="none"):
    return (f'<path d="{d}" fill="{fill}" stroke="{c}" stroke-width="{w}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def label(text, size=9, c="#FFFFFF"):
    return (f'<text x="12" y="{12 + size * 0.35:.1f}" font-family="sans-serif" font-size="{size}" '
            f'font-weight="bold" text-anchor="middle" fill="{c}">{text}</text>')


def tile(colour):
    return rect(2, 2, 20, 20, c=colour, fill=colour, sw=1, r=3)


def arrow(x1, y1, x2, y2, c=INK):
    a = math.atan2(y2 - y1, x2 - x1)
    h = 4
    p1 = (x2 - h * math.cos(a - 0.5), y2 - h * math.sin(a - 0.5))
    p2 = (x2 - h * math.cos(a + 0.5), y2 - h * math.sin(a + 0.5))
    return line(x1, y1, x2, y2, c) + poly([(round(p1[0], 2), round(p1[1], 2)), (x2, y2),
                                          (round(p2[0], 2), round(p2[1], 2))], c)


def plus(c=GREEN, cx=17, cy=17):
    return line(cx - 4, cy, cx + 4, cy, c, 2.5) + line(cx, cy - 4, cx, cy + 4, c, 2.5)


def minus(c=RED, cx=17, cy=17):
    return line(cx - 4, cy, cx + 4, cy, c, 2.5)


def cross(c=RED, cx=12, cy=12, s=6):
    return line(cx - s, cy - s, cx + s, cy + s, c, 2.5) + line(cx - s, cy + s, cx + s, cy - s, c, 2.5)


def magnifier(extra=""):
    return circle(10, 10, 6) + line(14.5, 14.5, 20, 20, INK, 3) + extra


def folder(open_=False, c="#E0B040"):
    body = path("M3 7 h6 l2 2 h10 v10 h-18 z", c, 1.5, c)
    if open_:
        body += path("M3 19 l3 -7 h17 l-3 7 z", "#C09020", 1.5, "#F0C860")
    return body


def abbreviation(name):
    caps = [ch for ch in name if ch.isupper() or ch.isdigit()]
    text = "".join(caps[:3]) if len(caps) >= 2 else name[:3]
    return text


def glyph(name):
    n = name
    if n.startswith("WireBend"):
        k = int(n[-1])
        shapes = [
            [(3, 20), (3, 4), (21, 4)], [(3, 20), (3, 12), (11, 4), (21, 4)],
            [(3, 20), (21, 4)], [(3, 20), (13, 20), (21, 12), (21, 4)],
            [(3, 20), (21, 20), (21, 4)], [(3, 20), (3, 10), (21, 4)],
            [(3, 20), (12, 20), (21, 4)], [(3, 20), (3, 4)], [(3, 20), (21, 20)],
            [(3, 20), (8, 6), (16, 18), (21, 4)]]
        return poly(shapes[k], COPPER, 2.5)
    if n.startswith("Zoom"):
        inner = {"ZoomIn": plus(INK, 10, 10), "ZoomOut": minus(INK, 10, 10),
                 "ZoomAll": rect(7, 7, 6, 6, INK, sw=1.5), "ZoomSelect": rect(7, 7, 6, 6, ACCENT, sw=1.5),
                 "ZoomRedraw": path("M7 10 a3 3 0 1 1 3 3", INK, 1.5),
                 "ZoomFlip": line(10, 6, 10, 14, INK, 1.5)}.get(n, "")
        return magnifier(inner)
    if n.startswith(("Align", "Distribute")):
        vertical_bars = any(s in n for s in ("Left", "Right", "Horizontal"))
        out = ""
        if "Distribute" in n:
            if vertical_bars:
                out += rect(3, 6, 4, 12, ACCENT, ACCENT, 1) + rect(10, 4, 4, 16, ACCENT, ACCENT, 1) + rect(17, 8, 4, 8, ACCENT, ACCENT, 1)
            else:
                out += rect(6, 3, 12, 4, ACCENT, ACCENT, 1) + rect(4, 10, 16, 4, ACCENT, ACCENT, 1) + rect(8, 17, 8, 4, ACCENT, ACCENT, 1)
            return out
        if n == "AlignGrid":
            return "".join(circle(x, y, 1, INK, INK, 0) for x in (5, 12, 19) for y in (5, 12, 19)) + rect(8, 8, 8, 8, ACCENT, sw=2)
        edge = {"Left": line(4, 3, 4, 21), "Right": line(20, 3, 20, 21), "Top": line(3, 4, 21, 4),
                "Bottom": line(3, 20, 21, 20), "Horizontal": line(12, 3, 12, 21),
                "Vertical": line(3, 12, 21, 12)}
        key = next((k for k in edge if k in n), "Vertical")
        out += edge[key]
        if key in ("Left", "Right", "Horizontal"):
            x1 = {"Left": 6, "Right": 18 - 12, "Horizontal": 6}[key]
            out += rect(x1, 6, 12, 4, ACCENT, ACCENT, 1) + rect(x1 + (0 if key == "Left" else 4) if key != "Horizontal" else 8, 14, 8, 4, ACCENT, ACCENT, 1)
        else:
            y1 = {"Top": 6, "Bottom": 6, "Vertical": 6}[key]
            out += rect(6, y1, 4, 12, ACCENT, ACCENT, 1) + rect(14, 8, 4, 8, ACCENT, ACCENT, 1)
        return out
    if n.startswith("Position"):
        pos = n[len("Position"):]
        xs = {"Left": 6, "Middle": 12, "Center": 12, "Right": 18}
        ys = {"Top": 6, "Middle": 12, "Bottom": 18}
        vy = next(v for k, v in ys.items() if pos.startswith(k))
        rest = pos[len(next(k for k in ys if pos.startswith(k))):]
        vx = xs.get(rest, 12)
        return rect(3, 3, 18, 18, INK, sw=1.5) + circle(vx, vy, 2.5, ACCENT, ACCENT, 0)
    if n.startswith("Dimension"):
        kind = n[len("Dimension"):]
        if kind in ("Angle",):
            return line(4, 20, 20, 20) + line(4, 20, 16, 6) + path("M14 20 A10 10 0 0 0 11.5 13.5", ACCENT, 1.5)
        if kind in ("Diameter", "Radius"):
            return circle(12, 12, 8) + (line(6.3, 17.7, 17.7, 6.3, ACCENT, 1.5) if kind == "Diameter" else line(12, 12, 17.7, 6.3, ACCENT, 1.5))
        if kind == "Vertical":
            return line(6, 3, 6, 21, ACCENT) + line(3, 3, 12, 3) + line(3, 21, 12, 21)
        if kind == "Leader":
            return arrow(20, 20, 6, 6, ACCENT) + line(20, 20, 22, 20)
        return line(3, 12, 21, 12, ACCENT) + line(3, 6, 3, 18) + line(21, 6, 21, 18)
    if n.startswith("PinOrientation") or n.startswith("Orientation"):
        ang = {"0": 0, "90": 90, "180": 180, "270": 270}.get(n.split("Orientation")[1], None)
        if ang is None:
            return label("R" if n.endswith("Normal") else "MR", 8, INK)
        return (f'<g transform="rotate({-ang} 12 12)">' + line(6, 12, 20, 12, INK) +
                circle(5, 12, 2, ACCENT, ACCENT, 0) + '</g>')
    if n.startswith("PinLength"):
        ln = {"Long": 16, "Middle": 11, "Short": 6, "Point": 0}[n[len("PinLength"):]]
        return line(3, 12, 3 + ln, 12, INK) + circle(3, 12, 2, ACCENT, ACCENT, 0) if ln else circle(12, 12, 2.5, ACCENT, ACCENT, 0)
    if n.startswith("PinFunction"):
        f = n[len("PinFunction"):]
        out = line(3, 12, 14, 12)
        if "Dot" in f:
            out += circle(16, 12, 2, INK)
        if "Clk" in f:
            out += poly([(19, 8), (22, 12), (19, 16)], INK, 1.5)
        return out
    if n.startswith("PinVisible"):
        v = n[len("PinVisible"):]
        return (line(3, 12, 14, 12) + (label("P", 7, ACCENT) if v in ("Pin", "Both") else "") +
                (cross(RED, 12, 12, 5) if v == "Off" else "") +
                (rect(15, 9, 6, 6, COPPER, COPPER, 1) if v in ("Pad", "Both") else ""))
    if n.startswith("Shape"):
        s = n[len("Shape"):]
        if s == "Round":
            return circle(12, 12, 8, COPPER, COPPER, 0) + circle(12, 12, 3, "#FFFFFF", "#FFFFFF", 0)
        if s == "Square":
            return rect(4, 4, 16, 16, COPPER, COPPER, 0) + circle(12, 12, 3, "#FFFFFF", "#FFFFFF", 0)
        if s == "Octagon":
            return poly([(8, 4), (16, 4), (20, 8), (20, 16), (16, 20), (8, 20), (4, 16), (4, 8)], COPPER, 1, COPPER, True) + circle(12, 12, 3, "#FFFFFF", "#FFFFFF", 0)
        return rect(2, 8, 20, 8, COPPER, COPPER, 0, 4) + circle(8 if s == "Offset" else 12, 12, 2.5, "#FFFFFF", "#FFFFFF", 0)
    if n.startswith("ViaPattern"):
        pts = {"AngleLeft": [(6, 6), (12, 12), (18, 18)], "AngleRight": [(6, 18), (12, 12), (18, 6)],
               "Perpendicular": [(6, 12), (12, 12), (18, 12)], "Stagger": [(6, 8), (12, 16), (18, 8)]}[n[len("ViaPattern"):]]
        return "".join(circle(x, y, 2.5, COPPER, "#FFFFFF", 2) for x, y in pts)
    if n.startswith("Ripup"):
        return poly([(3, 18), (10, 18), (15, 8), (21, 8)], COPPER, 2.5) + cross(RED, 12, 12, 4)
    if n.startswith("Fanout"):
        return rect(3, 3, 8, 8, INK, sw=1.5) + line(11, 7, 19, 7, COPPER) + line(7, 11, 7, 19, COPPER) + circle(19, 7, 2, COPPER) + circle(7, 19, 2, COPPER)
    if n.startswith("QuickRoute") or n in ("Route", "Reroute", "MultiWireRoute", "DifferentialPairRoute", "ConnectRouteAll", "ConnectRouteAny"):
        out = poly([(3, 19), (9, 19), (15, 7), (21, 7)], COPPER, 2.5)
        if "Multi" in n or "Differential" in n:
            out += poly([(3, 14), (7, 14), (12, 4), (21, 4)], COPPER, 2)
        if n.startswith("QuickRoute"):
            out += path("M15 15 l3 -3 l-1 3 l3 0 l-3 3", ACCENT, 1.5)
        return out
    if n.startswith("Sim"):
        return path("M2 12 C5 2, 8 2, 10 12 S15 22, 18 12 22 6 22 6", GREEN if "Source" in n else ACCENT, 2)
    if n.startswith("Package3d"):
        out = poly([(4, 8), (12, 4), (20, 8), (20, 16), (12, 20), (4, 16)], INK, 1.5, "#D8DEE4", True) + line(4, 8, 12, 12, INK, 1) + line(12, 12, 20, 8, INK, 1) + line(12, 12, 12, 20, INK, 1)
        return out + {"Package3dAdd": plus(), "Package3dDelete": minus(), "Package3dEdit": line(15, 20, 21, 14, ACCENT, 2.5)}.get(n, "")
    if n.startswith("PersistentGroup") or n == "Group":
        out = rect(3, 3, 18, 18, ACCENT, sw=1.5, r=1).replace('stroke-width', 'stroke-dasharray="3 2" stroke-width')
        return out + {"PersistentGroupAddTo": plus(), "PersistentGroupNew": plus(), "PersistentGroupRemoveFrom": minus(),
                      "PersistentGroupClear": cross(RED, 12, 12, 4), "PersistentGroupUngroup": cross(RED, 12, 12, 4),
                      "PersistentGroupLock": rect(9, 11, 6, 5, INK, INK, 1), "PersistentGroupEdit": line(8, 16, 16, 8, INK, 2.5)}.get(n, "")
    if n.startswith("Polygon"):
        out = poly([(4, 6), (18, 4), (20, 16), (8, 20)], COPPER, 2, "#E8B890" if "Solid" in n or n == "Polygon" else "none", True)
        if "Hatch" in n:
            out += line(6, 14, 14, 6, COPPER, 1) + line(8, 18, 18, 8, COPPER, 1)
        if n.endswith("Off"):
            out += cross(RED, 17, 17, 3)
        if "Cutout" in n:
            out += rect(9, 9, 6, 6, INK, "#FFFFFF", 1.5)
        return out
    if n.startswith("Frame"):
        side = n[len("FrameBorder"):] if n.startswith("FrameBorder") else ""
        out = rect(3, 3, 18, 18, INK, sw=1.5)
        edge = {"Bottom": line(3, 21, 21, 21, ACCENT, 3), "Top": line(3, 3, 21, 3, ACCENT, 3),
                "Left": line(3, 3, 3, 21, ACCENT, 3), "Right": line(21, 3, 21, 21, ACCENT, 3)}
        return out + edge.get(side, line(3, 7, 21, 7, INK, 1) + line(7, 3, 7, 21, INK, 1))
    if n.startswith("Slice"):
        return line(12, 3, 12, 21, RED, 2) + rect(4, 6, 16, 12, INK, sw=1.5)
    if n.startswith(("Folder", "Zerth", "Managed", "Project")):
        out = folder(n.endswith("Open"))
        if n.startswith("Zerth"):
            out += circle(16, 15, 3, ACCENT, "#FFFFFF", 1.5)
        if n.startswith("Managed"):
            out += circle(16, 15, 3, GREEN, GREEN if n != "ManagedDraft" else "#FFFFFF", 1.5)
        if n.startswith("Project"):
            out += rect(12, 12, 6, 5, INK, "#FFFFFF", 1)
        return out
    if n.startswith("Help"):
        if "Book" in n:
            return path("M4 5 h7 v15 h-7 z M13 5 h7 v15 h-7 z", ACCENT, 1.5, "#FFFFFF" if n.endswith("Open") else "#D0E8F8")
        return circle(12, 12, 9, ACCENT, ACCENT, 0) + label("?", 13)
    if n.startswith("Filter"):
        out = poly([(3, 4), (21, 4), (14, 12), (14, 20), (10, 18), (10, 12)], INK, 1.5, "#D8DEE4", True)
        return out + {"FilterPlus": plus(), "FilterMinus": minus(), "FilterIndent": arrow(14, 20, 21, 20, ACCENT),
                      "FilterOutdent": arrow(21, 20, 14, 20, ACCENT)}.get(n, "")
    if n.startswith("Mirror"):
        vertical = n.endswith("Vertical")
        if vertical:
            return line(3, 12, 21, 12, GREY, 1.5) + poly([(6, 10), (12, 3), (18, 10)], INK, 2, "none", True) + poly([(6, 14), (12, 21), (18, 14)], ACCENT, 2, "none", True)
        return line(12, 3, 12, 21, GREY, 1.5) + poly([(10, 6), (3, 12), (10, 18)], INK, 2, "none", True) + poly([(14, 6), (21, 12), (14, 18)], ACCENT, 2, "none", True)
    if n.startswith("Miter"):
        if n == "MiterRound":
            return path("M3 20 V12 A8 8 0 0 1 11 4 H21", COPPER, 2.5)
        return poly([(3, 20), (3, 10), (9, 4), (21, 4)], COPPER, 2.5)
    if n.startswith("Lock") or n == "Unlock":
        shackle = path("M8 11 V7 a4 4 0 0 1 8 0 V11" if n != "Unlock" else "M8 11 V7 a4 4 0 0 1 8 0 V8", INK, 2)
        return shackle + rect(5, 11, 14, 10, INK, "#E0B040", 1.5, 2)
    if n.startswith("Used"):
        c = {"UsedOn": GREEN, "UsedOff": GREY, "UsedPrep": "#E0B040"}[n]
        return circle(12, 12, 7, c, c, 0)
    if n.startswith("Window"):
        out = rect(3, 4, 18, 16, INK, "#FFFFFF", 1.5, 1) + line(3, 8, 21, 8, INK, 1.5)
        return out + label({"WindowBoard": "B", "WindowDevice": "D", "WindowPackage": "P",
                            "WindowSchematic": "S", "WindowSymbol": "Y"}[n], 8, ACCENT).replace('y="15.2"', 'y="17"')
    if n.startswith("Wire"):
        if n == "WireCapFlat":
            return rect(4, 9, 16, 6, COPPER, COPPER, 0)
        if n == "WireCapRound":
            return rect(4, 9, 16, 6, COPPER, COPPER, 0, 3)
        return poly([(3, 19), (10, 19), (14, 5), (21, 5)], INK, 2)
    if n.startswith("TextSpin"):
        return label("A", 12, INK) + path("M5 19 A9 9 0 0 0 19 19", ACCENT if n.endswith("1") else GREY, 1.5)
    simple = {
        "Add": plus(GREEN, 12, 12), "Plus": plus(GREEN, 12, 12), "PlusGray": plus(GREY, 12, 12),
        "Delete": cross(), "DeleteGray": cross(GREY), "DeleteLayer": circle(12, 12, 8, GREY, GREY, 0) + cross("#FFFFFF", 12, 12, 3.5),
        "DeleteSpice": cross() + label("S", 7, INK),
        "Close": cross(INK), "ClearFind": magnifier(cross(RED, 10, 10, 3)),
        "Error": circle(12, 12, 9, RED, RED, 0) + cross("#FFFFFF", 12, 12, 4),
        "Errors": circle(10, 10, 7, RED, RED, 0) + circle(15, 15, 7, RED, RED, 1) + cross("#FFFFFF", 15, 15, 3),
        "Warning": poly([(12, 3), (22, 20), (2, 20)], "#E0A000", 1.5, "#F0C000", True) + line(12, 9, 12, 14, INK, 2) + circle(12, 17, 1, INK, INK, 0),
        "Info": circle(12, 12, 9, ACCENT, ACCENT, 0) + label("i", 12),
        "Ok": poly([(5, 12), (10, 17), (19, 6)], GREEN, 3),
        "Stop": poly([(8, 3), (16, 3), (21, 8), (21, 16), (16, 21), (8, 21), (3, 16), (3, 8)], RED, 1, RED, True),
        "Go": poly([(7, 4), (19, 12), (7, 20)], GREEN, 1, GREEN, True),
        "Run": poly([(7, 4), (19, 12), (7, 20)], GREEN, 1, GREEN, True),
        "Back": arrow(20, 12, 4, 12), "Forward": arrow(4, 12, 20, 12),
        "Expand": poly([(7, 9), (12, 14), (17, 9)], INK, 2), "Collapse": poly([(7, 15), (12, 10), (17, 15)], INK, 2),
        "ExpandDown": poly([(6, 8), (12, 14), (18, 8)], INK, 2) + poly([(6, 13), (12, 19), (18, 13)], INK, 2),
        "ExpandRight": poly([(8, 6), (14, 12), (8, 18)], INK, 2) + poly([(13, 6), (19, 12), (13, 18)], INK, 2),
        "MoreMenu": "".join(circle(x, 12, 1.8, INK, INK, 0) for x in (6, 12, 18)),
        "ColumnMenu": "".join(line(5, y, 19, y, INK, 2) for y in (7, 12, 17)),
        "Undo": path("M9 6 L4 11 L9 16 M4 11 H15 a5 5 0 0 1 0 10 H12", INK, 2),
        "Redo": path("M15 6 L20 11 L15 16 M20 11 H9 a5 5 0 0 0 0 10 H12", INK, 2),
        "UndoDelimiter": line(3, 12, 21, 12, GREY, 1.5) + line(12, 5, 12, 19, INK, 2),
        "Copy": rect(4, 4, 11, 13, INK, "#FFFFFF", 1.5, 1) + rect(9, 8, 11, 13, INK, "#FFFFFF", 1.5, 1),
        "Cut": circle(7, 18, 3) + circle(17, 18, 3) + line(9, 16, 17, 4) + line(15, 16, 7, 4),
        "Paste": rect(5, 5, 14, 16, INK, "#E0C080", 1.5, 1) + rect(9, 3, 6, 4, INK, "#FFFFFF", 1.5, 1),
        "Move": arrow(12, 12, 12, 3) + arrow(12, 12, 12, 21) + arrow(12, 12, 3, 12) + arrow(12, 12, 21, 12),
        "FreeDrag": arrow(5, 19, 19, 5, ACCENT) + circle(5, 19, 2, INK, INK, 0),
        "Rotate": path("M18 8 A7 7 0 1 0 19 14", INK, 2) + poly([(15, 8), (19, 8), (19, 4)], INK, 2),
        "RotateOrigin": path("M18 8 A7 7 0 1 0 19 14", INK, 2) + poly([(15, 8), (19, 8), (19, 4)], INK, 2) + circle(12, 12, 1.5, ACCENT, ACCENT, 0),
        "Arc": path("M4 18 A10 10 0 0 1 20 18", INK, 2),
        "ArcDirectionCW": path("M4 16 A9 9 0 0 1 20 16", INK, 2) + poly([(17, 13), (20, 16), (22, 12)], INK, 2),
        "ArcDirectionCCW": path("M20 16 A9 9 0 0 0 4 16", INK, 2) + poly([(7, 13), (4, 16), (2, 12)], INK, 2),
        "Circle": circle(12, 12, 8), "Rect": rect(4, 6, 16, 12),
        "Spline": path("M3 18 C8 2, 16 22, 21 6", INK, 2),
        "Meander": poly([(2, 12), (5, 12), (5, 5), (9, 5), (9, 19), (13, 19), (13, 5), (17, 5), (17, 19), (19, 19), (19, 12), (22, 12)], COPPER, 2),
        "Via": circle(12, 12, 7, COPPER, COPPER, 0) + circle(12, 12, 3, "#FFFFFF", "#FFFFFF", 0),
        "Hole": circle(12, 12, 7, INK, "#FFFFFF", 2) + line(8, 12, 16, 12, INK, 1) + line(12, 8, 12, 16, INK, 1),
        "Pad": poly([(8, 4), (16, 4), (20, 8), (20, 16), (16, 20), (8, 20), (4, 16), (4, 8)], COPPER, 1, COPPER, True) + circle(12, 12, 3.5, "#FFFFFF", "#FFFFFF", 0),
        "PadArray": "".join(circle(x, y, 3, COPPER, COPPER, 0) for x in (6, 12, 18) for y in (7, 17)),
        "Smd": rect(6, 4, 12, 16, COPPER, COPPER, 0, 1),
        "SmdArray": "".join(rect(x, 4, 4, 16, COPPER, COPPER, 0) for x in (3, 10, 17)),
        "Junction": line(3, 12, 21, 12) + line(12, 12, 12, 21) + circle(12, 12, 3, INK, INK, 0),
        "Net": poly([(3, 18), (10, 18), (10, 6), (21, 6)], GREEN, 2),
        "Bus": poly([(3, 18), (10, 18), (10, 6), (21, 6)], ACCENT, 4),
        "Signal": poly([(3, 18), (10, 18), (14, 6), (21, 6)], COPPER, 2.5),
        "Ratsnest": line(4, 18, 20, 6, "#D0A000", 1.5).replace('stroke-linecap', 'stroke-dasharray="2 2" stroke-linecap') + circle(4, 18, 2, COPPER, COPPER, 0) + circle(20, 6, 2, COPPER, COPPER, 0),
        "Connect": line(4, 12, 20, 12, GREEN) + circle(4, 12, 2, INK, INK, 0) + circle(20, 12, 2, INK, INK, 0),
        "Disconnect": line(4, 12, 9, 12, GREEN) + line(15, 12, 20, 12, GREEN) + circle(4, 12, 2, INK, INK, 0) + circle(20, 12, 2, INK, INK, 0),
        "WillConnect": line(4, 12, 20, 12, GREEN).replace('stroke-linecap', 'stroke-dasharray="2 2" stroke-linecap'),
        "Grid": "".join(line(x, 3, x, 21, GREY, 1) for x in (6, 12, 18)) + "".join(line(3, y, 21, y, GREY, 1) for y in (6, 12, 18)),
        "Print": rect(4, 9, 16, 8, INK, "#D8DEE4", 1.5, 1) + rect(7, 4, 10, 5, INK, "#FFFFFF", 1.5) + rect(7, 15, 10, 6, INK, "#FFFFFF", 1.5),
        "FileOpen": folder(True), "FileSave": rect(4, 4, 16, 16, INK, ACCENT, 1.5, 2) + rect(8, 4, 8, 6, INK, "#FFFFFF", 1) + rect(7, 13, 10, 7, INK, "#FFFFFF", 1),
        "Search": magnifier(), "Download": arrow(12, 3, 12, 17, ACCENT) + line(4, 21, 20, 21),
        "Update": path("M18 8 A7 7 0 1 0 19 14", GREEN, 2) + poly([(15, 8), (19, 8), (19, 4)], GREEN, 2),
        "Settings": circle(12, 12, 6, INK, "#D8DEE4", 3).replace('stroke-width="3"', 'stroke-width="3" stroke-dasharray="3 2"') + circle(12, 12, 2, INK, "#FFFFFF", 1.5),
        "Edit": line(5, 19, 17, 7, INK, 3) + poly([(15, 5), (19, 9)], INK, 2),
        "EditGray": line(5, 19, 17, 7, GREY, 3) + poly([(15, 5), (19, 9)], GREY, 2),
        "Empty": "",
        "Modified": circle(12, 12, 5, "#E0A000", "#F0C000", 1),
        "Lbr": rect(4, 4, 6, 16, INK, "#D8DEE4", 1.5) + rect(11, 4, 4, 16, INK, "#D8DEE4", 1.5) + poly([(16, 6), (20, 5), (22, 19), (18, 20)], INK, 1.5, "#D8DEE4", True),
        "LbrOpen": rect(4, 4, 6, 16, INK, "#FFFFFF", 1.5) + rect(11, 4, 4, 16, INK, "#FFFFFF", 1.5),
        "Brd": rect(3, 5, 18, 14, GREEN, "#1E6B40", 1.5, 1) + circle(8, 12, 2, COPPER, COPPER, 0) + line(10, 12, 18, 12, COPPER, 1.5),
        "Sch": rect(3, 4, 18, 16, INK, "#FFFFFF", 1.5, 1) + poly([(6, 14), (10, 14), (10, 9), (18, 9)], GREEN, 1.5),
        "Cam": rect(4, 6, 16, 12, INK, "#D8DEE4", 1.5, 1) + circle(12, 12, 3.5, INK, "#FFFFFF", 1.5),
        "Mark": line(12, 4, 12, 20, RED, 1.5) + line(4, 12, 20, 12, RED, 1.5) + circle(12, 12, 4, RED),
        "Horizontal": line(3, 12, 21, 12, INK, 3), "Vertical": line(12, 3, 12, 21, INK, 3),
        "Split": poly([(3, 18), (12, 18), (21, 6)], INK, 2) + circle(12, 18, 2.5, ACCENT, ACCENT, 0),
        "Optimize": poly([(3, 18), (12, 18), (21, 6)], COPPER, 2.5) + poly([(3, 14), (8, 8), (12, 14)], GREY, 1),
        "Smash": label("&gt;N", 8, INK) + line(3, 18, 21, 18, GREY, 1),
        "Name": label("N", 12, INK), "Value": label("V", 12, INK), "Text": label("T", 14, INK),
        "Label": rect(3, 7, 18, 10, INK, "#FFFFFF", 1.5) + label("A", 8, INK),
        "Prefix": label("P_", 10, INK), "RegEx": label(".*", 12, INK), "WholeWord": label("ab", 10, INK) + line(4, 18, 20, 18, INK, 1.5),
    }
    return simple.get(n)


def tile_colour(name):
    h = sum(ord(ch) * (i + 1) for i, ch in enumerate(name))
    palette = ["#1E88C8", "#2E8B57", "#6A5ACD", "#8A6D3B", "#C0392B", "#D35400", "#5D6D7E", "#117A65"]
    return palette[h % len(palette)]


def svg(name, mode=""):
    body = glyph(name)
    if body is None:
        text = abbreviation(name)
        size = 9 if len(text) <= 2 else 7
        body = tile(tile_colour(name)) + label(text, size)
    if mode == "D":
        body = f'<g opacity="0.35" filter="url(#grey)">{body}</g>'
        defs = ('<defs><filter id="grey"><feColorMatrix type="saturate" values="0"/></filter></defs>')
    elif mode == "A":
        body = rect(1, 1, 22, 22, ACCENT, "#D0E8F8", 1, 3) + body
        defs = ""
    elif mode == "S":
        body = rect(1, 1, 22, 22, ACCENT, ACCENT, 1, 3) + f'<g opacity="0.9">{body}</g>'
        defs = ""
    else:
        defs = ""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">'
            f'{defs}{body}</svg>\n')


def files():
    """(file name, icon, mode) in the order the program loads them."""
    rows = []
    for name in NAMES:
        rows.append((name + ".svg", name, ""))
        if name in DISABLED and name != "Undo":
            rows.append((name + "_D.svg", name, "D"))
        if name == "Annotation":
            rows.append(("Annotation_A.svg", name, "A"))
            rows.append(("Annotation_S.svg", name, "S"))
        if name == "UndoDelimiter":
            rows.append(("Undo_D.svg", "Undo", "D"))
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "icons")
    os.makedirs(out, exist_ok=True)
    assert len(NAMES) == 342 and len(set(NAMES)) == 342, len(NAMES)
    rows = files()
    assert len(rows) == 361, len(rows)
    for file_name, icon, mode in rows:
        with open(os.path.join(out, file_name), "w", encoding="utf-8") as f:
            f.write(svg(icon, mode))
    print(f"{len(rows)} icons written to {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
