#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/string/LocalisationId.h"
#include "core/string/String8.h"
#include "gameplay/Components/Dialog/DialogBaseComponent.h"

// Makes the actor that starts it say one line: the template lists the
// candidate lines, each placed instance chooses one by its text id. No
// camera, no pauses, no hurry.

namespace ZOR
{
class MonologComponent : public DialogBaseComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MonologComponent, DialogBaseComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    MonologComponent() = default;
    ~MonologComponent() override = default;

    void setFirstInstruction() override { m_lineShown = false; }
    bool goToNextInstruction() override;

    bool isLineShown() const { return m_lineShown; }

    // Instance setting: the text id of the chosen line.
    LocalisationId m_selectedLine;

private:
    bool m_lineShown = false;
};

class MonologComponent_Template : public DialogBaseComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MonologComponent_Template, DialogBaseComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(MonologComponent)

public:
    // One candidate line.
    struct TextData
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(TextData)
    public:
        StringID m_speaker;
        LocalisationId m_textId;
        String8 m_text;
        u32 m_mood = 0;
        f32 m_textSize = 0.0f;
        Vec2d m_offset = Vec2d(0.0f, 0.0f);
    };

    MonologComponent_Template() = default;
    ~MonologComponent_Template() override = default;

    vector<TextData, MemoryId::mId_Vector> m_lines;
};
} // namespace ZOR
