#include <gtest/gtest.h>

#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/localisation/SmartLocId.h"
#include "engine/singleton/Singletons.h"

using namespace ZOR;

namespace
{
SmartLocId smart(const char* literal, u32 id, bool useLiteral)
{
    SmartLocId value;
    value.m_literalText = String8(literal);
    value.m_locId = LocalisationId(id);
    value.m_useLiteral = useLiteral;
    return value;
}

TEST(SmartLocId, GivesTheLiteralOrTheTextOfTheManagersLanguage)
{
    if (!String8::threadsDataExist())
        String8::createThreadsData();
    LocalisationManager manager;
    manager.setLanguages(ZOR_LANGUAGE_GERMAN);
    manager.localisation.texts[ZOR_LANGUAGE_GERMAN][10].text = String8("Hallo");
    manager.localisation.texts[ZOR_LANGUAGE_GERMAN][11].text = String8();
    manager.localisation.texts[ZOR_LANGUAGE_ENGLISH][12].text = String8("Hello");
    LocalisationManager* previous = Singletons::m_this->m_localisationManager;
    Singletons::m_this->m_localisationManager = &manager;

    const struct
    {
        SmartLocId value;
        const char* text;
    } cases[] = {
        {SmartLocId(), ""},
        {smart("abc", LocalisationId::InvalidId, false), "abc"},
        {smart("abc", 10, true), "abc"},
        {smart("", 10, true), ""},
        {smart("abc", 10, false), "Hallo"},
        {smart("abc", 11, false), "<EMPTY:11>"},
        {smart("abc", 12, false), "<MISSING:12>"}, // only in another language
        {smart("abc", 0xFFFFFFF0u, false), "<MISSING:-16>"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.value.getText().cStr(), c.text) << c.value.m_locId.m_id;
    EXPECT_STREQ(SmartLocId::emptySmartLocId.getText().cStr(), "");
    EXPECT_FALSE(SmartLocId::emptySmartLocId.m_locId.isValid());

    Singletons::m_this->m_localisationManager = previous;
}
} // namespace
