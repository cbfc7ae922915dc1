#pragma once

#include "core/serializer/SerializerMacros.h"
#include "core/string/LocalisationId.h"
#include "core/string/String8.h"
#include "core/types.h"

// Text references of the UI: a localisation id (a line of the localised text
// tables, -1 for none) and a literal text used instead of it when asked to or
// when there is no id.

namespace ZOR
{
class BaseObject;

class SmartLocId
{
    ZOR_DECLARE_SERIALIZE_STRUCT(SmartLocId)

public:
    // A value with the defaults: no literal, no id.
    static const SmartLocId emptySmartLocId;

    SmartLocId() = default;

    // The localised text of the id in the localisation manager's text
    // language when the literal is not asked for and the id is valid (a
    // missing or empty text gives its marker text); else the literal.
    String8 getText(const BaseObject* owner = nullptr) const;

    String8 m_literalText;
    LocalisationId m_locId;
    bool m_useLiteral = false;
};
} // namespace ZOR
