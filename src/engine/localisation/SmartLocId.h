#pragma once

#include "core/serializer/SerializerMacros.h"
#include "core/string/String8.h"
#include "core/types.h"

// Text references of the UI: a localisation id (a line of the localised text
// tables, -1 for none) and a literal text used instead of it when asked to or
// when there is no id.

namespace ZOR
{
class BaseObject;
class CSerializerObject;

struct LocalisationId
{
    static constexpr u32 InvalidId = 0xFFFFFFFFu;

    constexpr LocalisationId() = default;
    explicit constexpr LocalisationId(u32 id) : m_id(id) {}

    constexpr bool isValid() const { return m_id != InvalidId; }
    constexpr bool operator==(const LocalisationId& other) const { return m_id == other.m_id; }

    // Stored as a u32.
    void Serialize(CSerializerObject* serializer, const char* name);

    u32 m_id = InvalidId;
};

class SmartLocId
{
    ZOR_DECLARE_SERIALIZE_STRUCT(SmartLocId)

public:
    SmartLocId() = default;

    // The localised text of the id in the current language when the literal
    // is not asked for and the id is valid; else the literal.
    String8 getText(const BaseObject* owner = nullptr) const;

    String8 m_literal;
    LocalisationId m_id;
    bool m_useLiteral = false;
};
} // namespace ZOR
