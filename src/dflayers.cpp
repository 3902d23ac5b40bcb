// The built-in layer tables and the layer operations of a drawing: adding
// single layers and the default sets, lookup by number and by name, taking
// over missing layers from another drawing and refreshing the layer
// attribute table from the layers.
#include "dflayers.h"

#include "o_drawin.h"
#include "o_layer.h"
#include "settings.h"

namespace
{
const tDefaultLayer s_CopperLayers[] = {
    {1, "Top", 15, 1, 4, 16},       {2, "Route2", 3, 1, 16, 0},   {3, "Route3", 3, 1, 17, 0},
    {4, "Route4", 3, 1, 18, 0},     {5, "Route5", 3, 1, 19, 0},   {6, "Route6", 3, 1, 25, 0},
    {7, "Route7", 3, 1, 26, 0},     {8, "Route8", 3, 1, 27, 0},   {9, "Route9", 3, 1, 28, 0},
    {10, "Route10", 3, 1, 29, 0},   {11, "Route11", 3, 1, 30, 0}, {12, "Route12", 3, 1, 20, 0},
    {13, "Route13", 3, 1, 21, 0},   {14, "Route14", 3, 1, 22, 0}, {15, "Route15", 3, 1, 23, 0},
    {16, "Bottom", 31, 1, 1, 1},
};

const tDefaultLayer s_BoardLayers[] = {
    {17, "Pads", 15, 1, 2, 0},       {18, "Vias", 15, 1, 2, 0},       {19, "Unrouted", 15, 1, 6, 0},
    {20, "Dimension", 15, 1, 24, 0}, {21, "tPlace", 15, 1, 7, 22},    {22, "bPlace", 31, 1, 7, 21},
    {23, "tOrigins", 15, 1, 15, 24}, {24, "bOrigins", 31, 1, 15, 23}, {25, "tNames", 15, 1, 7, 26},
    {26, "bNames", 31, 1, 7, 25},    {27, "tValues", 15, 1, 7, 28},   {28, "bValues", 31, 1, 7, 27},
    {29, "tStop", 3, 3, 7, 30},      {30, "bStop", 19, 6, 7, 29},     {31, "tCream", 3, 4, 7, 32},
    {32, "bCream", 19, 5, 7, 31},    {33, "tFinish", 3, 3, 6, 34},    {34, "bFinish", 19, 6, 6, 33},
    {35, "tGlue", 3, 4, 7, 36},      {36, "bGlue", 19, 5, 7, 35},     {37, "tTest", 3, 1, 7, 38},
    {38, "bTest", 19, 1, 7, 37},     {39, "tKeepout", 15, 11, 4, 40}, {40, "bKeepout", 31, 11, 1, 39},
    {41, "tRestrict", 15, 10, 4, 42}, {42, "bRestrict", 31, 10, 1, 41}, {43, "vRestrict", 15, 10, 2, 0},
    {44, "Drills", 3, 1, 7, 0},      {45, "Holes", 3, 1, 7, 0},       {46, "Milling", 3, 1, 3, 0},
    {47, "Measures", 3, 1, 7, 0},    {48, "Document", 15, 1, 7, 0},   {49, "Reference", 15, 1, 7, 0},
    {51, "tDocu", 15, 1, 7, 52},     {52, "bDocu", 31, 1, 7, 51},
};

const tDefaultLayer s_SchematicLayers[] = {
    {88, "SimResults", 15, 1, 9, 0}, {89, "SimProbes", 15, 1, 9, 0}, {90, "Modules", 15, 1, 5, 0},
    {91, "Nets", 15, 1, 2, 0},       {92, "Busses", 15, 1, 1, 0},    {93, "Pins", 3, 1, 2, 0},
    {94, "Symbols", 15, 1, 4, 0},    {95, "Names", 15, 1, 7, 0},     {96, "Values", 15, 1, 7, 0},
    {97, "Info", 15, 1, 7, 0},       {98, "Guide", 15, 1, 6, 0},
};

template <int N>
tDefaultLayerTable MakeTable(const tDefaultLayer (&entries)[N])
{
  return tDefaultLayerTable{entries, N};
}

void AddTable(oDrawing& drawing, const tDefaultLayerTable& table)
{
  for (const tDefaultLayer& layer : table)
    drawing.AddLayer(layer.number, layer.display, layer.fill, layer.colour, layer.name);
}
}  // namespace

tDefaultLayerTable DefaultCopperLayerTable()
{
  return MakeTable(s_CopperLayers);
}

tDefaultLayerTable DefaultBoardLayerTable()
{
  return MakeTable(s_BoardLayers);
}

tDefaultLayerTable DefaultSchematicLayerTable()
{
  return MakeTable(s_SchematicLayers);
}

const tDefaultLayer* FindDefaultLayer(int number)
{
  for (const tDefaultLayerTable& table : {DefaultCopperLayerTable(), DefaultBoardLayerTable(), DefaultSchematicLayerTable()})
    for (const tDefaultLayer& layer : table)
      if (layer.number == number)
        return &layer;
  return nullptr;
}

