#pragma once

namespace ZOR
{
class ObjectPath;
class Pickable;
class Scene;

// Object paths between placed objects. A level of a path is the name of a
// sub-scene actor (step into its sub scene) or a parent step (up to the scene
// holding the current scene's owner); the first level of an absolute path is
// the top scene's file. Resolving caches the object's reference in the path,
// and a cached reference that still names a live object is used first.
class SceneObjectPathUtils
{
public:
    // The absolute path of a pickable: its top scene's file, then the chain of
    // owning sub-scene actors' names, then its own name.
    static void getAbsolutePathFromObject(const Pickable* pickable, ObjectPath& out);
    // The path from one pickable to another: parent steps from 'from's scene
    // up to the nearest scene holding both, then the sub-scene actors' names
    // down to 'to's scene, then its name. Empty when the two have no scene in
    // common.
    static void getRelativePathFromObject(const Pickable* from, const Pickable* to, ObjectPath& out);
    // The pickable that a relative path names from 'from's scene, or null
    // (null for an absolute path).
    static Pickable* getObjectFromRelativePath(const Pickable* from, const ObjectPath& path);
    // The pickable that an absolute path names among the world manager's
    // worlds, or null (null for a relative path).
    static Pickable* getObjectFromAbsolutePath(const ObjectPath& path);

private:
    // Follows the path's levels from index 'first' on, starting at scene.
    static const Scene* followLevels(const Scene* scene, const ObjectPath& path, unsigned first);
    // The object named by the path's id in scene, cached in the path.
    static Pickable* findAndCache(const Scene* scene, const ObjectPath& path);
    static Pickable* fromCache(const ObjectPath& path);
};
} // namespace ZOR
