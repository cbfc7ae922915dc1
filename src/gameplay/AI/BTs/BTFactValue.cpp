#include "gameplay/AI/BTs/BTFactValue.h"

#include "core/object/ObjectRef.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "gameplay/AI/BTs/Blackboard.h"
#include "gameplay/CompareNumbers.h"

#include <cstdio>
#include <cstdlib>

namespace ZOR
{
void serializeBTFactField(CSerializerObject* serializer, StringID& fact, String8& value, u32& type)
{
    serializer->Serialize("fact", fact);
    serializer->Serialize("value", value);
    serializer->SerializeEnum("type", type);
}

bool readBTTypedValue(const String8& text, u32 type, BTTypedValue& out)
{
    out = BTTypedValue();
    out.m_type = type;
    const char* chars = text.cStr();
    switch (type)
    {
    case BTFactType_Bool:
        out.m_bool = !text.isEmpty();
        return true;
    case BTFactType_Int:
        out.m_int = std::atoi(chars);
        return true;
    case BTFactType_UInt:
        out.m_uint = static_cast<u32>(std::atol(chars));
        return true;
    case BTFactType_Float:
        out.m_float = static_cast<f32>(std::atof(chars));
        return true;
    case BTFactType_StringID:
        out.m_id = StringID(text);
        return true;
    case BTFactType_Vec2d:
        if (!text.isEmpty())
            std::sscanf(chars, "%f %f", &out.m_vec2.x, &out.m_vec2.y);
        return true;
    case BTFactType_Vec3d:
        if (!text.isEmpty())
            std::sscanf(chars, "%f %f %f", &out.m_vec3.x, &out.m_vec3.y, &out.m_vec3.z);
        return true;
    default:
        return false;
    }
}

bool writeBTTypedFact(Blackboard& blackboard, const StringID& name, const String8& text, u32 type, const Actor* actor)
{
    if (type == BTFactType_ObjectRef)
    {
        if (actor == nullptr)
            return false;
        blackboard.setInternalFact<ObjectRef>(name, actor->getRef());
        return true;
    }
    BTTypedValue value;
    if (!readBTTypedValue(text, type, value))
        return false;
    switch (type)
    {
    case BTFactType_Bool:
        blackboard.setInternalFact<bool>(name, value.m_bool);
        break;
    case BTFactType_Int:
        blackboard.setInternalFact<i32>(name, value.m_int);
        break;
    case BTFactType_UInt:
        blackboard.setInternalFact<u32>(name, value.m_uint);
        break;
    case BTFactType_Float:
        blackboard.setInternalFact<f32>(name, value.m_float);
        break;
    case BTFactType_StringID:
        blackboard.setInternalFact<StringID>(name, value.m_id);
        break;
    case BTFactType_Vec2d:
        blackboard.setInternalFact<Vec2d>(name, value.m_vec2);
        break;
    default:
        blackboard.setInternalFact<Vec3d>(name, value.m_vec3);
        break;
    }
    return true;
}

namespace
{
// The fact's value when the fact holds exactly a T. This tests the value
// type, not the stored tag: a Vec3d fact carries the tag of a Vec2d one, so
// a test by tag would let a 2D comparison pass on a 3D fact and would never
// let a 3D comparison pass at all.
template <typename T>
bool readExact(const Blackboard& blackboard, const StringID& name, T& out)
{
    const BaseFact* fact = blackboard.findFact(name);
    if (fact == nullptr || fact->getValueType() != BTFactTraits<T>::code)
        return false;
    out = static_cast<const Fact<T>*>(fact)->getValue();
    return true;
}
} // namespace

bool isWritableBTFactType(u32 type)
{
    return type >= BTFactType_Bool && type <= BTFactType_ObjectRef;
}

bool isComparableBTFactType(u32 type, u32 op)
{
    if (type < BTFactType_Bool || type > BTFactType_Vec3d)
        return false;
    const bool numeric = type == BTFactType_Int || type == BTFactType_UInt || type == BTFactType_Float;
    return op == BTFactCompare_Equal || numeric;
}

bool testBTFact(const Blackboard& blackboard, const StringID& name, u32 type, const String8& text, u32 op)
{
    BTTypedValue reference;
    if (!readBTTypedValue(text, type, reference))
        return false;
    switch (type)
    {
    case BTFactType_Bool:
    {
        bool value = false;
        return readExact(blackboard, name, value) && value == reference.m_bool;
    }
    case BTFactType_Int:
    {
        i32 value = 0;
        return readExact(blackboard, name, value) && compareNumbers(value, reference.m_int, op);
    }
    case BTFactType_UInt:
    {
        u32 value = 0;
        return readExact(blackboard, name, value) && compareNumbers(value, reference.m_uint, op);
    }
    case BTFactType_Float:
    {
        f32 value = 0.0f;
        return readExact(blackboard, name, value) && compareNumbers(value, reference.m_float, op);
    }
    case BTFactType_StringID:
    {
        StringID value;
        return readExact(blackboard, name, value) && value == reference.m_id;
    }
    case BTFactType_Vec2d:
    {
        Vec2d value;
        return readExact(blackboard, name, value) && value.x == reference.m_vec2.x && value.y == reference.m_vec2.y;
    }
    default:
    {
        Vec3d value;
        return readExact(blackboard, name, value) && value.x == reference.m_vec3.x && value.y == reference.m_vec3.y &&
               value.z == reference.m_vec3.z;
    }
    }
}
} // namespace ZOR
