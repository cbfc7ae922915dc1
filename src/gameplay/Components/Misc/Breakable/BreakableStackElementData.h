#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec3d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "gameplay/AI/AnimationAtlasPlayer.h"

// The data of a breakable stack element that a stack manager reads when it
// prints the element's block into its grid: the cells of the block (one
// InfoElementList per row, bottom row first, one InfoElement per column),
// the block header and the effect ids, plus the few calls the manager makes
// back into the element (landing, breaking, the eye).

namespace ZOR
{
class Actor;
class CSerializerObject;

// Atlas indices of the fragments a box throws.
struct FragmentsList
{
    ZOR_DECLARE_SERIALIZE_STRUCT(FragmentsList)

public:
    vector<u32> m_list;
};

// One cell of an element's block.
struct InfoElement
{
    ZOR_DECLARE_SERIALIZE_STRUCT(InfoElement)

public:
    // False: a hole in the block.
    bool m_present = true;
    // Kept in its place; nothing reads it.
    u32 m_reserved = 0;
    AnimationAtlas m_intactAtlas;
    // Shown once the box was hit.
    AnimationAtlas m_damagedAtlas;
    FragmentsList m_fragments;
};

// One row of an element's block, one entry per column.
struct InfoElementList
{
    ZOR_DECLARE_SERIALIZE_STRUCT(InfoElementList)

public:
    vector<InfoElement> m_list;
};

// Effect and sound ids copied into every block an element prints.
struct FxData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(FxData)

public:
    // Kept in their places; nothing reads them.
    StringID m_spareFx1;
    StringID m_spareFx2;
    // Where a box leaves the stack at the bottom edge while scrolling.
    StringID m_removeFx;
    StringID m_landSound;
    // A hit that leaves the block standing.
    StringID m_hitSound;
    // An ordinary block breaking.
    StringID m_breakSound;
};

// The block header an element gives the manager.
struct InfoHeadElement
{
    u32 m_width = 0;
    u32 m_height = 0;
    i32 m_hitPoints = 2;
    Path m_gameMaterialPath;
    bool m_anchored = false;
    bool m_explosive = false;
    f32 m_blastRadius = 1.0f;
    f32 m_explosionDelay = 0.0f;
};

// The placed data of one stack element, named as the element names its
// fields; the element's template serializes them in this order between its
// other fields.
struct BreakableStackElementData
{
    vector<InfoElementList> m_gridElements;
    u32 m_width = 0;
    u32 m_height = 0;
    FxData m_fxData;
    Path m_gameMaterialPath;
    u32 m_hitPoints = 2;
    bool m_anchored = false;
    bool m_explosive = false;
    f32 m_blastRadius = 1.0f;
    f32 m_explosionDelay = 0.0f;
    Path m_eyePath;

    InfoHeadElement getInfoElement() const;
    bool hasEye() const { return !m_eyePath.isEmpty(); }
};

// What a stack manager asks of the element that printed a block. The
// element component implements it; the manager finds it among the element
// actor's components.
class IBreakableStackElement
{
public:
    virtual ~IBreakableStackElement() = default;

    virtual InfoHeadElement getInfoElement() const = 0;
    virtual const FxData& getFxData() const = 0;
    virtual const vector<InfoElementList>& getGridElement() const = 0;
    virtual bool hasEye() const = 0;
    // The printed block landed on this grid cell.
    virtual void saveCheckpointPos(u32 row, u32 col) = 0;
    // The printed block broke.
    virtual void flagDestroy() = 0;
    // Places the eye at pos, or where the element decides without one.
    virtual void updateEye(Vec3d* pos) = 0;

    // The first component of the actor that is an element; null without.
    static IBreakableStackElement* findOn(const Actor* actor);
};
} // namespace ZOR
