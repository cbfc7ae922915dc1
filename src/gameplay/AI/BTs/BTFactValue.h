#pragma once

#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "gameplay/AI/BTs/Blackboard.h"
#include "gameplay/CompareNumbers.h"

// The typed text value: a node template's value text read as a value of the
// type its fact type code (BTFactType) names, and the comparison of a fact
// with such a value.

namespace ZOR
{
class Actor;
class CSerializerObject;
class String8;

// The fact a node template names with its value text and type code, as
// "fact", "value" and "type".
void serializeBTFactField(CSerializerObject* serializer, StringID& fact, String8& value, u32& type);

// A value text read by its type code. Only the member of that type is set.
struct BTTypedValue
{
    u32 m_type = 0;
    bool m_bool = false;
    i32 m_int = 0;
    u32 m_uint = 0;
    f32 m_float = 0.0f;
    StringID m_id;
    Vec2d m_vec2 = Vec2d(0.0f, 0.0f);
    Vec3d m_vec3 = Vec3d(0.0f, 0.0f, 0.0f);
};

// Reads the text by the codes 1 to 7: 1 non-empty text is true, 2 atoi,
// 3 atol cut to 32 bits, 4 atof, 5 the text's id (invalid when empty),
// 6 "%f %f" and 7 "%f %f %f" with the missing components 0. False for other
// codes (the object reference and the owned object are not read from text).
[[nodiscard]] bool readBTTypedValue(const String8& text, u32 type, BTTypedValue& out);

// Writes the text read by its code under the name: codes 1 to 7 as above,
// 8 the reference of the given actor (nothing without one); nothing for
// other codes. True when a fact was written.
[[nodiscard]] bool writeBTTypedFact(Blackboard& blackboard, const StringID& name, const String8& text, u32 type,
                                    const Actor* actor);
} // namespace ZOR

namespace ZOR
{
// Numeric comparisons of a fact with a reference value.
enum BTFactCompareOp : u32
{
    BTFactCompare_Greater = CompareNumbers_Greater,
    BTFactCompare_GreaterOrEqual = CompareNumbers_GreaterOrEqual,
    BTFactCompare_Equal = CompareNumbers_Equal,
    BTFactCompare_LessOrEqual = CompareNumbers_LessOrEqual,
    BTFactCompare_Less = CompareNumbers_Less,
};

// Codes a fact can be written as from text (1 to 8).
bool isWritableBTFactType(u32 type);
// Whether a fact of that code (1 to 7) may be compared by the operator:
// equality for every type, any operator for numbers (one outside 1 to 5
// never passes).
bool isComparableBTFactType(u32 type, u32 op);

// Whether the fact of that name holds a value of exactly the type code (1 to
// 7) that passes against the reference text: bools, ids and vectors compare
// for equality, ints (signed), unsigned ints and floats by the operator
// (fact op reference; an operator outside 1 to 5 answers false). False for a
// missing fact, a fact of another type or another code.
bool testBTFact(const Blackboard& blackboard, const StringID& name, u32 type, const String8& text, u32 op);
} // namespace ZOR
