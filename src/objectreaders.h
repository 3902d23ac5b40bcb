// The readers of the drawing-object elements by element name.
//
// Containers (symbols, packages, sheets, signals, boards) read the elements
// of their own children directly where the element belongs to them; for the
// plain objects that many containers hold (circles, rectangles, polygons,
// holes, frames, dimensions, pads, ...) they look the reader up here. Each
// reader reads the element at which the reader stands (to its end) and hands
// the new object to `parent`; which elements a container accepts is the
// container's decision.
#pragma once

#include <QString>

class cXmlReader;
class oAny;

using tObjectReaderFn = void (*)(cXmlReader& reader, oAny* parent);

// The reader of the element; null for an element no object class reads.
tObjectReaderFn ObjectReader(const QString& element);
