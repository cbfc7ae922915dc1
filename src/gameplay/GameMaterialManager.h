#pragma once

#include "core/types.h"

// Loads, finds and releases game materials through the template database.
// Every request takes one reference on the template; every release gives one
// back. The game creates its own manager (a subclass loading its material
// class) in s_instance; requests go through it while it exists.

namespace ZOR
{
struct GameMaterialHooks;
class GameMaterial_Template;
class Path;
class StringID;

class GameMaterialManager
{
public:
    static GameMaterialManager* s_instance;

    GameMaterialManager() = default;
    // Destroyed through s_instance, also when it is the game's subclass.
    virtual ~GameMaterialManager();
    GameMaterialManager(const GameMaterialManager&) = delete;
    GameMaterialManager& operator=(const GameMaterialManager&) = delete;

    // Deletes the instance (through its destructor) and clears s_instance.
    static void destroy();

    // Asks the template database for the material template of the path
    // (loading it or taking one more reference); null when it has none.
    virtual const GameMaterial_Template* loadGameMaterialTemplate(const Path& path) const;

    // The game material of the path (loaded on its first request, by the
    // instance's loadGameMaterialTemplate when there is one), counted once;
    // null for an empty path, without a template database, or when the file
    // does not hold a game material.
    static const GameMaterial_Template* requestGameMaterial(const Path& path);
    // Gives back one reference taken by requestGameMaterial; null is ignored.
    static void releaseGameMaterial(const GameMaterial_Template* material);
    // A template entry's material slot: requested when the entry names a
    // path and holds none yet (false, with a log line naming the owner and
    // the path, when the path gives no material), and released (the slot
    // cleared).
    static bool requestGameMaterialInto(const Path& path, const GameMaterial_Template*& slot, const char* owner);
    static void releaseGameMaterialFrom(const GameMaterial_Template*& slot);

    // The first registered material whose path id is the id; null for the
    // invalid id or when none is registered. Polyline edges name their
    // material this way.
    static const GameMaterial_Template* getGameMaterial(const StringID& id);
    // Loaded materials register (appended, no duplicate check) and
    // unregister (the first entry of the material's path id) themselves.
    static void registerGameMaterial(const GameMaterial_Template* material);
    static void unregisterGameMaterial(const GameMaterial_Template* material);
    // Drops every entry of the material itself (a material destroyed without
    // its delete step, when the template database is cleared).
    static void forgetGameMaterial(const GameMaterial_Template* material);
    static u32 getRegisteredCount();

    // The engine's calls onto this manager (the preload thread's requests
    // and releases, the polyline edges' look-up by id), installed by
    // gameplay::installEngineHooks.
    static GameMaterialHooks makeEngineHooks();
};
} // namespace ZOR
