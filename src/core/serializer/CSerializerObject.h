#pragma once

#include "core/container/SafeArray.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/memory/Memory.h"
#include "core/object/IRTTIObject.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/SerializerAllocator.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

#include <type_traits>

// The visitor through which every object reads and writes its fields: an
// object's Serialize calls one operation per field, in declaration order, and
// the same code serves for reading and for writing. No field names are
// stored: a stream is the concatenation of the field values in visiting
// order, so reader and writer must visit the same fields in the same order.
//
// Condition flags (the u32 flags passed down by Serialize/SerializeImpl) name
// the purpose of a pass; classes guard groups of fields with
// meetsConditionFlags(flags, mask):
//   0x40 cooked data (and the reading side of saves and clones),
//   0x80 runtime archives (and the writing side of saves and clones),
//   0x08 checkpoint save, 0x04 checkpoint load,
//   0x20000 added to 0x80 or 0x40 for persistent data.
//
// Reading is checked: a read past the end of the data, a count that the bytes left cannot hold, or a class
// id the factory does not know (its object is not made, and the fields after it, stored without sizes, cannot
// be skipped) marks the serializer failed (hasFailed()), logs the cause once, and every later read
// yields zeros, empty containers and absent objects.

namespace ZOR
{
class ArchiveMemory;
class String8;
class StringID;
class Path;
class ObjectPath;
class ObjectRef;
struct LocalisationId;
class Vec2d;
class Vec3d;
class Matrix44;
class Color;
class ColorInteger;
class Angle;
class AngleAmount;
class Platform;

// Condition flags of the serialization passes.
enum : u32
{
    ESerialize_Checkpoint_Load = 0x04,
    ESerialize_Checkpoint_Save = 0x08,
    ESerialize_Data_Load = 0x40,
    ESerialize_Data_Save = 0x80,
    ESerialize_Persistent = 0x20000,
};

// Masks used by SerializeImpl functions.
enum : u32
{
    ESerializeGroup_Data = 0xC0, // cooked data and runtime archives
    ESerializeGroup_DataEditable = 0xC3,
    ESerializeGroup_Checkpoint = 0x0C,
    ESerializeGroup_PropertyEdit = 0x03,
    ESerializeGroup_Special = 0x30,
    ESerializeGroup_Binary = 0x400,    // binary serializers with 0x40 or 0x80
    ESerializeGroup_NonBinary = 0x200, // never true with the serializers of the engine
    ESerializeGroup_Editor = 0x100,    // never true with the serializers of the engine
};

// Kind flags of a serializer.
enum : u32
{
    ESerializerKind_ClassId = 0x01,    // polymorphic members by class id (else by class name)
    ESerializerKind_SizeRecord = 0x08, // "sizeof" records and load in place
    ESerializerKind_Binary = 0x10,
};

class CSerializerObject
{
public:
    // Class id stored for an absent polymorphic member.
    static constexpr u32 NoObjectClassId = 0xFFFFFFFFu;
    // Elements whose encoding may be empty cannot be bounded by the bytes
    // left; a count of such elements above this is taken as damage.
    static constexpr u32 MaxEmptyElementCount = 1u << 20;
    // Objects read from data nest at most this deep: deeper nesting is
    // damage, and following it would exhaust the stack.
    static constexpr u32 MaxObjectDepth = 1024;

    CSerializerObject() = default;
    CSerializerObject(const CSerializerObject&) = delete;
    CSerializerObject& operator=(const CSerializerObject&) = delete;
    virtual ~CSerializerObject() = default;

    // Groups and descriptors: nothing in the binary forms.
    virtual void OpenGroupSuper(const char* name);
    virtual void CloseGroupSuper(const char* name);
    virtual void OpenGroupSubclass(const char* name, const char* className);
    virtual void CloseGroupSubclass(const char* name, const char* className);
    virtual void StartTemplate(const char* name);
    virtual bool IamDescriptor();
    virtual bool NeedComputeDescriptor(const char* name, bool flag);
    virtual bool OpenGroup(const char* name);
    virtual bool OpenGroup(const char* name, u32 index);
    virtual void CloseGroup();

