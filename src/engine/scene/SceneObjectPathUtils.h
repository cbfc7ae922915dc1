#pragma once

// Object paths between placed objects. An absolute path has one level per
// scene from the root scene down to the object's scene: the root scene's file
// path as text, then the user-friendly name of each embedding sub-scene
// actor. A relative path starts at a pickable's scene: a parent step moves to
// the scene holding the current scene's sub-scene actor, a named level into
// the sub-scene of the sub-scene actor of that name. Names compare without
// case. Resolving tries the path's cached reference first and caches the
// object found; the cache is written only on success.

namespace ZOR
{
class ObjectPath;
class Pickable;
class Scene;

class SceneObjectPathUtils
{
public:
    static void getAbsolutePathFromObject(const Pickable* pickable, ObjectPath& path);
    // False when either pickable is in no scene or the two are in different
    // worlds.
    static bool getRelativePathFromObject(const Pickable* from, const Pickable* to, ObjectPath& path);
    // The relative path between two absolute paths; false when they share no
    // level or a step cannot be walked.
    static bool resolveRelativePath(const ObjectPath& fromAbsolute, const ObjectPath& toAbsolute, ObjectPath& path);
    // The scene an absolute path's levels lead to among the world manager's
    // worlds, or null.
    static Scene* getSceneFromAbsolutePath(const ObjectPath& path);
    static Pickable* getObjectFromAbsolutePath(const ObjectPath& path);
    // Null for an absolute path.
    static Pickable* getObjectFromRelativePath(const Pickable* from, const ObjectPath& path);
};
} // namespace ZOR
