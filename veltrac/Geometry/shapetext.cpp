// The text of a primitive shape in the design-file shape syntax.
#include <cstdio>
#include <string>

#include "DesignDB/designdatabase.h"
#include "DesignDB/layerrecord.h"
#include "Geometry/primitives.h"

namespace {

std::string LayerWord(const CPrimitives* shape)
{
    switch (shape->m_nFirstLayer) {
    case kLayerAll: return "pcb";
    case kLayerAllSignal: return "signal";
    case kLayerAllPower: return "power";
    default:
        return GetLayerNameAt(CDesignDatabase::GetDesignDatabase()->m_structure.m_vLayers,
                              shape->m_nFirstLayer);
    }
}

std::string Fixed(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

// Coordinates and width in design-file units (scaled) or engine units (raw).
struct NumberWriter {
    bool raw;
    double scale;
    std::string Value(int64_t v) const
    {
        return raw ? std::to_string(v) + " " : Fixed(static_cast<double>(v) / scale) + " ";
    }
    std::string Width(int32_t w) const
    {
        return raw ? std::to_string(w) : Fixed(static_cast<double>(w) / scale);
    }
};

void WriteShape(const CPrimitives* shape, std::string& out, bool raw)
{
    out.clear();
    if (shape == nullptr) return;
    uint32_t type = shape->m_nType;
    if (!raw && type == 8) type = kPrimPath;
    if (type != kPrimCircle && type != kPrimArc && type != kPrimPath && type != kPrimPolygon &&
        type != kPrimRectangle)
        return;
    CDesignDatabase* db = CDesignDatabase::GetDesignDatabase();
    const NumberWriter num{raw, db->WriterScale()};
    const std::string layer = LayerWord(shape);

    std::string coords;
    const CPolyVertex* v = shape->m_pFirst;
    if (type == kPrimCircle) {
        if (v && v->next) {
            const int32_t r = v->next->x;
            coords = raw ? std::to_string(static_cast<int64_t>(r) * 2) + " "
                         : Fixed(static_cast<double>(r) / num.scale * 2) + " ";
            coords += num.Value(v->x) + num.Value(v->y);
        }
    } else if (type == kPrimArc && !raw) {
        int i = 0;
        for (; v != nullptr; v = v->next, ++i) {
            if (i == 0 || i == 2 || i == 3) coords += num.Value(v->x) + num.Value(v->y);
        }
    } else {
        for (; v != nullptr; v = v->next) coords += num.Value(v->x) + num.Value(v->y);
    }

    const std::string width = num.Width(shape->m_nWidth);
    switch (type) {
    case kPrimCircle:
        out = db->WriteRecord("circle " + layer + " " + coords);
        break;
    case kPrimArc:
        out = db->WriteRecord("qarc " + layer + " " + width + " " + coords);
        break;
    case kPrimPath: {
        std::string text = "path " + layer + " " + width + " " + coords;
        const auto* path = dynamic_cast<const CPolyLine*>(shape);
        if (!raw && path && path->m_nApertureType == 1) text += "(aperture_type square)";
        out = db->WriteRecord(text);
        break;
    }
    case kPrimPolygon: {
        std::string text = "polygon " + layer + " " + width + " " + coords;
        if (const auto* polygon = dynamic_cast<const CPolygon*>(shape)) {
            if (polygon->m_nViaPop) text += " ( viapop on ) ";
            if (polygon->m_nWirePlow) text += " ( wireplow on ) ";
        }
        out = db->WriteRecord(text);
        break;
    }
    case kPrimRectangle:
        out = db->WriteRecord("rect " + layer + " " + coords);
        break;
    default:
        break;
    }
}

}  // namespace

void CPrimitives::WriteDsnShape(const CPrimitives* shape, std::string& out)
{
    WriteShape(shape, out, false);
}

void CPrimitives::WriteRawShape(const CPrimitives* shape, std::string& out)
{
    WriteShape(shape, out, true);
}