    // Values (big-endian in the binary form).
    virtual void Serialize(const char* name, char& value) = 0;
    virtual void Serialize(const char* name, u8& value) = 0;
    virtual void Serialize(const char* name, i16& value) = 0;
    virtual void Serialize(const char* name, i32& value) = 0;
    virtual void Serialize(const char* name, u16& value) = 0;
    virtual void Serialize(const char* name, u32& value) = 0;
    virtual void Serialize(const char* name, u64& value) = 0;
    virtual void Serialize(const char* name, f32& value) = 0;
    virtual void Serialize(const char* name, f64& value) = 0;
    // 4 bytes 0 or 1; reading gives true for any non-zero value.
    virtual void Serialize(const char* name, bool& value) = 0;
    virtual void Serialize(const char* name, Vec2d& value) = 0;
    virtual void Serialize(const char* name, Vec3d& value) = 0;
    virtual void Serialize(const char* name, Matrix44& value) = 0;
    // OpenGroup(name), the path's own Serialize, CloseGroup.
    virtual void Serialize(const char* name, ObjectPath& value);
    virtual void Serialize(const char* name, Color& value) = 0;
    virtual void Serialize(const char* name, ColorInteger& value) = 0;
    // u32 length, then the bytes (no terminator).
    virtual void Serialize(const char* name, String8& value) = 0;
    virtual void Serialize(const char* name, Angle& value) = 0;
    virtual void Serialize(const char* name, AngleAmount& value) = 0;
    virtual void Serialize(const char* name, Path& value) = 0;
    virtual void Serialize(const char* name, StringID& value) = 0;
    // The platform id; reading looks the id up in the platform table.
    virtual void Serialize(const char* name, Platform& value) = 0;
    // u32 length, then the archive's bytes.
    virtual void Serialize(const char* name, ArchiveMemory& value) = 0;
    // The reference's u32 handle.
    virtual void Serialize(const char* name, ObjectRef& value) = 0;
    // The id's u32.
    void Serialize(const char* name, LocalisationId& value);

    // Enumerations: the value as 4 bytes; value names exist for descriptors.
    virtual void SerializeEnumBegin(const char* name, i32& value) = 0;
    virtual void SerializeEnumVar(i32 value, const char* name);
    virtual void SerializeEnumEnd();
    virtual void SerializeEnumFlagsBegin(const char* name, i32& value);
    virtual void SerializeEnumFlagsEnd();
    virtual void SerializeAttribute(const char* name, const char* value);
    virtual void SerializePropertyName(const char* name);

    // The class of a polymorphic member: its id ("NAME", the StringID form)
    // or its name (the String8 form).
    virtual void SerializeFactoryClassNameStringID(StringID& classId) = 0;
    virtual void SerializeFactoryClassNameString(String8& className) = 0;

    // Whether a group of fields guarded by mask is visited in a pass with the
    // given condition flags.
    virtual bool meetsConditionFlags(u32 flags, u32 mask) const;
    virtual void endMeetsConditionFlags();

    virtual void SerializeFactoryDesc(const char* name, ObjectFactory* factory, bool flag0, bool flag1);
    virtual void SerializeContainerDesc(const char* name, u32 containerKind, const char* keyType, const char* valueType,
                                        bool flag);
    virtual void SerializeObjectDesc(const char* name, const char* className, bool flag0, bool flag1);

    // Reading: reads the count; writing: writes the given count.
    virtual bool ReadArrayCount(const char* name, u32& count) = 0;
    // Writing: writes the count; reading: skips its 4 bytes.
    virtual bool WriteArrayCount(const char* name, u32 count) = 0;

    virtual void Init(ArchiveMemory* archive, bool ownsArchive) = 0;

    // Reads or writes count plain numbers of elementSize bytes (1, 2, 4 or
    // 8) at once, in the same form as one by one; false when the serializer
    // has no such form (the caller then visits them one by one).
    [[nodiscard]] virtual bool serializeNumbers(void* data, u32 count, u32 elementSize);

