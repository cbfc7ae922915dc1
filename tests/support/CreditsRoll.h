#pragma once

#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/Misc/CreditsComponent.h"

#include <initializer_list>
#include <utility>

// Loading a credits roll in tests: the template's entries from (literal text,
// style code) pairs, and a roll attached to its actor and template and loaded
// as the actor would load it.

namespace ZOR::test
{
inline void setCreditsEntries(CreditsComponent_Template& tpl,
                              std::initializer_list<std::pair<const char*, u32>> entries)
{
    tpl.m_entries.clear();
    for (const auto& [text, code] : entries)
    {
        CreditsDatum datum;
        datum.m_text.m_literalText = String8(text);
        datum.m_text.m_useLiteral = true;
        datum.m_style = code;
        tpl.m_entries.push_back(datum);
    }
}

inline void loadCredits(CreditsComponent& credits, const CreditsComponent_Template& tpl, Actor& actor)
{
    credits.setTemplate(&tpl);
    credits.setActor(&actor);
    credits.onActorLoaded(Pickable::HotReloadType_None);
    credits.onFinalizeLoad();
}
} // namespace ZOR::test
