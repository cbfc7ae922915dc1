#include "LKF/Mobile/Social/LKF_SocialManager.h"

#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"

#include <cstdio>

namespace ZOR
{
namespace
{
// Plain storage: the setting outlives every string pool.
char s_socialContentServerHost[256] = "https://static-content.invalid";
} // namespace

void LKF_SocialManager::setContentServerHost(const char* host)
{
    std::snprintf(s_socialContentServerHost, sizeof(s_socialContentServerHost), "%s",
                  host != nullptr ? host : DefaultContentServerHost);
}

String8 LKF_SocialManager::getContentServerHost()
{
    return String8(s_socialContentServerHost);
}

void LKF_SocialManager::getLangCode(ZOR_LANGUAGE language, String8& code)
{
    static const char* const codes[] = {"eng",   "fr",  "jpn", "grm", "esp", "ita", "kor", nullptr, nullptr,
                                        nullptr, "pol", "rus", "deu", "dnk", "nor", "cze", "fin",   "bra"};
    const i32 index = static_cast<i32>(language);
    if (index >= 0 && index < static_cast<i32>(sizeof(codes) / sizeof(codes[0])) && codes[index] != nullptr)
        code = String8(codes[index]);
}

void LKF_SocialManager::getCurrentLang(String8& code)
{
    const Singletons* registry = Singletons::m_this;
    if (registry != nullptr && registry->m_localisationManager != nullptr)
        getLangCode(registry->m_localisationManager->getCurrentLanguage(), code);
}

String8 LKF_SocialManager::getItemAddress() const
{
    String8 language;
    getCurrentLang(language);
    char id[16];
    std::snprintf(id, sizeof(id), "%u", m_sharedId);
    return getContentServerHost() + (m_collectible ? "/larkfall/item/items/" : "/larkfall/wiki/wikis/") + language +
           "/" + id + ".html";
}

bool LKF_SocialManager::isNetworkDisabled()
{
    SystemAdapter* system = SystemAdapter::getptr();
    return system == nullptr || system->getCurrentNetworkConnectionType() == 0;
}

bool LKF_SocialManager::checkCurrentNetworkConnectionType(i32 type)
{
    SystemAdapter* system = SystemAdapter::getptr();
    const i32 current = system != nullptr ? system->getCurrentNetworkConnectionType() : 0;
    if (current != type)
        return false;
    if (system != nullptr)
    {
        String8 title = localisedText(NoNetworkTitleText);
        String8 text = localisedText(NoNetworkMessageText);
        system->displayWarningDialog(title, text);
    }
    return true;
}

void LKF_SocialManager::showShareNotAllowed()
{
    if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
        messages->addMessage(ShareNotAllowedMessage);
}

void LKF_SocialManager::disablePadCursor(bool disable)
{
    if (SystemAdapter* system = SystemAdapter::getptr())
        system->disablePadCursor(disable);
}

String8 LKF_SocialManager::localisedText(u32 id)
{
    const LocalisationManager* texts =
        Singletons::m_this != nullptr ? Singletons::m_this->m_localisationManager : nullptr;
    return texts != nullptr ? texts->getText(LocalisationId(id)) : String8();
}
} // namespace ZOR
