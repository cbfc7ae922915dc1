#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/memory/Memory.h"
#include "core/object/IRTTIObject.h"
#include "core/string/String8.h"
#include "core/types.h"

#include <type_traits>

// Maps class ids to the creation functions of the classes that data may
// create. Factories are filled on the main thread during start-up and only
// read afterwards (loading threads create objects through them without
// locking).

namespace ZOR
{
class ObjectFactory
{
public:
    using CreateFunction = IRTTIObject* (*)();
    using PlacementCreateFunction = IRTTIObject* (*)(char* memory);
    using IsClassCRCFunction = bool (*)(u32 classId);

    struct ClassInfo
    {
        CreateFunction m_createFunction = nullptr;                   // CreateNewObjectStatic of the class
        PlacementCreateFunction m_placementCreateFunction = nullptr; // CreatePlacementNewObjectStatic
        IsClassCRCFunction m_isClassCRC = nullptr;                   // IsClassCRCStatic
        u32 m_classCRC = 0;
        u32 m_alignment = 8;
        u32 m_size = 0;                          // size of the object in memory
        const char* m_templateArgName = nullptr; // object names are not kept: null
        const char* m_className = nullptr;       // GetClassNameStatic of the class
    };

    using ClassList = vector<ClassInfo, MemoryId::mId_Vector>;
    using ClassMap = map<u32, u32>;
    using FactoryList = vector<ObjectFactory*, MemoryId::mId_Vector>;

    // Every constructed factory except the global one, in construction order
    // (a factory whose name is already listed is not added).
    static FactoryList s_factoryList;
    // The factory named "globalFactory": never listed, holds no classes.
    static ObjectFactory s_globalFactory;

    explicit ObjectFactory(const String8& name);
    explicit ObjectFactory(const char* name);
    ~ObjectFactory();

    ObjectFactory(const ObjectFactory&) = delete;
    ObjectFactory& operator=(const ObjectFactory&) = delete;

    // Registers the class T under a class id. Registering an id again
    // appends a second entry and points the id at it (the later record wins;
    // the repeat is logged).
    template <typename T>
    void RegisterObject(u32 classId)
    {
        registerClass(makeClassInfo<T>(classId, nullptr));
    }

    // The same, noting the object name of the class R as the template
    // argument name (null here: object names are not kept).
    template <typename T, typename R>
    void RegisterObjectTemplate(u32 classId)
    {
        registerClass(makeClassInfo<T>(classId, objNameOf<R>()));
    }

    // A new object of the id's class; null when the id is not registered, on a failed allocation, and when
    // the class is not a T (kept although callers ask the factory of the kind they expect: a damaged file
    // naming a class of another kind would otherwise have it handed on as a T).
    template <typename T>
    T* CreateObject(u32 classId) const
    {
        const ClassInfo* info = getClassInfo(classId);
        if (!info || !info->m_createFunction || !isCompatible<T>(*info))
            return nullptr;
        return static_cast<T*>(info->m_createFunction());
    }

    // Appends a record made by another factory's registration (the registry
    // fills its factories in list order from records staged elsewhere); the
    // same rules as RegisterObject.
    void RegisterClassInfo(const ClassInfo& info) { registerClass(info); }

    // The entry of a class id (the latest registration), or null.
    const ClassInfo* getClassInfo(u32 classId) const;
    // True when objects of the entry may be used as a T (T's class id is in
    // the class's chain); always true for T = IRTTIObject.
    template <typename T>
    static bool isCompatible(const ClassInfo& info)
    {
        if constexpr (requires { T::GetClassCRCStatic(); })
            return info.m_isClassCRC && info.m_isClassCRC(T::GetClassCRCStatic());
        else
            return true;
    }

    const String8& getName() const { return m_name; }
    const ClassList& getClassList() const { return m_classList; }
    u32 getClassCount() const { return m_classList.size(); }

    static void addToFactoryList(ObjectFactory* factory);
    static void removeFromFactoryList(ObjectFactory* factory);

private:
    template <typename R>
    static const char* objNameOf()
    {
        if constexpr (requires { R::getObjName(); })
            return R::getObjName();
        else
            return nullptr;
    }

    template <typename T>
    static ClassInfo makeClassInfo(u32 classId, const char* templateArgName)
    {
        static_assert(std::is_base_of_v<IRTTIObject, T>, "factory classes derive from IRTTIObject");
        ClassInfo info;
        info.m_createFunction = []() -> IRTTIObject* { return T::CreateNewObjectStatic(); };
        info.m_placementCreateFunction = [](char* memory) -> IRTTIObject*
        { return T::CreatePlacementNewObjectStatic(memory); };
        info.m_isClassCRC = [](u32 id) -> bool { return T::IsClassCRCStatic(id); };
        info.m_classCRC = classId;
        info.m_alignment = alignof(T) > 8 ? static_cast<u32>(alignof(T)) : 8u;
        info.m_size = static_cast<u32>(sizeof(T));
        info.m_templateArgName = templateArgName;
        info.m_className = T::GetClassNameStatic();
        return info;
    }

    void registerClass(const ClassInfo& info);

    String8 m_name;
    ClassList m_classList;
    ClassMap m_classMap;
};
} // namespace ZOR
