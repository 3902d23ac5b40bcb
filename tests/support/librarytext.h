// Small library files written as text for the tests of library edits:
//
//   TalvoTest::tUndoDrawing f(TalvoTest::tUndoDrawing::Load(TalvoTest::LibraryText(body), "x.lbr"));
//   oLibrary* library = f.drawing->GetLibrary();
#pragma once

#include <QString>

namespace TalvoTest
{
// A library file holding the given content of its <library> element.
inline QString LibraryText(const QString& body)
{
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
             "<talvo version=\"9.5.1\">\n"
             "<drawing>\n"
             "<layers>\n"
             "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"94\" name=\"Symbols\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "</layers>\n"
             "<library>\n") +
         body + QStringLiteral("</library>\n</drawing>\n</talvo>\n");
}

// Symbols ONE (pins A, B) and THREE (pins A, B, C); packages P2 (contacts 1,
// 2), P3 (1, 2, 3) and PN (X at the place of P2's 1, Y elsewhere); the 3D
// package B3 of P3.
inline QString LibraryAssetsText()
{
  return QStringLiteral(
      "<packages>\n"
      "<package name=\"P2\" urn=\"urn:qnmk.talvo:footprint:p2/1\">\n"
      "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
      "<smd name=\"2\" x=\"2\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
      "</package>\n"
      "<package name=\"P3\">\n"
      "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
      "<smd name=\"2\" x=\"2\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
      "<smd name=\"3\" x=\"4\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
      "</package>\n"
      "<package name=\"PN\">\n"
      "<smd name=\"X\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
      "<smd name=\"Y\" x=\"5\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
      "</package>\n"
      "</packages>\n"
      "<packages3d>\n"
      "<package3d name=\"B3\" urn=\"urn:qnmk.talvo:package3d:b3/1\">\n"
      "<packageinstances>\n"
      "<packageinstance name=\"P3\"/>\n"
      "</packageinstances>\n"
      "</package3d>\n"
      "</packages3d>\n"
      "<symbols>\n"
      "<symbol name=\"ONE\">\n"
      "<pin name=\"A\" x=\"0\" y=\"0\" length=\"short\"/>\n"
      "<pin name=\"B\" x=\"0\" y=\"2.54\" length=\"short\"/>\n"
      "</symbol>\n"
      "<symbol name=\"THREE\">\n"
      "<pin name=\"A\" x=\"0\" y=\"0\" length=\"short\"/>\n"
      "<pin name=\"B\" x=\"0\" y=\"2.54\" length=\"short\"/>\n"
      "<pin name=\"C\" x=\"0\" y=\"5.08\" length=\"short\"/>\n"
      "</symbol>\n"
      "</symbols>\n");
}

// The assets and a device set S (gate G of ONE) with device A on P2: pin A
// to contact 1, pin B to 2; technologies "" (VALUE constant "1K") and LS
// (MPN variable "X1").
inline QString DeviceLibraryText()
{
  return LibraryText(LibraryAssetsText() +
                     QStringLiteral("<devicesets>\n"
                                    "<deviceset name=\"S\">\n"
                                    "<gates>\n"
                                    "<gate name=\"G\" symbol=\"ONE\" x=\"0\" y=\"0\"/>\n"
                                    "</gates>\n"
                                    "<devices>\n"
                                    "<device name=\"A\" package=\"P2\">\n"
                                    "<connects>\n"
                                    "<connect gate=\"G\" pin=\"A\" pad=\"1\"/>\n"
                                    "<connect gate=\"G\" pin=\"B\" pad=\"2\"/>\n"
                                    "</connects>\n"
                                    "<technologies>\n"
                                    "<technology>\n"
                                    "<attribute name=\"VALUE\" value=\"1K\"/>\n"
                                    "</technology>\n"
                                    "<technology name=\"LS\">\n"
                                    "<attribute name=\"MPN\" value=\"X1\" constant=\"no\"/>\n"
                                    "</technology>\n"
                                    "</technologies>\n"
                                    "</device>\n"
                                    "</devices>\n"
                                    "</deviceset>\n"
                                    "</devicesets>\n"));
}
}  // namespace TalvoTest
