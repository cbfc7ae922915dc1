#pragma once

#include "core/container/vector.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/String8.h"
#include "core/types.h"

#include <iosfwd>

// ObjectPath: names a placed object by where it sits in the scene hierarchy,
// so that data can refer to objects of other scenes without pointers.
//
// Text form: levels separated by '|', the object's own name last. A level
// ".." climbs to the parent scene, any other level descends into the
// sub-scene actor of that name. A path whose first level names a scene file
// (".isc") is absolute: it starts at that scene instead of at the holder.
//   ..|..|door                     two parent levels, id door
//   world/castle.isc|tower|lever   absolute, levels world/castle.isc, tower
// Once resolved, the path caches the target's ObjectRef.

namespace ZOR
{
class ObjectPath
{
public:
    struct Level
    {
        Level() = default;
        Level(const String8& name, bool parent) : m_name(name), m_parent(parent) {}

        // Fields: m_name (String8), m_parent (bool).
        ZOR_DECLARE_SERIALIZE_STRUCT(Level)

        String8 m_name;        // sub-scene actor name, or the scene file of an absolute path's first level
        bool m_parent = false; // the step climbs to the parent scene (name empty)
    };

    using LevelList = vector<Level, MemoryId::mId_Vector>;

    ObjectPath();
    explicit ObjectPath(const String8& text);
    ObjectPath(const ObjectPath& other);
    ~ObjectPath();
    ObjectPath& operator=(const ObjectPath& other);

    // Reads the text form; every text gives a path.
    void fromString(const String8& text);
    // Append the text form to out.
    void toString(String8& out) const;
    void toString(std::string& out) const;

    // Equal absolute flags; the cached references when both paths hold one,
    // else the ids; then the levels, from the last to the first.
    bool operator==(const ObjectPath& other) const;
    bool operator!=(const ObjectPath& other) const { return !(*this == other); }

    // Serialized fields: the levels (as a container), the id, the absolute
    // flag. The cached reference is not stored.
    ZOR_DECLARE_SERIALIZE_STRUCT(ObjectPath)

    // No levels, empty id, no cached reference, relative.
    void clear();
    bool isValid() const { return m_id.getLen() != 0; }

    const LevelList& getLevels() const { return m_levels; }
    u32 getLevelCount() const { return static_cast<u32>(m_levels.size()); }
    const Level& getLevel(u32 index) const { return m_levels[index]; }
    void addLevel(const String8& name, bool parent);

    const String8& getId() const { return m_id; }
    void setId(const String8& id) { m_id = id; }

    const ObjectRef& getCachedRef() const { return m_cachedRef; }
    // Written by the resolver, which caches through const paths.
    void setCachedRef(const ObjectRef& ref) const { m_cachedRef = ref; }

    bool isAbsolute() const { return m_absolute; }
    void setAbsolute(bool absolute) { m_absolute = absolute; }

private:
    LevelList m_levels;
    String8 m_id;
    mutable ObjectRef m_cachedRef;
    bool m_absolute = false;
};
} // namespace ZOR
