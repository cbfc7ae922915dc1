#pragma once

namespace ZOR
{
class ObjectPath;
class Pickable;

// Object paths between placed objects (levels are the names of the owning
// sub-scene actors).
class SceneObjectPathUtils
{
public:
    // The absolute path of a pickable: its top scene's file, then the chain of
    // owning sub-scene actors' names, then its own name.
    static void getAbsolutePathFromObject(const Pickable* pickable, ObjectPath& out);
    // The pickable that a relative path names from 'from's scene, or null
    // (null for an absolute path).
    static Pickable* getObjectFromRelativePath(const Pickable* from, const ObjectPath& path);
};
} // namespace ZOR