    // Bytes left to read (a large value when not reading from a bounded
    // source).
    virtual u32 getBytesLeft() const;
    // Reading: the count of the array name (ReadArrayCount) when count
    // records of at least minBytes each fit in the bytes left (any count for
    // records of no size). A count that cannot fit fails the pass (logged as
    // "owner: count what cannot fit in the N bytes left") and gives 0, as
    // does a pass that has failed.
    u32 readCount(const char* name, u32 minBytes, const char* owner, const char* what);
    // True once a read failed; the cause was logged.
    virtual bool hasFailed() const { return m_failed; }
    // Marks the pass failed (logged on the first failure); later reads
    // yield zeros.
    virtual void setFailed(const char* reason);

    // Count-next-object true; memory count 0; allocator cursor 0, no block.
    void reset();

    // Around the fields of every object (the object steps): false when a
    // read nests objects deeper than MaxObjectDepth (the pass then fails).
    bool enterObject();
    void leaveObject()
    {
        if (m_depth > 0)
            --m_depth;
    }

    bool isReading() const { return m_reading; }
    u32 getKindFlags() const { return m_kindFlags; }
    bool recordsSizes() const { return (m_kindFlags & ESerializerKind_SizeRecord) != 0; }
    ObjectFactory* getDefaultFactory() const { return m_defaultFactory; }
    void setDefaultFactory(ObjectFactory* factory) { m_defaultFactory = factory; }
    SerializerAlocator& getAllocator() { return m_allocator; }
    SerializerMemCount& getMemCount() { return m_memCount; }
    bool getCountNextObject() const { return m_countNextObject; }
    void setCountNextObject(bool count) { m_countNextObject = count; }
    u32 getDataVersion() const { return m_dataVersion; }

    // Adds an array (or one object) to the memory count of a writing pass.
    // Any count ends the count-next-object state: the first thing counted
    // is the root of the pass.
    void countMemory(u32 alignment, u64 count, u64 size)
    {
        if (m_reading)
            return;
        m_countNextObject = false;
        m_memCount.addArray(alignment, count, size);
    }

    // An enumeration of any underlying type through the i32 form.
    template <typename E>
    void SerializeEnum(const char* name, E& value)
    {
        static_assert(std::is_enum_v<E> || std::is_integral_v<E>);
        i32 raw = static_cast<i32>(value);
        SerializeEnumBegin(name, raw);
        SerializeEnumEnd();
        value = static_cast<E>(raw);
    }

    // Vector of values or structures: u32 count, then each element (a value
    // through its own form named "VAL", a structure through its Serialize).
    // Vectors of pointers are polymorphic vectors with the default factory.
    template <typename T, MemoryId::ZOR_ALLOCATOR_IDS C, typename I, typename Tg, bool F>
    void Serialize(const char* name, BaseSacVector<T, C, I, Tg, F>& values, u32 flags)
    {
        if constexpr (std::is_pointer_v<T>)
            Serialize(name, values, nullptr, flags);
        else
            serializeArray<true>(name, values, flags);
    }

    // SafeArray of plain values: the same encoding as a vector. Its storage
    // always comes from the heap (it has no load-in-place form).
    template <typename T, u32 N, MemoryId::ZOR_ALLOCATOR_IDS C, bool F1, bool F2>
    void Serialize(const char* name, SafeArray<T, N, C, F1, F2>& values, u32 flags)
    {
        serializeArray<false>(name, values, flags);
    }

    // Vector of polymorphic elements: u32 count; per element its class id
    // (0xFFFFFFFF for a null element), then its fields. Reading keeps an
    // existing element of the same class, replaces one of another class and
    // drops elements stored as absent or of classes the factory does not
    // know (the latter fails the pass).
    template <typename T, MemoryId::ZOR_ALLOCATOR_IDS C, typename I, typename Tg, bool F>
    void Serialize(const char* name, BaseSacVector<T*, C, I, Tg, F>& objects, ObjectFactory* factory, u32 flags);

