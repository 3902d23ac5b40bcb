// The engine's design database: the parts the board structure, the layer
// grids and the section writers use.
#pragma once

#include <cstdint>
#include <string>

#include "DesignDB/layergridtable.h"
#include "Geometry/geompoint.h"
#include "DesignDB/structure.h"

// Resolution mode of the command driver: 1 normal (coordinates scale by the
// design resolution), 0 the alternative mode (by a tenth of it).
extern int32_t g_nResolutionMode;

// Unit codes of every reader and writer.
enum : int32_t {
    kUnitInch = 0,
    kUnitMil = 1,
    kUnitCm = 2,
    kUnitMm = 3,
    kUnitUm = 4,
    kUnitNotSet = 5,
};

struct CResolutionRecord
{
    int32_t unit = kUnitNotSet;
    int32_t value = 2540000;
    int32_t tenth = 254000;
};

// Lower-case unit word of the section writers; empty for 5 and any other code.
std::string UnitWord(int32_t unit);
// Upper-case resolution form: empty for unit 5, else word, two blanks, value.
std::string FormatResolution(int32_t unit, int32_t value);

// After the board boundary changed: takes the boundaries out of the grids,
// rebuilds the per-layer grids over the new outline, files the structure's
// keepouts, regions, planes and route boundaries again and then the
// boundaries. The design holds no other objects that live in the grids.
void ReplaceBoardBoundary();

class CDesignDatabase
{
public:
    static CDesignDatabase* GetDesignDatabase();
    // Destroys the process-wide database (a later GetDesignDatabase makes a
    // fresh one).
    static void ReleaseDesignDatabase();

    CDesignDatabase();
    ~CDesignDatabase();
    CDesignDatabase(const CDesignDatabase&) = delete;
    CDesignDatabase& operator=(const CDesignDatabase&) = delete;

    // Writer nesting: two blanks per level.
    std::string OpenParen();
    std::string CloseParen();
    std::string Outdent();
    // A one-line record: OpenParen, the text, CloseParen (in that order).
    std::string WriteRecord(const std::string& text);

    // Output scale of a section with the unit code; stored and returned.
    double SetOutputScale(int32_t unit);
    // The unit record of a section, empty for a unit without a word.
    std::string WriteUnitRecord(int32_t unit);
    // The scale coordinate writers divide by: the image scale when it is not
    // 0, else the output scale.
    double WriterScale() const { return m_dImageScale != 0.0 ? m_dImageScale : m_dOutputScale; }

    // Index of the first layer of that name (byte for byte), -1 when none.
    int32_t FindLayerIndex(std::string name) const;
    // Gives the record the next index, appends it and installs its grid.
    void AddLayer(CLayerRecord* layer);
    // Inserts a layer record at the index and a new grid for it.
    void InsertLayer(CLayerRecord* layer, int32_t index);

    // Box of the pcb boundary's shape; four zeros when there is none.
    CBox GetPcbBoundaryBox() const;

    int32_t m_nLevel = 0;
    CResolutionRecord m_resolution;
    double m_dOutputScale = 0.0;
    double m_dImageScale = 0.0;
    // The grid table outlives the structure, whose shapes take themselves out
    // of the grids when the structure is destroyed.
    CLayerGridTable m_gridTable;
    CStructure m_structure;
    int32_t m_nZoneSize = 0;

private:
    // Cell count and area of a new grid for a layer of the given type.
    bool GridAreaForLayer(int32_t type, CBox& area) const;
};
