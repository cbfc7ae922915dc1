#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"

// Action maps: cooked templates listing, for each named action, the device
// controls and the gesture on each control that trigger it.
//
// ZInputConfig_Template (alias "zinput") lists the map files in load order;
// each ZInputManager_Template is one map. An action (ZAction) is delivered in
// a frame only when all of its inputs (ZInput) triggered in that frame; the
// runtime state kept beside the cooked fields is sized per player when the
// input manager loads the map, so matching allocates nothing.

namespace ZOR
{
class ObjectFactory;

class ZInput
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ZInput)

public:
    // The translated query: the kinds of the gesture keywords.
    enum QueryKind : i32
    {
        Query_Axis = 0,
        Query_Press = 1,
        Query_Release = 2,
        Query_Hold = 3,
        Query_Acc = 4,
        Query_Mash = 5,
        Query_Swipe = 6,
        Query_DoubleTap = 7,
        Query_Tap = 8,
        Query_NotTranslated = 9,
        Query_Unknown = 10,
    };

    struct PlayerStruct
    {
        u32 firedFrame = 0; // the frame in which the input last triggered
        u32 counter = 0;
        f64 timer = 0.0; // seconds (a gauge for "Mash")
    };

    // Cooked fields.
    StringID control;
    StringID query;
    Vec2d range = Vec2d(0.0f, 0.0f);
    f32 param1 = 0.0f;
    f32 param2 = 0.0f;
    f32 param3 = 0.0f;
    f32 param4 = 0.0f;

    // Runtime state.
    i32 controlIndex = -1;
    i32 queryKind = Query_NotTranslated;
    vector<PlayerStruct, MemoryId::mId_Vector> players;
};

class ZAction
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ZAction)

public:
    struct PlayerStruct
    {
        u32 count = 0;    // inputs of the action that triggered this frame
        f32 value = 0.0f; // the action's value this frame
    };

    // Cooked fields.
    StringID action;
    bool invert = false;
    f32 scale = 1.0f; // 0: no scaling
    vector<ZInput, MemoryId::mId_Vector> inputs;

    // Runtime state, zeroed after every dispatch.
    vector<PlayerStruct, MemoryId::mId_Vector> players;

    // A copy of the cooked fields with per-player state for playerCount
    // players, zeroed. False when the memory cannot be had.
    bool copyForPlayers(const ZAction& source, u32 playerCount);
};

// One action map.
class ZInputManager_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ZInputManager_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    ZInputManager_Template() = default;
    ~ZInputManager_Template() override = default;

    StringID mapName;
    StringID exclusiveId;
    u32 category = 0;
    vector<ZAction, MemoryId::mId_Vector> actions;
};

// The entry point: the action-map files, loaded in this order.
class ZInputConfig_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ZInputConfig_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr const char* Alias = "zinput";

    ZInputConfig_Template() = default;
    ~ZInputConfig_Template() override = default;

    vector<Path, MemoryId::mId_Vector> configFiles;
};

// Registers both template classes in the input templates' factory (made on
// the first call, kept for the program's life) and answers it.
ObjectFactory* registerInputTemplateClasses();
} // namespace ZOR