    // A single polymorphic member: its class id (0xFFFFFFFF when absent),
    // then its fields. Reading keeps an existing object of the stored class
    // and replaces one of another class; an id the factory does not know
    // fails the pass and leaves the member as it was.
    template <typename T>
    void SerializeObject(const char* name, T*& object, ObjectFactory* factory, u32 flags);

    // A single owned member of a fixed class: a bool "read" (present or
    // not), then its fields inside a group.
    template <typename T>
    void SerializeObject(const char* name, T*& object, u32 flags);

    // Map: u32 entry count; per entry in ascending key order its key ("KEY")
    // and its value (a value named "VAL", a structure through its
    // Serialize). Reading clears the map and stores every value under its
    // key (a repeated key overwrites the earlier value).
    template <typename K, typename M, typename I, typename Tg, typename L>
    void Serialize(const char* name, map<K, M, I, Tg, L>& entries, u32 flags);

    // Map with polymorphic values: per entry the value's class id, the key,
    // then the value's fields. Entries stored as absent, or of classes the
    // factory does not know (which fails the pass), are not kept.
    template <typename K, typename M, typename I, typename Tg, typename L>
    void Serialize(const char* name, map<K, M*, I, Tg, L>& entries, ObjectFactory* factory, u32 flags);

protected:
    using ProbeFunction = void (*)(CSerializerObject* serializer, u32 flags);

    // Element forms and their smallest encodings.
    template <typename T>
    static constexpr bool isValueType()
    {
        return std::is_same_v<T, char> || std::is_same_v<T, u8> || std::is_same_v<T, i16> || std::is_same_v<T, i32> ||
               std::is_same_v<T, u16> || std::is_same_v<T, u32> || std::is_same_v<T, u64> || std::is_same_v<T, f32> ||
               std::is_same_v<T, f64> || std::is_same_v<T, bool> || std::is_same_v<T, Vec2d> ||
               std::is_same_v<T, Vec3d> || std::is_same_v<T, Matrix44> || std::is_same_v<T, ObjectPath> ||
               std::is_same_v<T, Color> || std::is_same_v<T, ColorInteger> || std::is_same_v<T, String8> ||
               std::is_same_v<T, Angle> || std::is_same_v<T, AngleAmount> || std::is_same_v<T, Path> ||
               std::is_same_v<T, StringID> || std::is_same_v<T, Platform> || std::is_same_v<T, ArchiveMemory> ||
               std::is_base_of_v<ObjectRef, T>;
    }

    // Bytes the binary form of one value takes at least.
    template <typename T>
    static constexpr u32 valueMinBytes()
    {
        if constexpr (std::is_same_v<T, bool> || std::is_enum_v<T>)
            return 4;
        else if constexpr (std::is_arithmetic_v<T>)
            return static_cast<u32>(sizeof(T));
        else if constexpr (std::is_same_v<T, Vec2d>)
            return 8;
        else if constexpr (std::is_same_v<T, Vec3d>)
            return 12;
        else if constexpr (std::is_same_v<T, Matrix44>)
            return 64;
        else if constexpr (std::is_same_v<T, Color>)
            return 16;
        else if constexpr (std::is_same_v<T, ObjectPath>)
            return 12;
        else if constexpr (std::is_same_v<T, Path>)
            return 16;
        else
            return 4;
    }

    template <typename T>
    static void probeElement(CSerializerObject* serializer, u32 flags)
    {
        T value{};
        value.Serialize(serializer, flags);
    }

    // Bytes one element takes at least (values), or null and a probe that
    // writes a default element (structures: one that writes anything takes
    // at least a byte, as every element visits the same fields).
    template <typename T>
    static constexpr u32 elementMinBytes()
    {
        if constexpr (isValueType<T>() || std::is_enum_v<T>)
            return valueMinBytes<T>();
        else
            return 0;
    }
    template <typename T>
    static constexpr ProbeFunction elementProbe()
    {
        if constexpr (isValueType<T>() || std::is_enum_v<T>)
            return nullptr;
        else
            return &probeElement<T>;
    }

