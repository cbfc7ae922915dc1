#pragma once

#include "core/memory/Memory.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"

#include <new>
#include <strings.h>
#include <type_traits>

// Class identity. Cooked data names classes by a 32-bit class id, the
// StringID hash of the class name, and code tests objects for a class by the
// same id. Every serializable class carries the same family of identity
// functions (declared by ZOR_DECLARE_OBJECT_CHILD_RTTI), and every class that
// data may create is registered in an ObjectFactory under its class id.

namespace ZOR
{
class CSerializerObject;

// The class id of a class name, computed at compile time.
constexpr u32 classIdOf(const char* className)
{
    return StringID::StrToCRC(className);
}

// Root interface of every object with class identity. It belongs to no class
// chain itself: its class tests are false for every id and name.
class IRTTIObject
{
public:
    // Memory category of objects made by CreateNewObjectStatic; a class
    // redeclares it to allocate in its own category.
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    IRTTIObject() = default;
    IRTTIObject(const IRTTIObject&) = default;
    IRTTIObject& operator=(const IRTTIObject&) = default;
    virtual ~IRTTIObject() = default;

    virtual bool IsClassCRC(u32 classId) const { return IsClassCRCStatic(classId); }
    virtual u32 GetObjectClassCRC() const { return StringID::InvalidId; }
    // Serializes nothing.
    virtual void Serialize(CSerializerObject*, u32) {}
    virtual const char* GetObjectClassName() const { return "IRTTIObject"; }
    virtual bool IsClass(const char* className) const { return IsClassStatic(className); }
    virtual bool IsClassCmp(const char* className) const { return IsClassCmpStatic(className); }
    virtual IRTTIObject* CreateNewObject() const { return nullptr; }
    virtual void SerializeImpl(CSerializerObject*, u32) {}

    // The ends of every class chain.
    static constexpr bool IsClassCRCStatic(u32) { return false; }
    static bool IsClassStatic(const char*) { return false; }
    static bool IsClassCmpStatic(const char*) { return false; }

    // The object as T when it is of the class T (callers pass T's class id).
    template <typename T>
    T* DynamicCast(u32 classId)
    {
        return IsClassCRC(classId) ? static_cast<T*>(this) : nullptr;
    }
    template <typename T>
    const T* DynamicCast(u32 classId) const
    {
        return IsClassCRC(classId) ? static_cast<const T*>(this) : nullptr;
    }
    // The same, accepting a null object.
    template <typename T, typename O>
    static T* SafeDynamicCast(O* object, u32 classId)
    {
        return object ? object->template DynamicCast<T>(classId) : nullptr;
    }
};

namespace RTTIDetail
{
// Heap creation of a class in its category; null for classes that cannot be
// default-constructed (abstract bases) or when allocation fails.
template <typename T>
T* createNew()
{
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
        return nullptr;
    else if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        return new (T::s_objectMemoryCategory, alignof(T)) T();
    else
        return new (T::s_objectMemoryCategory) T();
}

// Construction in given memory (load in place).
template <typename T>
T* createPlacementNew(char* memory)
{
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
        return nullptr;
    else
        return memory ? ::new (static_cast<void*>(memory)) T() : nullptr;
}
} // namespace RTTIDetail
} // namespace ZOR

