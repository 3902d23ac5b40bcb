// Layer records, the layer statement and the control records.
#include "DesignDB/layerrecord.h"

#include "DesignDB/designdatabase.h"
#include "DesignDB/designrule.h"

CLayerRecord::CLayerRecord(const std::string& name, int32_t index, int32_t type)
    : m_strName(name), m_nType(type), m_nIndex(index)
{
}

CLayerRecord::~CLayerRecord()
{
    delete m_pRule;
}

static const char* LayerTypeWord(int32_t type)
{
    switch (type) {
    case kLayerSignal: return "signal";
    case kLayerPower: return "power";
    case kLayerMixed: return "mixed";
    case kLayerJumper: return "jumper";
    default: return "";
    }
}

static const char* DirectionWord(int32_t direction)
{
    static const char* const words[] = {"off", "horizontal", "vertical", "orthogonal",
                                        "positive_diagonal", "negative_diagonal", "diagonal"};
    return (direction >= 0 && direction <= 6) ? words[direction] : nullptr;
}

std::string CLayerRecord::WriteDsn() const
{
    CDesignDatabase* db = CDesignDatabase::GetDesignDatabase();
    std::string out = db->OpenParen();
    out += "layer " + m_strName + "\n";
    out += db->WriteRecord(std::string("type ") + LayerTypeWord(m_nType));
    if (const char* word = DirectionWord(m_nDirection)) {
        out += db->WriteRecord(std::string("direct ") + word);
    }
    if (!m_vUseNets.empty()) {
        std::string nets = "use_net";
        for (const std::string& net : m_vUseNets) nets += " " + net;
        out += db->WriteRecord(nets);
    }
    out += db->Outdent();
    return out;
}

std::string GetLayerNameAt(const CLayerList& layers, int32_t index)
{
    // A negative index becomes a huge position: at() throws std::out_of_range.
    return layers.at(static_cast<size_t>(static_cast<int64_t>(index)))->m_strName;
}

std::string WriteControlRecords(const CControlSettings& s)
{
    CDesignDatabase* db = CDesignDatabase::GetDesignDatabase();
    std::string out;
    auto record = [&](bool differs, const char* text) {
        if (differs) out += db->WriteRecord(text);
    };
    record(s.viaAtSmd != 0, "control (via_at_smd on)");
    record(s.offGrid != 1, "control (off_grid off)");
    record(s.forceToTerminalPoint != 0, "control (force_to_terminal_point on)");
    record(s.noiseAccumulation != 1, "control (noise_accumulation RSS)");
    record(s.noiseCalculation != 1, "control (noise_calculation linear_interpolation)");
    record(s.crosstalkModel != 0, "control (crosstalk_model CCT1A)");
    record(s.bbvCtr2Ctr != 0, "control (bbv_ctr2ctr on)");
    record(s.roundoffRotation != 0, "control (roundoff_rotation on)");
    record(s.averagePairLength != 1, "control (average_pair_length off)");
    record(s.rerouteOrderViols != 0, "control (reroute_order_viols on)");
    record(s.sameNetChecking != 0, "control (same_net_checking on)");
    return out;
}
