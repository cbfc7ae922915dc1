#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/UI/FontEffect_Template.h"

// The UI text manager: the actor icons and the font-effect presets that text
// markup names ("[icon:name]", "[fx:name]"), from the templates of the
// aliases "uitextconfig" and "fonteffectpreset".

namespace ZOR
{
struct ActorIcon
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ActorIcon)

public:
    StringID name = StringID(StringID::InvalidId);
    Path actorPath;
    // Font size at which the icon shows at its own size; 0 keeps its size.
    f32 iconSize = 0.0f;
};

class UITextManager_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UITextManager_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    UITextManager_Template() = default;
    ~UITextManager_Template() override = default;

    // Every icon of that name takes the given path and size; an invalid
    // name changes nothing.
    void setActorIcon(StringID name, const ActorIcon& icon);

    vector<ActorIcon> actorIcons;
};

class FontEffectList_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FontEffectList_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    FontEffectList_Template() = default;
    ~FontEffectList_Template() override = default;

    vector<FontEffect_Template> effects;
};

class UITextManager
{
public:
    // Menu actions whose icons trade places when back and select are inverted.
    static constexpr u32 MenuValid = 0x40A15156u;
    static constexpr u32 MenuBack = 0x93ACE78Cu;
    static constexpr u32 MenuNext = 0x0FDE8E64u;
    static constexpr u32 MenuPrev = 0x159B9DE3u;

    UITextManager() = default;
    ~UITextManager();
    UITextManager(const UITextManager&) = delete;
    UITextManager& operator=(const UITextManager&) = delete;

    // Requests both templates through their aliases; a missing alias or
    // template leaves the lookups answering none.
    void init();
    bool isInitialized() const { return m_initialized; }
    // Uses templates loaded elsewhere (tools, tests), swapping icons as init
    // does; the manager does not own them.
    void setTemplates(UITextManager_Template* config, const FontEffectList_Template* effects);

    // The first icon of that name; none for an invalid name.
    const ActorIcon* getActorIcon(StringID name) const;
    // The first preset of that name, unless it is hidden in Japanese and the
    // text language is Japanese.
    const FontEffect_Template* getFontEffect(StringID name) const;

    // The manager of the running engine, or null.
    static UITextManager* get();

private:
    void swapInvertedIcons();

    bool m_initialized = false;
    UITextManager_Template* m_configTemplate = nullptr;
    Path m_configPath;
    const FontEffectList_Template* m_effectList = nullptr;
    Path m_effectListPath;
};
} // namespace ZOR
