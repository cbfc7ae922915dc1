#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/localisation/SmartLocId.h"

// The texts of the system message boxes: one record per error context (title,
// message, up to three button labels and the default button), listed by one
// cooked template that the system-message manager loads through the alias
// "localisationTRC".

namespace ZOR
{
// Buttons of a message box (-1: none).
enum ButtonType : i32
{
    ButtonType_None = -1,
    ButtonType_A = 0,
    ButtonType_B = 1,
    ButtonType_C = 2,
};

class TRCLocalisation_Detail
{
    ZOR_DECLARE_SERIALIZE_STRUCT(TRCLocalisation_Detail)

public:
    TRCLocalisation_Detail() = default;
    TRCLocalisation_Detail(const TRCLocalisation_Detail&) = default;
    TRCLocalisation_Detail& operator=(const TRCLocalisation_Detail&) = default;

    SmartLocId m_message;
    SmartLocId m_buttonA;
    SmartLocId m_buttonB;
    SmartLocId m_buttonC;
    SmartLocId m_title;
    ButtonType m_defaultButton = ButtonType_B;
    u32 m_errorContext = 0;
};

class TRCLocalisation_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(TRCLocalisation_Template, TemplateObj, 0xFB182DFCu)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    TRCLocalisation_Template() = default;
    ~TRCLocalisation_Template() override = default;

    // The first record of the context in file order, or null.
    const TRCLocalisation_Detail* findDetail(u32 errorContext) const;

    vector<TRCLocalisation_Detail, MemoryId::mId_Vector> m_details;
    vector<Path, MemoryId::mId_Vector> m_paths;
};
} // namespace ZOR