    template <typename T>
    void serializeElement(const char* name, T& value, u32 flags)
    {
        if constexpr (std::is_enum_v<T>)
            SerializeEnum(name, value);
        else if constexpr (isValueType<T>())
            Serialize(name, value);
        else
            value.Serialize(this, flags);
    }

    // readCount for the elements of a container. Elements of no fixed
    // size (minBytes 0) take a byte each, but with a probe (structures) a
    // count above the bytes left is accepted for elements that write
    // nothing, up to MaxEmptyElementCount.
    u32 readCheckedCount(const char* name, u32 minBytes, ProbeFunction probe, u32 flags, const char* what);
    // Fails the pass with the refusal of a count readCount logs.
    void refuseCount(u32 count, const char* owner, const char* what);
    // Writes the class id of a polymorphic member (or its class name when
    // the kind does not use ids). Reading gives the stored id.
    u32 serializeClassId(u32 classId, const char* className);
    // Writing: the class id of object, the absent id for null.
    void writeClassIdOf(const IRTTIObject* object);
    // Writing: counts object's size in memory (as its factory entry gives
    // it), then its fields.
    void writeObjectFields(IRTTIObject* object, ObjectFactory* factory, u32 flags);
    // The factory entry of a class id that can be used as the given base,
    // or null (logged, pass failed) for unknown or unrelated classes.
    const ObjectFactory::ClassInfo* findClass(ObjectFactory* factory, u32 classId,
                                              bool (*isCompatible)(const ObjectFactory::ClassInfo&));
    // Reading: a new object of the entry's class through the allocator;
    // null (pass failed) when its memory cannot be had.
    IRTTIObject* createObject(const ObjectFactory::ClassInfo& info);
    // Reading: findClass, then createObject.
    IRTTIObject* createObject(ObjectFactory* factory, u32 classId,
                              bool (*isCompatible)(const ObjectFactory::ClassInfo&));
    // Bytes a writer of this kind produces for the visit (a probe pass into
    // a scratch archive).
    u32 probeWrittenBytes(ProbeFunction visit, u32 flags);
    // Notes a failed allocation of the reading pass.
    void allocationFailed(const char* what);

    template <bool FromAllocator, typename A>
    void serializeArray(const char* name, A& values, u32 flags);

