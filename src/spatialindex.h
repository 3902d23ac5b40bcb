// The spatial index of a board drawing.
//
// In a board drawing every layer holds a locator of the objects on it. The
// drawing decides which objects enter the index and under which layer
// (oDrawing::SkipsIndex, IsIndexableKind, GetIndexLayer), keeps it in step
// with the object tree (oDrawing::IndexObject and UnindexObject around every
// insertion, removal and change) and answers area queries over a set of
// layers (oDrawing::FindObjectsInRect ...). Drawings whose content is not a
// board keep their layer indexes empty.
#pragma once

#include <QVector>

class oAny;

// Whether objects of this kind enter the index: attributes, circles,
// contacts, dimensions, elements, frames, holes, polygons, rectangles,
// splines, texts, vias, and wires that are neither part of a polygon nor
// airwires.
bool IsIndexableKind(const oAny* object);

// The layer an object is indexed on: 20 for a hole, 18 for a via, 24 for a
// mirrored element, 23 for any other element, else the object's own layer.
int GetIndexLayer(const oAny* object);