// ---- oDrawing: layers ----

void oDrawing::AddLayer(uint8_t number, uint8_t display, uint8_t fill, uint8_t colour, const char* name)
{
  if (FindLayer(number))
    return;
  oLayer* layer = new oLayer(this);
  layer->Set(number, QString::fromUtf8(name), display, fill, colour);
  InsertObject(layer);
}

void oDrawing::AddCopperLayers()
{
  AddTable(*this, DefaultCopperLayerTable());
}

void oDrawing::AddDefaultBoardLayers()
{
  AddCopperLayers();
  AddTable(*this, DefaultBoardLayerTable());
}

void oDrawing::AddDefaultSchematicLayers()
{
  AddTable(*this, DefaultSchematicLayerTable());
}

oLayer* oDrawing::FindLayer(int number) const
{
  if (number < 0 || number > 255)
    return nullptr;
  return m_layerMap.value(static_cast<uint8_t>(number), nullptr);
}

oLayer* oDrawing::FindLayerByName(const QString& text, bool allowPrefix) const
{
  cObjListIterator<oLayer*> it;
  for (it.Begin(m_layers); it.Current(); it.Next())
    if (it.Current()->GetName().compare(text, Qt::CaseInsensitive) == 0)
      return it.Current();
  if (!allowPrefix)
    return nullptr;
  for (it.Begin(m_layers); it.Current(); it.Next())
    if (it.Current()->GetName().startsWith(text, Qt::CaseInsensitive))
      return it.Current();
  return nullptr;
}

QString oDrawing::GetLayerName(int layer) const
{
  const int number = layer & 0xFF;
  cObjListIterator<oLayer*> it;
  for (it.Begin(m_layers); it.Current(); it.Next())
    if (it.Current()->GetNumber() == number)
      return it.Current()->GetName();
  return QString();
}

void oDrawing::RebuildLayerMap()
{
  m_layerMap.clear();
  cObjListIterator<oLayer*> it;
  for (it.Begin(m_layers); it.Current(); it.Next())
    if (!m_layerMap.contains(it.Current()->GetNumber()))
      m_layerMap.insert(it.Current()->GetNumber(), it.Current());
}

bool oDrawing::AddMissingLayersFrom(const oAny* object)
{
  const oDrawing* source = object ? object->GetDrawing() : nullptr;
  if (!source)
    return false;

  bool added = false;
  if (source != this)
  {
    tLayerAttributeTable& table = EditParameters().LayerAttributes();
    const bool boardLike = IsBoardLike();
    // Walk a snapshot: the source may share its layer list with this drawing
    // through a copy, and inserting extends the list walked.
    const QVector<oLayer*> sourceLayers = source->Layers().Items();
    for (oLayer* layer : sourceLayers)
    {
      const int number = layer->GetNumber();
      if (FindLayer(number))
        continue;
      oLayer* copy = static_cast<oLayer*>(layer->Duplicate());
      InsertObject(copy);
      copy->Draw(nullptr, &EditParameters(), tTransform::Identity());
      const bool foreign = boardLike ? (number >= 88 && number <= 99) : (number >= 1 && number <= 80);
      if (foreign)
        table.flags[number] &= static_cast<unsigned char>(~(LAYER_ACTIVE | LAYER_VISIBLE_LOW));
      copy->LoadFromParameters();
      added = true;
    }
  }
  if (added)
  {
    RebuildLayerMap();
    RebuildSpatialIndex();
  }

  if (GetSchematic())
    if (oDrawing* partnerDrawing = GetPartnerDrawing())
      partnerDrawing->AddMissingLayersFrom(object);
  return added;
}

void oDrawing::RefreshLayerParameters()
{
  tLayerAttributeTable& table = EditParameters().LayerAttributes();
  for (int number = 2; number <= 15; ++number)
    table.flags[number] &= LAYER_AVAILABLE;
  cObjListIterator<oLayer*> it;
  for (it.Begin(m_layers); it.Current(); it.Next())
    it.Current()->Draw(nullptr, &EditParameters(), tTransform::Identity());
}

void InitLayerAttributeTable(tLayerAttributeTable& table)
{
  for (int layer = 1; layer < 256; ++layer)
  {
    table.flags[layer] = LAYER_AVAILABLE;
    if (const tDefaultLayer* entry = FindDefaultLayer(layer))
    {
      if (LayerDisplayActive(entry->display))
        table.flags[layer] |= LAYER_ACTIVE;
      if (LayerDisplayVisible(entry->display))
        table.flags[layer] |= LAYER_VISIBLE;
      if (entry->display & 0x10)
        table.flags[layer] |= LAYER_BOTTOM_SIDE;
      table.colours[layer] = entry->colour;
      table.fillStyles[layer] = entry->fill;
    }
  }
}
