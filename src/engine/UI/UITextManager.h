#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/UI/FontEffect_Template.h"

// The UI text manager: the font-effect presets and the actor icons that
// text markup names ("[fx:name]", "[icon:name]"). Start-up initialises it.

namespace ZOR
{
class UITextManager
{
public:
    struct ActorIcon
    {
        StringID iconName;
        Path actorPath;
        f32 iconSize = 0.0f;
    };

    UITextManager() = default;

    void init() { m_initialized = true; }
    bool isInitialized() const { return m_initialized; }

    // A later preset or icon of the same name replaces the earlier one.
    void addFontEffect(const FontEffect_Template& effect);
    void addActorIcon(const ActorIcon& icon);
    // Null when the name is unknown.
    const FontEffect_Template* getFontEffect(StringID name) const;
    const ActorIcon* getActorIcon(StringID name) const;

    // The manager of the running engine, or null.
    static UITextManager* get();

private:
    bool m_initialized = false;
    vector<FontEffect_Template> m_fontEffects;
    vector<ActorIcon> m_actorIcons;
};
} // namespace ZOR
