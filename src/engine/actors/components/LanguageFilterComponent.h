#pragma once

#include "core/container/vector.h"
#include "engine/actors/ActorComponent.h"

// Keeps its actor only for some interface languages: at the end of loading it
// looks for the current language in its list and either lets the actor run or
// stops it and releases its resources (the actor is not destroyed). The list
// and the mode belong to the placed actor, not to the template.

namespace ZOR
{
class LanguageFilterComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LanguageFilterComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum FilterMode : i32
    {
        OnlyListed = 0,
        AllButListed = 1,
    };
    using LanguageList = vector<u32, MemoryId::mId_Vector>;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // The language rule.
    void onFinalizeLoad() override;
    void validate(bool& ok) override { ok = true; }

    // Whether the rule keeps an actor in the given language.
    bool keepsLanguage(u32 language) const;

    FilterMode m_filterMode = OnlyListed;
    LanguageList m_languages;
};

class LanguageFilterComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LanguageFilterComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LanguageFilterComponent)
};
} // namespace ZOR
