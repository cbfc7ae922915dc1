#pragma once

#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "core/types.h"

// The two requests the world manager hands to the scene-loading thread: load
// a world from a scene file, spawn one actor. Both are copied by value into
// the request batches, so they live apart from the manager's header.

namespace ZOR
{
class Actor;
class ResourceContainer;
class World;

// A request to create a world; the caller fills it, the world manager
// completes it.
struct LoadWorldInfo
{
    enum : u8
    {
        Flag_Empty = 0x01,         // an empty root scene, no file read
        Flag_Flip = 0x04,          // the world transform is flipped
        Flag_LoadOnThread = 0x08,  // the loading thread runs World::onLoaded
        Flag_LockResources = 0x10, // the preload manager keeps the resources locked
    };

    Path path;
    World* world = nullptr;
    Vec3d position;
    f32 angle = 0.0f;
    Vec2d scale{1.0f, 1.0f};
    ArchiveMemory archive;
    u8 flags = 0;

    bool hasFlag(u8 bit) const { return (flags & bit) != 0; }
};

// A request to spawn one actor.
struct SpawnActorInfo
{
    enum : u8
    {
        Flag_Async = 0x01,        // do not wait for the spawn
        Flag_LoadOnThread = 0x02, // the loading thread runs the actor's onLoaded
        Flag_KeepZ = 0x04,        // keep the actor's own Z
        Flag_SceneContent = 0x08, // the actor counts as content of its scene
        Flag_Failed = 0x80,       // set by the loading thread on a request it refused
    };

    SpawnActorInfo() = default;
    SpawnActorInfo(const SpawnActorInfo& other) = default;
    SpawnActorInfo& operator=(const SpawnActorInfo& other) = default;

    void setActor(Actor* actor);
    Actor* getActor() const;
    void setFriendlyName(const String8& name) { friendlyName = name; }
    bool hasFlag(u8 bit) const { return (flags & bit) != 0; }
    void setFlag(u8 bit, bool on) { flags = on ? u8(flags | bit) : u8(flags & ~bit); }
    bool isFailed() const { return hasFlag(Flag_Failed); }

    String8 friendlyName;
    Vec3d position;
    f32 angle = 0.0f;
    bool flip = false;
    Path path;
    Path subScenePath;
    ResourceContainer* parentResourceContainer = nullptr;
    u64 userData = 0;
    ObjectRef scene;
    ActorRef actor;
    ArchiveMemory archive;
    u8 flags = Flag_Async | Flag_LoadOnThread | Flag_KeepZ;
};
} // namespace ZOR