    bool m_reading = false;
    ObjectFactory* m_defaultFactory = nullptr;
    u32 m_kindFlags = 0;
    SerializerAlocator m_allocator;
    SerializerMemCount m_memCount;
    bool m_countNextObject = true;
    u32 m_depth = 0;

public:
    u32 m_dataVersion = 1;

protected:
    bool m_failed = false;
};

template <bool FromAllocator, typename A>
void CSerializerObject::serializeArray(const char* name, A& values, u32 flags)
{
    using T = typename A::value_type;
    if (m_reading)
    {
        const u32 count = readCheckedCount(name, elementMinBytes<T>(), elementProbe<T>(), flags, "array elements");
        bool sized;
        if constexpr (FromAllocator)
            sized = m_allocator.allocVector(values, count);
        else
        {
            values.clear();
            sized = values.resize(count);
        }
        if (!sized)
        {
            allocationFailed("array");
            values.clear();
            return;
        }
    }
    else
    {
        WriteArrayCount(name, values.size());
        if constexpr (FromAllocator)
            countMemory(static_cast<u32>(alignof(T)), values.size(), sizeof(T));
    }
    const u32 count = values.size();
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    {
        if (count > 0 && serializeNumbers(values.data(), count, static_cast<u32>(sizeof(T))))
            return;
    }
    for (u32 i = 0; i < count; ++i)
    {
        if (OpenGroup(name, i))
        {
            serializeElement("VAL", values[i], flags);
            CloseGroup();
        }
    }
}

template <typename T, MemoryId::ZOR_ALLOCATOR_IDS C, typename I, typename Tg, bool F>
void CSerializerObject::Serialize(const char* name, BaseSacVector<T*, C, I, Tg, F>& objects, ObjectFactory* factory,
                                  u32 flags)
{
    static_assert(std::is_base_of_v<IRTTIObject, T>, "polymorphic elements derive from IRTTIObject");
    if (!factory)
        factory = m_defaultFactory;
    if (!m_reading)
    {
        const u32 count = objects.size();
        WriteArrayCount(name, count);
        countMemory(8, count, sizeof(T*));
        for (u32 i = 0; i < count; ++i)
        {
            if (!OpenGroup(name, i))
                continue;
            // A null element is stored as absent, so that the elements after
            // it keep their place in the stream.
            writeClassIdOf(objects[i]);
            writeObjectFields(objects[i], factory, flags);
            CloseGroup();
        }
        return;
    }

    const u32 count = readCheckedCount(name, 4, nullptr, flags, "objects");
    // Surplus elements go first.
    for (u32 i = count; i < objects.size(); ++i)
    {
        delete objects[i];
        objects[i] = nullptr;
    }
    bool sized;
    if (m_allocator.hasBlock())
    {
        // The storage moves into the block: nothing held can be kept.
        for (u32 i = 0; i < objects.size() && i < count; ++i)
        {
            delete objects[i];
            objects[i] = nullptr;
        }
        sized = m_allocator.allocVector(objects, count);
    }
    else
    {
        sized = objects.resize(count);
    }
    if (!sized)
    {
        allocationFailed("object array");
        for (u32 i = 0; i < objects.size(); ++i)
            delete objects[i];
        objects.clear();
        return;
    }
    u32 kept = 0;
    for (u32 i = 0; i < count; ++i)
    {
        T* existing = objects[i];
        objects[i] = nullptr;
        T* object = nullptr;
        if (OpenGroup(name, i))
        {
            const u32 classId = serializeClassId(NoObjectClassId, nullptr);
            if (classId != NoObjectClassId && !hasFailed())
            {
                if (existing && existing->GetObjectClassCRC() == classId)
                {
                    object = existing;
                    existing = nullptr;
                }
                else
                {
                    object = static_cast<T*>(createObject(factory, classId, &ObjectFactory::isCompatible<T>));
                }
                if (object)
                    object->Serialize(this, flags);
            }
            CloseGroup();
        }
        delete existing;
        if (object)
            objects[kept++] = object;
    }
    objects.resize(kept);
}

template <typename K, typename M, typename I, typename Tg, typename L>
void CSerializerObject::Serialize(const char* name, map<K, M, I, Tg, L>& entries, u32 flags)
{
    using MapType = map<K, M, I, Tg, L>;
    using NodeType = typename MapType::NodeType;
    if (!m_reading)
    {
        const u32 count = entries.size();
        WriteArrayCount(name, count);
        countMemory(static_cast<u32>(alignof(NodeType)), count, MapType::nodeSize());
        u32 index = 0;
        for (auto it = entries.begin(); it != entries.end(); ++it, ++index)
        {
            if (!OpenGroup(name, index))
                continue;
            serializeElement("KEY", const_cast<K&>((*it).first), flags);
            serializeElement("VAL", (*it).second, flags);
            CloseGroup();
        }
        return;
    }

    entries.clear();
    const u32 keyBytes = elementMinBytes<K>();
    const u32 count = readCheckedCount(name, keyBytes ? keyBytes + elementMinBytes<M>() : 0,
                                       keyBytes ? nullptr : elementProbe<K>(), flags, "map entries");
    if (!m_allocator.allocMap(entries, count))
    {
        allocationFailed("map");
        return;
    }
    for (u32 i = 0; i < count && !hasFailed(); ++i)
    {
        if (!OpenGroup(name, i))
            continue;
        K key{};
        serializeElement("KEY", key, flags);
        M* value = hasFailed() ? nullptr : &entries.Reference(key);
        if (value && entries.getValue(key) == value)
            serializeElement("VAL", *value, flags);
        else if (!hasFailed())
            allocationFailed("map entry");
        CloseGroup();
    }
}

template <typename K, typename M, typename I, typename Tg, typename L>
void CSerializerObject::Serialize(const char* name, map<K, M*, I, Tg, L>& entries, ObjectFactory* factory, u32 flags)
{
    static_assert(std::is_base_of_v<IRTTIObject, M>, "polymorphic values derive from IRTTIObject");
    using MapType = map<K, M*, I, Tg, L>;
    using NodeType = typename MapType::NodeType;
    if (!factory)
        factory = m_defaultFactory;
    if (!m_reading)
    {
        const u32 count = entries.size();
        WriteArrayCount(name, count);
        countMemory(static_cast<u32>(alignof(NodeType)), count, MapType::nodeSize());
        u32 index = 0;
        for (auto it = entries.begin(); it != entries.end(); ++it, ++index)
        {
            if (!OpenGroup(name, index))
                continue;
            writeClassIdOf((*it).second);
            serializeElement("KEY", const_cast<K&>((*it).first), flags);
            writeObjectFields((*it).second, factory, flags);
            CloseGroup();
        }
        return;
    }

    for (auto it = entries.begin(); it != entries.end(); ++it)
        delete (*it).second;
    entries.clear();
    const u32 count = readCheckedCount(name, 4, nullptr, flags, "map entries");
    if (!m_allocator.allocMap(entries, count))
    {
        allocationFailed("object map");
        return;
    }
    for (u32 i = 0; i < count && !hasFailed(); ++i)
    {
        if (!OpenGroup(name, i))
            continue;
        const u32 classId = serializeClassId(NoObjectClassId, nullptr);
        K key{};
        serializeElement("KEY", key, flags);
        M* object = nullptr;
        if (classId != NoObjectClassId && !hasFailed())
            object = static_cast<M*>(createObject(factory, classId, &ObjectFactory::isCompatible<M>));
        if (object)
        {
            object->Serialize(this, flags);
            M*& slot = entries.Reference(key);
            if (entries.getValue(key) == &slot)
            {
                if (!m_allocator.hasBlock())
                    delete slot;
                slot = object;
            }
            else
            {
                allocationFailed("map entry");
                if (!m_allocator.hasBlock())
                    delete object;
            }
        }
        CloseGroup();
    }
}

template <typename T>
void CSerializerObject::SerializeObject(const char* name, T*& object, ObjectFactory* factory, u32 flags)
{
    static_assert(std::is_base_of_v<IRTTIObject, T>, "polymorphic members derive from IRTTIObject");
    if (!factory)
        factory = m_defaultFactory;
    if (!OpenGroup(name))
        return;
    if (!m_reading)
    {
        writeClassIdOf(object);
        writeObjectFields(object, factory, flags);
        CloseGroup();
        return;
    }

    const u32 classId = serializeClassId(NoObjectClassId, nullptr);
    if (classId == NoObjectClassId || hasFailed())
    {
        delete object;
        object = nullptr;
    }
    else if (!object || object->GetObjectClassCRC() != classId)
    {
        // An id the factory does not know leaves the member as it was; the
        // pass has failed and the fields that follow are not read into it.
        const ObjectFactory::ClassInfo* info = findClass(factory, classId, &ObjectFactory::isCompatible<T>);
        if (!info)
        {
            CloseGroup();
            return;
        }
        delete object;
        object = static_cast<T*>(createObject(*info));
    }
    if (object)
        object->Serialize(this, flags);
    CloseGroup();
}

template <typename T>
void CSerializerObject::SerializeObject(const char* name, T*& object, u32 flags)
{
    bool present = object != nullptr;
    if (m_kindFlags & ESerializerKind_ClassId)
        Serialize("read", present);
    if (!m_reading)
    {
        if (!object)
            return;
        if (OpenGroup(name))
        {
            countMemory(static_cast<u32>(alignof(T)), 1, sizeof(T));
            object->Serialize(this, flags);
            CloseGroup();
        }
        return;
    }
    if (!present || hasFailed())
    {
        delete object;
        object = nullptr;
        return;
    }
    if (!object)
    {
        object = m_allocator.template allocObj<T>();
        if (!object)
        {
            allocationFailed("object");
            return;
        }
    }
    if (OpenGroup(name))
    {
        object->Serialize(this, flags);
        CloseGroup();
    }
}
} // namespace ZOR
