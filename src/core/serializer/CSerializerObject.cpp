#include "core/serializer/CSerializerObject.h"

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/object/ObjectPath.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/LocalisationId.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"

#include <cstdio>

namespace ZOR
{
bool serializerOpenObject(CSerializerObject* serializer, u32 size, u32 alignment)
{
    if (!serializer->isReading() && serializer->getCountNextObject())
        serializer->countMemory(alignment, 1, size);
    if (serializer->recordsSizes())
    {
        // Written as the size in memory; read and ignored.
        u32 recorded = size;
        serializer->Serialize("sizeof", recorded);
    }
    if (!serializer->enterObject())
        return false;
    if (serializer->OpenGroup(nullptr, 0))
        return true;
    serializer->leaveObject();
    return false;
}

void serializerCloseObject(CSerializerObject* serializer)
{
    serializer->CloseGroup();
    serializer->leaveObject();
}

void serializerOpenStruct(CSerializerObject* serializer)
{
    serializer->OpenGroupSubclass(nullptr, nullptr);
}

void serializerCloseStruct(CSerializerObject* serializer)
{
    serializer->CloseGroupSubclass(nullptr, nullptr);
}

void CSerializerObject::OpenGroupSuper(const char*) {}
void CSerializerObject::CloseGroupSuper(const char*) {}
void CSerializerObject::OpenGroupSubclass(const char*, const char*) {}
void CSerializerObject::CloseGroupSubclass(const char*, const char*) {}
void CSerializerObject::StartTemplate(const char*) {}
bool CSerializerObject::IamDescriptor()
{
    return false;
}
bool CSerializerObject::NeedComputeDescriptor(const char*, bool)
{
    return false;
}
bool CSerializerObject::OpenGroup(const char* name)
{
    return OpenGroup(name, 0);
}
bool CSerializerObject::OpenGroup(const char*, u32)
{
    return true;
}
void CSerializerObject::CloseGroup() {}

void CSerializerObject::Serialize(const char* name, ObjectPath& value)
{
    if (!OpenGroup(name))
        return;
    // The path's fields are stored in every pass that stores it.
    value.Serialize(this, ESerializeGroup_Data);
    CloseGroup();
}

void CSerializerObject::Serialize(const char* name, LocalisationId& value)
{
    Serialize(name, value.m_id);
}

void CSerializerObject::SerializeEnumVar(i32, const char*) {}
void CSerializerObject::SerializeEnumEnd() {}
void CSerializerObject::SerializeEnumFlagsBegin(const char* name, i32& value)
{
    SerializeEnumBegin(name, value);
}
void CSerializerObject::SerializeEnumFlagsEnd()
{
    SerializeEnumEnd();
}
void CSerializerObject::SerializeAttribute(const char*, const char*) {}
void CSerializerObject::SerializePropertyName(const char*) {}

bool CSerializerObject::meetsConditionFlags(u32 flags, u32 mask) const
{
    switch (mask)
    {
    case ESerializeGroup_Binary:
        return (m_kindFlags & ESerializerKind_Binary) != 0 && (flags & ESerializeGroup_Data) != 0;
    case ESerializeGroup_NonBinary:
        return (m_kindFlags & ESerializerKind_Binary) == 0 && (flags & ESerializeGroup_DataEditable) != 0;
    case ESerializeGroup_Editor:
        return (m_kindFlags & 0x30u) == 0 && (flags & ESerialize_Data_Load) != 0;
    default:
        return (flags & mask) != 0;
    }
}

void CSerializerObject::endMeetsConditionFlags() {}
void CSerializerObject::SerializeFactoryDesc(const char*, ObjectFactory*, bool, bool) {}
void CSerializerObject::SerializeContainerDesc(const char*, u32, const char*, const char*, bool) {}
void CSerializerObject::SerializeObjectDesc(const char*, const char*, bool, bool) {}

bool CSerializerObject::serializeNumbers(void*, u32, u32)
{
    return false;
}

u32 CSerializerObject::getBytesLeft() const
{
    return 0xFFFFFFFFu;
}

void CSerializerObject::setFailed(const char* reason)
{
    if (m_failed)
        return;
    m_failed = true;
    ZOR_LOG_ERROR("Serializer: %s", reason ? reason : "failed");
}

bool CSerializerObject::enterObject()
{
    if (m_reading && m_depth >= MaxObjectDepth)
    {
        char reason[96];
        std::snprintf(reason, sizeof(reason), "objects nest deeper than %u levels", MaxObjectDepth);
        setFailed(reason);
        return false;
    }
    ++m_depth;
    return true;
}

void CSerializerObject::reset()
{
    m_depth = 0;
    m_countNextObject = true;
    m_memCount.reset();
    m_allocator.reset();
}

u32 CSerializerObject::readCount(const char* name, u32 minBytes, const char* owner, const char* what)
{
    u32 count = 0;
    if (!ReadArrayCount(name, count) || hasFailed())
        return 0;
    if (static_cast<u64>(count) * minBytes <= getBytesLeft())
        return count;
    refuseCount(count, owner, what);
    return 0;
}

u32 CSerializerObject::readCheckedCount(const char* name, u32 minBytes, ProbeFunction probe, u32 flags,
                                        const char* what)
{
    const char* owner = name ? name : "array";
    const u32 count = readCount(name, minBytes, owner, what);
    if (minBytes > 0 || count <= getBytesLeft())
        return count;
    // More elements than bytes: only elements that write nothing fit.
    if (probe && count <= MaxEmptyElementCount && probeWrittenBytes(probe, flags) == 0)
        return count;
    refuseCount(count, owner, what);
    return 0;
}

void CSerializerObject::refuseCount(u32 count, const char* owner, const char* what)
{
    // setFailed takes its reason as text, never as a format.
    char reason[160];
    std::snprintf(reason, sizeof(reason), "%s: %u %s cannot fit in the %u bytes left", owner, count, what,
                  getBytesLeft());
    setFailed(reason);
}

u32 CSerializerObject::serializeClassId(u32 classId, const char* className)
{
    if (m_kindFlags & ESerializerKind_ClassId)
    {
        StringID id(classId);
        SerializeFactoryClassNameStringID(id);
        return id.getId();
    }
    String8 name;
    if (!m_reading && className)
        name = className;
    SerializeFactoryClassNameString(name);
    return m_reading ? StringID(name).getId() : classId;
}

const ObjectFactory::ClassInfo* CSerializerObject::findClass(ObjectFactory* factory, u32 classId,
                                                             bool (*isCompatible)(const ObjectFactory::ClassInfo&))
{
    const ObjectFactory::ClassInfo* info = factory ? factory->getClassInfo(classId) : nullptr;
    const char* problem = nullptr;
    if (!factory)
        problem = "no factory to create";
    else if (!info)
        problem = "unknown class id";
    else if (!isCompatible(*info))
        problem = "class of the wrong kind for";
    if (!problem)
        return info;
    // A cooked object carries no length of its own: the bytes of an object
    // that cannot be made end nowhere the reader could find, so nothing
    // after it (the rest of a list included) can be read. The element is not
    // dropped: the pass fails.
    char reason[224];
    std::snprintf(reason, sizeof(reason),
                  "%s 0x%08X (factory \"%s\"): objects carry no length, nothing after it can be read", problem, classId,
                  factory ? factory->getName().cStr() : "");
    setFailed(reason);
    return nullptr;
}

void CSerializerObject::writeClassIdOf(const IRTTIObject* object)
{
    if (object)
        serializeClassId(object->GetObjectClassCRC(), object->GetObjectClassName());
    else
        serializeClassId(NoObjectClassId, nullptr);
}

void CSerializerObject::writeObjectFields(IRTTIObject* object, ObjectFactory* factory, u32 flags)
{
    if (!object)
        return;
    // The reading pass of a load in place takes the object's piece of the
    // block from the same factory entry.
    if (const ObjectFactory::ClassInfo* info = factory ? factory->getClassInfo(object->GetObjectClassCRC()) : nullptr)
        countMemory(info->m_alignment, 1, info->m_size);
    object->Serialize(this, flags);
}

IRTTIObject* CSerializerObject::createObject(const ObjectFactory::ClassInfo& info)
{
    IRTTIObject* object = m_allocator.allocObjFromFactory<IRTTIObject>(info);
    if (!object)
        allocationFailed("object");
    return object;
}

IRTTIObject* CSerializerObject::createObject(ObjectFactory* factory, u32 classId,
                                             bool (*isCompatible)(const ObjectFactory::ClassInfo&))
{
    const ObjectFactory::ClassInfo* info = findClass(factory, classId, isCompatible);
    return info ? createObject(*info) : nullptr;
}

namespace
{
// A binary writer of a given kind, for measuring what a visit writes.
class ProbeSerializer : public CSerializerObjectBinary
{
public:
    explicit ProbeSerializer(u32 kindFlags) : CSerializerObjectBinary(kindFlags) {}
};
} // namespace

u32 CSerializerObject::probeWrittenBytes(ProbeFunction visit, u32 flags)
{
    ArchiveMemory scratch;
    ProbeSerializer probe(m_kindFlags);
    probe.Init(&scratch, false);
    const i32 start = scratch.getLength();
    visit(&probe, flags);
    return static_cast<u32>(scratch.getLength() - start);
}

void CSerializerObject::allocationFailed(const char* what)
{
    char reason[128];
    if (m_allocator.hasFailed())
        std::snprintf(reason, sizeof(reason), "%s passes the load-in-place block (%u bytes)", what,
                      m_allocator.getSize());
    else
        std::snprintf(reason, sizeof(reason), "memory for %s could not be allocated", what);
    setFailed(reason);
}
} // namespace ZOR
