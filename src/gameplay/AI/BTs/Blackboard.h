#pragma once

#include "core/container/map.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"

#include <new>

// The memory of one behaviour tree: typed values (facts) under StringID
// names. Nodes write facts to report what they saw and read them to choose
// a branch or a target. Facts are heap objects owned by the blackboard, one
// per name; a blackboard starts empty and is never saved.
//
// Every fact stores a type tag: the code of its value type (1 bool, 2 int,
// 3 unsigned int, 4 float, 5 StringID, 6 Vec2d, 8 ObjectRef), except that a
// Vec3d fact stores 6 like a Vec2d one; 7 is never stored. A read succeeds
// only when the stored tag is the tag of the requested type, so a Vec2d read
// of a Vec3d fact gives its x and y, and a Vec3d read of a Vec2d fact gives
// z = 0. A write keeps the fact object of its name when the value type is the
// same, and re-creates the fact when the name holds a fact of another value
// type.

namespace ZOR
{
enum BTFactType : u32
{
    BTFactType_None = 0,
    BTFactType_Bool = 1,
    BTFactType_Int = 2,
    BTFactType_UInt = 3,
    BTFactType_Float = 4,
    BTFactType_StringID = 5,
    BTFactType_Vec2d = 6,
    BTFactType_Vec3d = 7,
    BTFactType_ObjectRef = 8,
    BTFactType_Object = 9, // an owned heap object; nothing creates such facts
};

// Value code and stored tag of the fact value types.
template <typename T>
struct BTFactTraits;
template <>
struct BTFactTraits<bool>
{
    static constexpr u32 code = BTFactType_Bool;
    static constexpr u32 tag = BTFactType_Bool;
};
template <>
struct BTFactTraits<i32>
{
    static constexpr u32 code = BTFactType_Int;
    static constexpr u32 tag = BTFactType_Int;
};
template <>
struct BTFactTraits<u32>
{
    static constexpr u32 code = BTFactType_UInt;
    static constexpr u32 tag = BTFactType_UInt;
};
template <>
struct BTFactTraits<f32>
{
    static constexpr u32 code = BTFactType_Float;
    static constexpr u32 tag = BTFactType_Float;
};
template <>
struct BTFactTraits<StringID>
{
    static constexpr u32 code = BTFactType_StringID;
    static constexpr u32 tag = BTFactType_StringID;
};
template <>
struct BTFactTraits<Vec2d>
{
    static constexpr u32 code = BTFactType_Vec2d;
    static constexpr u32 tag = BTFactType_Vec2d;
};
template <>
struct BTFactTraits<Vec3d>
{
    static constexpr u32 code = BTFactType_Vec3d;
    static constexpr u32 tag = BTFactType_Vec2d; // shares the tag of Vec2d
};
template <>
struct BTFactTraits<ObjectRef>
{
    static constexpr u32 code = BTFactType_ObjectRef;
    static constexpr u32 tag = BTFactType_ObjectRef;
};

class BaseFact
{
public:
    explicit BaseFact(u32 type) : m_type(type) {}
    virtual ~BaseFact() = default;
    BaseFact(const BaseFact&) = delete;
    BaseFact& operator=(const BaseFact&) = delete;

    // A new fact of the same class, tag and value, owned by the caller.
    virtual BaseFact* Clone() const = 0;
    // The address of the held value.
    virtual void* GetDataPtr() = 0;
    // The code of the held value type (BTFactType; 7 for Vec3d).
    virtual u32 getValueType() const = 0;

    u32 getType() const { return m_type; }

protected:
    u32 m_type;
};

template <typename T>
class Fact : public BaseFact
{
public:
    Fact() : BaseFact(BTFactTraits<T>::tag), m_value() {}
    explicit Fact(const T& value) : BaseFact(BTFactTraits<T>::tag), m_value(value) {}

    BaseFact* Clone() const override
    {
        Fact* copy = new (MemoryId::mId_Blackboard) Fact(m_value);
        if (copy)
            copy->m_type = m_type;
        return copy;
    }
    void* GetDataPtr() override { return &m_value; }
    u32 getValueType() const override { return BTFactTraits<T>::code; }

    const T& getValue() const { return m_value; }
    void setValue(const T& value) { m_value = value; }

private:
    T m_value;
};

class Blackboard
{
public:
    using FactMap = map<StringID, BaseFact*>;

    Blackboard() = default;
    ~Blackboard();
    Blackboard(const Blackboard&) = delete;
    Blackboard& operator=(const Blackboard&) = delete;

    // Writes value under name and returns the fact that holds it (null only
    // when memory runs out, logged).
    template <typename T>
    BaseFact* setInternalFact(const StringID& name, const T& value)
    {
        Fact<T>* fact = nullptr;
        FactMap::iterator it = m_facts.find(name);
        if (it != m_facts.end() && it->second != nullptr && it->second->getValueType() == BTFactTraits<T>::code)
            fact = static_cast<Fact<T>*>(it->second);
        else
            createNewFact<T>(name, &fact);
        if (fact)
            fact->setValue(value);
        return fact;
    }

    // Creates the fact of type T under name (replacing a fact held there)
    // and hands it back; null when memory runs out (logged).
    template <typename T>
    void createNewFact(const StringID& name, Fact<T>** out)
    {
        Fact<T>* fact = new (MemoryId::mId_Blackboard) Fact<T>();
        if (out)
            *out = fact;
        if (!fact)
        {
            reportNoMemory(name);
            return;
        }
        if (!storeFact(name, fact))
        {
            delete fact;
            if (out)
                *out = nullptr;
        }
    }

    // Reads the fact of type T under name into out; false (out untouched)
    // when the name is absent or holds a fact with another tag.
    template <typename T>
    bool getFact(const StringID& name, T& out) const
    {
        const BaseFact* fact = findFact(name);
        if (fact == nullptr || fact->getType() != BTFactTraits<T>::tag)
            return false;
        if constexpr (BTFactTraits<T>::tag == BTFactType_Vec2d)
            return readVector(*fact, out);
        else
            out = static_cast<const Fact<T>*>(fact)->getValue();
        return true;
    }

    bool hasFact(const StringID& name) const { return findFact(name) != nullptr; }
    // Erases and destroys the fact under name, if any.
    void removeFact(const StringID& name);
    // Stores fact (owned from now on) under name, destroying the fact it
    // replaces; false (fact not taken) when memory runs out.
    bool storeFact(const StringID& name, BaseFact* fact);
    // The fact under name, or null.
    BaseFact* findFact(const StringID& name) const;
    // Destroys every fact, in name order.
    void clear();

    u32 getFactCount() const { return m_facts.size(); }
    FactMap& getFacts() { return m_facts; }
    const FactMap& getFacts() const { return m_facts; }

private:
    static bool readVector(const BaseFact& fact, Vec2d& out);
    static bool readVector(const BaseFact& fact, Vec3d& out);
    static void reportNoMemory(const StringID& name);

    FactMap m_facts;
};
} // namespace ZOR
