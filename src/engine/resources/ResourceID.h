#pragma once

#include "core/types.h"

namespace ZOR
{
class Resource;

// Handle of one resource of the resource manager: the resource object itself.
// Handles compare and order by that pointer. A valid handle keeps the object
// alive only while its holder's client reference is counted.
struct ResourceID
{
    Resource* m_resource = nullptr;

    constexpr ResourceID() = default;
    constexpr explicit ResourceID(Resource* resource) : m_resource(resource) {}

    static const ResourceID Invalid;

    bool isValid() const { return m_resource != nullptr; }
    Resource* getResource() const { return m_resource; }

    bool operator==(const ResourceID& other) const { return m_resource == other.m_resource; }
    bool operator!=(const ResourceID& other) const { return m_resource != other.m_resource; }
    bool operator<(const ResourceID& other) const { return m_resource < other.m_resource; }
};

inline constexpr ResourceID ResourceID::Invalid{};
} // namespace ZOR
