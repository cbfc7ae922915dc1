#pragma once

#include "core/types.h"

// The id of one localised text: a 32-bit value, 0xFFFFFFFF for "no text".

namespace ZOR
{
class CSerializerObject;

struct LocalisationId
{
    static constexpr u32 InvalidId = 0xFFFFFFFFu;
    static const LocalisationId Invalid;

    constexpr LocalisationId() = default;
    explicit constexpr LocalisationId(u32 id) : m_id(id) {}

    constexpr bool isValid() const { return m_id != InvalidId; }
    constexpr bool operator==(const LocalisationId& other) const { return m_id == other.m_id; }

    // Stored as a u32 (the serializer's form of a localisation id).
    void Serialize(CSerializerObject* serializer, const char* name);

    u32 m_id = InvalidId;
};
} // namespace ZOR
