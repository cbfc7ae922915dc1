#include "LKF/GPE/DisguiseScreen.h"

#include "LKF/GPE/DisguiseElement.h"

namespace ZOR
{

u32 LKF_DisguiseScreen::getFaction(i32 type)
{
    static constexpr u32 factions[] = {3, 1, 2, 1, 3, 1, 3};
    return type >= 1 && type <= 7 ? factions[type - 1] : 0u;
}

StringID LKF_DisguiseScreen::getCostumeTagOf(i32 type)
{
    static const char* const tags[] = {"MILLER",   "GENDARME",  "MILITARY",        "OFFICERFR",
                                       "PRISONER", "SOLDIERFR", "PRISONERREDSCARF"};
    return type >= 1 && type <= 7 ? StringID(tags[type - 1]) : StringID();
}

void LKF_DisguiseScreen::sendEventToChildren()
{
    LKF_DisguiseElement::activateLinked(m_actor, getCostumeTag());
}

} // namespace ZOR