// In the body of every class with class identity (after the opening brace):
// ClassName is the class, ParentName its base in the identity chain
// (ZOR::IRTTIObject for roots). The class id is the name hash of the class
// name. Declares the whole identity family and the standard Serialize; the
// class declares its own fields with ZOR_DECLARE_SERIALIZE().
#define ZOR_DECLARE_OBJECT_CHILD_RTTI(ClassName, ParentName)                                                           \
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ClassName, ParentName, ::ZOR::classIdOf(#ClassName))

// Inner parts of the declarations below: the class id and name with the
// class tests by name and their virtual forms; heap creation with the
// standard Serialize.
#define ZOR_DETAIL_CLASS_NAME_FAMILY(ClassName, ParentName, ClassId)                                                   \
    using super = ParentName;                                                                                          \
    static constexpr ::ZOR::u32 s_classCRC = (ClassId);                                                                \
    static constexpr const char s_className[] = #ClassName;                                                            \
    static constexpr ::ZOR::u32 GetClassCRCStatic()                                                                    \
    {                                                                                                                  \
        return s_classCRC;                                                                                             \
    }                                                                                                                  \
    static const char* GetClassNameStatic()                                                                            \
    {                                                                                                                  \
        return s_className;                                                                                            \
    }                                                                                                                  \
    static bool IsClassStatic(const char* className)                                                                   \
    {                                                                                                                  \
        return className == s_className || ParentName::IsClassStatic(className);                                       \
    }                                                                                                                  \
    static bool IsClassCmpStatic(const char* className)                                                                \
    {                                                                                                                  \
        return (className && ::strcasecmp(className, s_className) == 0) || ParentName::IsClassCmpStatic(className);    \
    }                                                                                                                  \
    ::ZOR::u32 GetObjectClassCRC() const override                                                                      \
    {                                                                                                                  \
        return s_classCRC;                                                                                             \
    }                                                                                                                  \
    const char* GetObjectClassName() const override                                                                    \
    {                                                                                                                  \
        return s_className;                                                                                            \
    }                                                                                                                  \
    bool IsClass(const char* className) const override                                                                 \
    {                                                                                                                  \
        return IsClassStatic(className);                                                                               \
    }                                                                                                                  \
    bool IsClassCmp(const char* className) const override                                                              \
    {                                                                                                                  \
        return IsClassCmpStatic(className);                                                                            \
    }

#define ZOR_DETAIL_CREATION_AND_SERIALIZE(ClassName)                                                                   \
    static ClassName* CreateNewObjectStatic()                                                                          \
    {                                                                                                                  \
        return ::ZOR::RTTIDetail::createNew<ClassName>();                                                              \
    }                                                                                                                  \
    void Serialize(::ZOR::CSerializerObject* serializer, ::ZOR::u32 flags) override                                    \
    {                                                                                                                  \
        ::ZOR::serializeObjectSteps<ClassName>(static_cast<::ZOR::IRTTIObject*>(this), serializer, flags);             \
    }                                                                                                                  \
    ::ZOR::IRTTIObject* CreateNewObject() const override                                                               \
    {                                                                                                                  \
        return CreateNewObjectStatic();                                                                                \
    }

// The identity family alone: class id and name, the static class tests
// walking the identity chain, and their virtual forms. Classes that are not
// made by factories or serialized (resources) use it directly.
#define ZOR_DECLARE_CLASS_IDENTITY(ClassName, ParentName, ClassId)                                                     \
public:                                                                                                                \
    ZOR_DETAIL_CLASS_NAME_FAMILY(ClassName, ParentName, ClassId)                                                       \
    static constexpr bool IsClassCRCStatic(::ZOR::u32 classId)                                                         \
    {                                                                                                                  \
        return classId == s_classCRC || ParentName::IsClassCRCStatic(classId);                                         \
    }                                                                                                                  \
    bool IsClassCRC(::ZOR::u32 classId) const override                                                                 \
    {                                                                                                                  \
        return IsClassCRCStatic(classId);                                                                              \
    }                                                                                                                  \
                                                                                                                       \
public:

// The same with the class id given (it must equal the hash of the name).
#define ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ClassName, ParentName, ClassId)                                               \
    ZOR_DECLARE_CLASS_IDENTITY(ClassName, ParentName, ClassId)                                                         \
    static ClassName* CreatePlacementNewObjectStatic(char* memory)                                                     \
    {                                                                                                                  \
        return ::ZOR::RTTIDetail::createPlacementNew<ClassName>(memory);                                               \
    }                                                                                                                  \
    ZOR_DETAIL_CREATION_AND_SERIALIZE(ClassName)                                                                       \
                                                                                                                       \
public:

// A class that only code creates and no factory registers: the identity
// family with heap creation, but without placement creation and without the
// static class test (both deleted, so that registering the class in a factory
// or deriving a class from it fails to compile). Its virtual class test walks
// the chain of ParentName.
#define ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(ClassName, ParentName)                                                 \
public:                                                                                                                \
    ZOR_DETAIL_CLASS_NAME_FAMILY(ClassName, ParentName, ::ZOR::classIdOf(#ClassName))                                  \
    static bool IsClassCRCStatic(::ZOR::u32) = delete;                                                                 \
    static ClassName* CreatePlacementNewObjectStatic(char*) = delete;                                                  \
    bool IsClassCRC(::ZOR::u32 classId) const override                                                                 \
    {                                                                                                                  \
        return classId == s_classCRC || ParentName::IsClassCRCStatic(classId);                                         \
    }                                                                                                                  \
    ZOR_DETAIL_CREATION_AND_SERIALIZE(ClassName)                                                                       \
                                                                                                                       \
public:

// Declares the class's own SerializeImpl (its fields, in declaration order,
// after the base's SerializeImpl). Classes without fields of their own leave
// it out and inherit their base's.
#define ZOR_DECLARE_SERIALIZE()                                                                                        \
public:                                                                                                                \
    void SerializeImpl(::ZOR::CSerializerObject* serializer, ::ZOR::u32 flags) override;                               \
                                                                                                                       \
public:
