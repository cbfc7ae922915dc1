// The game's class registrations after its interface fills the factories:
// the census of every game list (registered records against their rows,
// what is still missing), the event list complete and after the engine's,
// and an archive holding one event of every registered game event class.

#include "LKF/Basic/GameScreens/LKF_GameScreen.h"
#include "LKF/Basic/LKF_GameInterface.h"
#include "LKF/Basic/LKF_GameInterface_Manifest.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Achievement.h"
#include "LKF/Components/LKF_ComicsTextBoxComponent.h"
#include "LKF/gameplayEntryPoint.h"

#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerLoadInPlace.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/components/ScreenRatioComponents.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/MultiEvent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameInterface_Manifest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace ZOR
{
namespace
{
class GameClassRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gameplay::installLKFGameInterface();
        m_game = static_cast<LKF_GameInterface*>(gameplay::createGameInterface());
        ASSERT_NE(m_game, nullptr);
        m_game->initFactories();
    }
    void TearDown() override
    {
        gameplay::setGameInterfaceCreator(nullptr);
        delete Singletons::m_this->m_gameInterface;
        Singletons::m_this->setGameInterface(nullptr);
    }

    ObjectFactory* factoryOf(const RegistryManifest& list) const
    {
        if (equalNames(list.m_factory, "GenericDetectConditioners"))
            return m_game->getGenericDetectConditionersFactory();
        return m_game->findFactory(list.m_factory);
    }

    LKF_GameInterface* m_game = nullptr;
};

std::vector<std::string> words(const char* text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

std::vector<const RegistryManifest*> allLists()
{
    std::vector<const RegistryManifest*> lists;
    u32 count = 0;
    const RegistryManifest* engine = getRegistryManifests(count);
    for (u32 i = 0; i < count; ++i)
        lists.push_back(&engine[i]);
    const RegistryManifest* game = getGameRegistryManifests(count);
    for (u32 i = 0; i < count; ++i)
        lists.push_back(&game[i]);
    return lists;
}

// Every class name any list mentions, as a row or a base.
std::set<std::string> everyListedName()
{
    std::set<std::string> names;
    for (const RegistryManifest* list : allLists())
    {
        for (u32 r = 0; r < list->m_count; ++r)
        {
            names.insert(list->m_rows[r].m_name);
            for (const std::string& base : words(list->m_rows[r].m_chain))
                names.insert(base);
        }
    }
    return names;
}

TEST(GameClassLists, RowsFollowTheRegistrationRules)
{
    u32 count = 0;
    const RegistryManifest* lists = getGameRegistryManifests(count);
    struct Expected
    {
        const char* factory;
        u32 rows;
    };
    const Expected sizes[] = {{"playerIdInfo", 1},         {"ActorComponents", 116},
                              {"components", 116},         {"Event", 305},
                              {"AIBehaviors", 1},          {"bezierBranchTemplateFactory", 13},
                              {"bezierBranchFactory", 13}, {"classTemplate", 3},
                              {"gameScreen", 4},           {"sceneConfigs", 1},
                              {"persistentGameData", 2},   {"GenericDetectConditioners", 1}};
    ASSERT_EQ(count, sizeof(sizes) / sizeof(sizes[0]));
    for (u32 i = 0; i < count; ++i)
    {
        SCOPED_TRACE(lists[i].m_factory);
        EXPECT_STREQ(lists[i].m_factory, sizes[i].factory);
        EXPECT_EQ(lists[i].m_count, sizes[i].rows);
        if (i > 0)
        {
            EXPECT_GE(lists[i].m_step, lists[i - 1].m_step);
        }
        for (u32 r = 0; r < lists[i].m_count; ++r)
        {
            const RegistryClassRow& row = lists[i].m_rows[r];
            // The screens keep the ids the game manager creates them by.
            if (equalNames(lists[i].m_factory, "gameScreen"))
                EXPECT_NE(row.m_classId, StringID(row.m_name).getId()) << row.m_name;
            else
                EXPECT_EQ(row.m_classId, StringID(row.m_name).getId()) << row.m_name;
            const bool wide = equalNames(row.m_name, "QD2_DigRegionComponent") ||
                              equalNames(row.m_name, "QD2_FluidSimulationComponent");
            EXPECT_EQ(row.m_alignment, wide ? 16u : 8u) << row.m_name;
            // Component templates stop at the template root, past TemplateObj.
            if (equalNames(lists[i].m_factory, "components"))
            {
                const std::vector<std::string> chain = words(row.m_chain);
                ASSERT_FALSE(chain.empty());
                EXPECT_EQ(chain.back(), "TemplateObjBase") << row.m_name;
                for (const std::string& base : chain)
                    EXPECT_NE(base, "TemplateObj") << row.m_name;
            }
        }
    }
    // No game class takes the id of an engine class of its factory.
    u32 engineCount = 0;
    const RegistryManifest* engine = getRegistryManifests(engineCount);
    for (u32 i = 0; i < count; ++i)
    {
        for (u32 e = 0; e < engineCount; ++e)
        {
            if (!equalNames(engine[e].m_factory, lists[i].m_factory))
                continue;
            for (u32 r = 0; r < lists[i].m_count; ++r)
                for (u32 s = 0; s < engine[e].m_count; ++s)
                    EXPECT_NE(lists[i].m_rows[r].m_classId, engine[e].m_rows[s].m_classId) << lists[i].m_rows[r].m_name;
        }
    }
}

// Rows whose class-id test leaves out a base of the class, and the row of a
// class not registered yet: each sits at the place its list gives it, names
// the chain of its class-id test, and the class's own class-id test answers
// exactly that chain (registered or not).
TEST(GameClassLists, RowsWhoseClassIdTestDepartsFromTheBaseMatchTheirClasses)
{
    struct Case
    {
        const char* fillFunction;
        const char* factory;
        u32 position; // from 1, in the list of the fill function
        const char* name;
        const char* chain;
        bool (*isClassCRC)(u32);
        const char* base; // the class's own base
        bool derives;
        bool baseAccepted;
    };
    const Case cases[] = {
        {"fillEngineComponents", "ActorComponents", 24, "ApplyScreenRatioBackgroundScreenComponent", "ActorComponent",
         &ApplyScreenRatioBackgroundScreenComponent::IsClassCRCStatic, "ApplyScreenRatioWithScaleComponent",
         std::is_base_of_v<ApplyScreenRatioWithScaleComponent, ApplyScreenRatioBackgroundScreenComponent>, false},
        {"fillGameplayTemplateComponents", "components", 144, "ApplyScreenRatioBackgroundScreenComponent_Template",
         "ActorComponent_Template TemplateObjBase",
         &ApplyScreenRatioBackgroundScreenComponent_Template::IsClassCRCStatic, "ActorComponent_Template",
         std::is_base_of_v<ActorComponent_Template, ApplyScreenRatioBackgroundScreenComponent_Template>, true},
        {"fillEventFactory", "Event", 79, "LKF_EventGameAndWatchIsDead", "Event",
         &LKF_EventGameAndWatchIsDead::IsClassCRCStatic, "EventGeneric",
         std::is_base_of_v<EventGeneric, LKF_EventGameAndWatchIsDead>, false},
        {"fillActorComponentFactory", "ActorComponents", 83, "LKF_ComicsTextBoxComponent", "UIComponent ActorComponent",
         &LKF_ComicsTextBoxComponent::IsClassCRCStatic, "UIComponent",
         std::is_base_of_v<UIComponent, LKF_ComicsTextBoxComponent>, true},
        {"fillTemplateComponentsFactory", "components", 83, "LKF_ComicsTextBoxComponent_Template",
         "UIComponent_Template ActorComponent_Template TemplateObjBase",
         &LKF_ComicsTextBoxComponent_Template::IsClassCRCStatic, "UIComponent_Template",
         std::is_base_of_v<UIComponent_Template, LKF_ComicsTextBoxComponent_Template>, true},
    };
    const std::set<std::string> listed = everyListedName();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const RegistryManifest* list = findRegistryManifest(c.fillFunction, c.factory);
        if (list == nullptr)
            list = findGameRegistryManifest(c.fillFunction, c.factory);
        ASSERT_NE(list, nullptr) << c.fillFunction << " " << c.factory;
        ASSERT_LE(c.position, list->m_count);
        const RegistryClassRow& row = list->m_rows[c.position - 1];
        EXPECT_STREQ(row.m_name, c.name);
        EXPECT_STREQ(row.m_chain, c.chain);
        EXPECT_EQ(row.m_classId, StringID(c.name).getId());
        EXPECT_EQ(row.m_alignment, 8u);
        std::set<std::string> accepted = {c.name};
        for (const std::string& base : words(c.chain))
            accepted.insert(base);
        for (const std::string& other : listed)
            EXPECT_EQ(c.isClassCRC(StringID(other.c_str()).getId()), accepted.count(other) == 1)
                << "class-id test of " << other;
        EXPECT_TRUE(c.derives) << c.base;
        EXPECT_EQ(c.isClassCRC(StringID(c.base).getId()), c.baseAccepted) << c.base;
    }
}

// The census: every registered game record against its row; what is still
// missing, per factory.
TEST_F(GameClassRegistry, CensusEveryRegisteredGameClassMatchesItsRow)
{
    const std::set<std::string> listed = everyListedName();
    u32 count = 0;
    const RegistryManifest* lists = getGameRegistryManifests(count);
    for (u32 i = 0; i < count; ++i)
    {
        const RegistryManifest& list = lists[i];
        const ObjectFactory* factory = factoryOf(list);
        ASSERT_NE(factory, nullptr) << list.m_factory;
        std::set<std::string> registered;
        i64 lastRow = -1;
        for (const ObjectFactory::ClassInfo& info : factory->getClassList())
        {
            i64 at = -1;
            for (u32 r = 0; r < list.m_count && at < 0; ++r)
            {
                if (equalNames(info.m_className, list.m_rows[r].m_name))
                    at = r;
            }
            if (at < 0)
                continue;
            const RegistryClassRow& row = list.m_rows[at];
            SCOPED_TRACE(std::string(list.m_factory) + ": " + row.m_name);
            EXPECT_GT(at, lastRow) << "out of list order";
            lastRow = at;
            registered.insert(row.m_name);
            EXPECT_EQ(info.m_classCRC, row.m_classId);
            EXPECT_EQ(info.m_alignment, row.m_alignment);
            // The class-id test accepts its own id and its chain, nothing else.
            std::set<std::string> accepted = {row.m_name};
            for (const std::string& base : words(row.m_chain))
                accepted.insert(base);
            for (const std::string& other : listed)
            {
                const u32 id = other == row.m_name ? row.m_classId : StringID(other.c_str()).getId();
                EXPECT_EQ(info.m_isClassCRC(id), accepted.count(other) == 1) << "class-id test of " << other;
            }
            IRTTIObject* object = factory->CreateObject<IRTTIObject>(info.m_classCRC);
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->GetObjectClassCRC(), row.m_classId);
            delete object;
        }
        std::string missing;
        for (u32 r = 0; r < list.m_count; ++r)
        {
            if (registered.count(list.m_rows[r].m_name) == 0)
                missing += std::string(missing.empty() ? "" : ", ") + list.m_rows[r].m_name;
        }
        std::printf("[game census] %-34s %-28s %3zu / %3u%s%s\n", list.m_fillFunction, list.m_factory,
                    registered.size(), list.m_count, missing.empty() ? "" : "  missing: ", missing.c_str());
    }
}

// Besides the base's named factories the interface owns one factory, the
// generic detector's conditioners (the game manager keeps its sequences as
// members, in no factory).
TEST(GameInterfaceFactories, TheInterfaceAddsOneFactoryToTheBases)
{
    const auto listedNames = []
    {
        std::set<std::string> names;
        for (const ObjectFactory* factory : ObjectFactory::s_factoryList)
            names.insert(factory->getName().cStr());
        return names;
    };
    const std::set<std::string> before = listedNames();
    std::set<std::string> added;
    {
        LKF_GameInterface game;
        for (const std::string& name : listedNames())
        {
            bool base = false;
            for (u32 f = 0; f < GameInterface::FactoryCount; ++f)
                base = base || name == GameInterface::getFactoryName(f);
            if (!base && before.count(name) == 0)
                added.insert(name);
        }
    }
    EXPECT_EQ(added, std::set<std::string>{"GenericDetectConditioners"});
}

// The game manager makes its screens by these ids (not the name hashes).
TEST_F(GameClassRegistry, EachScreenIsMadeByTheGameManagersClassId)
{
    const ObjectFactory* screens = m_game->getFactory(GameInterface::Factory_GameScreen);
    ASSERT_NE(screens, nullptr);
    const struct
    {
        u32 id;
        const char* name;
    } cases[] = {{LKF_GameManager::GS_InitClassId, "LKF_GS_Init"},
                 {LKF_GameManager::GS_MainMenuClassId, "LKF_GS_MainMenu_Mobile"},
                 {LKF_GameManager::GS_LoadingClassId, "LKF_GS_Loading"},
                 {LKF_GameManager::GS_GameplayClassId, "LKF_GS_Gameplay"}};
    for (const auto& c : cases)
    {
        LKF_GameScreen* screen = screens->CreateObject<LKF_GameScreen>(c.id);
        ASSERT_NE(screen, nullptr) << c.name;
        EXPECT_STREQ(screen->GetObjectClassName(), c.name);
        EXPECT_EQ(screen->GetObjectClassCRC(), c.id);
        EXPECT_TRUE(screen->IsClassCRC(LKF_GameScreen::GetClassCRCStatic()));
        EXPECT_EQ(screens->getClassInfo(StringID(c.name).getId()), nullptr) << "not by the name hash";
        delete screen;
    }
}

TEST_F(GameClassRegistry, EveryGameEventIsRegisteredAfterTheEnginesInListOrder)
{
    const RegistryManifest* events = findGameRegistryManifest("fillEventFactory", "Event");
    ASSERT_NE(events, nullptr);
    const ObjectFactory* factory = m_game->getEventsFactory();
    ASSERT_GE(factory->getClassCount(), events->m_count);
    const u32 first = factory->getClassCount() - events->m_count;
    for (u32 r = 0; r < events->m_count; ++r)
        EXPECT_STREQ(factory->getClassList()[first + r].m_className, events->m_rows[r].m_name);
    // Events only code creates stay out of every factory.
    for (const char* codeOnly : {"LKF_EventPlayerDeath", "LKF_EventProgression", "QD2_EventDRCGrab", "EventBase"})
        EXPECT_EQ(factory->getClassInfo(StringID(codeOnly).getId()), nullptr) << codeOnly;
    // Made by the factory with the catalogue's defaults.
    Event* quibs = factory->CreateObject<Event>(StringID("QD2_EventQueryQuibCount").getId());
    ASSERT_NE(quibs, nullptr);
    EXPECT_STREQ(quibs->GetObjectClassName(), "QD2_EventQueryQuibCount");
    delete quibs;
}

// ---- one event of every registered game class in one archive

class EventListHolder : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventListHolder, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    ~EventListHolder() override
    {
        if (m_ownsEvents)
        {
            for (Event* event : m_events)
                delete event;
        }
    }
    MultiEvent::EventList m_events;
    bool m_ownsEvents = true;
};

void EventListHolder::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize(nullptr, m_events, getEventFactory(), flags);
}

std::vector<u8> bytesOf(const ArchiveMemory& archive)
{
    return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
}

std::vector<u8> writeBinary(EventListHolder& holder)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    holder.Serialize(&writer, ESerialize_Data_Save);
    EXPECT_FALSE(writer.hasFailed());
    return bytesOf(archive);
}

u32 g_allocations = 0;
void* countMallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
{
    ++g_allocations;
    return Memory::defaultMallocCategory(size, category);
}
void* countMalloc(u64 size)
{
    ++g_allocations;
    return Memory::defaultMalloc(size);
}
void* countAlignedMallocCategory(u64 size, u64 alignment, MemoryId::ZOR_ALLOCATOR_IDS category, u32 extra)
{
    ++g_allocations;
    return Memory::defaultAlignedMallocCategory(size, alignment, category, extra);
}

TEST_F(GameClassRegistry, AnArchiveOfEveryRegisteredGameEventRoundTripsInBothForms)
{
    const RegistryManifest* events = findGameRegistryManifest("fillEventFactory", "Event");
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(getEventFactory(), m_game->getEventsFactory());
    EventListHolder original;
    for (u32 r = 0; r < events->m_count; ++r)
    {
        Event* event = m_game->getEventsFactory()->CreateObject<Event>(events->m_rows[r].m_classId);
        ASSERT_NE(event, nullptr) << events->m_rows[r].m_name;
        original.m_events.push_back(event);
    }
    const std::vector<u8> written = writeBinary(original);

    // Binary: read back, the same classes in the same order write the same
    // bytes.
    {
        EventListHolder copy;
        ArchiveMemory archive(written.data(), static_cast<i32>(written.size()));
        CSerializerObjectBinary reader(&archive, false);
        copy.Serialize(&reader, ESerialize_Data_Load);
        ASSERT_FALSE(reader.hasFailed());
        EXPECT_EQ(reader.getBytesLeft(), 0u);
        ASSERT_EQ(copy.m_events.size(), original.m_events.size());
        for (u32 i = 0; i < copy.m_events.size(); ++i)
            EXPECT_EQ(copy.m_events[i]->GetObjectClassCRC(), events->m_rows[i].m_classId);
        EXPECT_EQ(writeBinary(copy), written);
    }

    // Load in place: counted, then read into one block.
    ArchiveMemory stream;
    CSerializerLoadInPlace counter;
    counter.Init(&stream, false, nullptr);
    original.Serialize(&counter, ESerialize_Data_Save);
    counter.close();
    ASSERT_FALSE(counter.hasFailed());
    const std::vector<u8> streamBytes = bytesOf(stream);

    ArchiveMemory input(streamBytes.data(), static_cast<i32>(streamBytes.size()));
    CSerializerLoadInPlace loader;
    g_allocations = 0;
    Memory::m_mallocCategoryFunction = &countMallocCategory;
    Memory::m_mallocFunction = &countMalloc;
    Memory::m_alignedMallocCategoryFunction = &countAlignedMallocCategory;
    loader.Init(&input, false);
    u8* block = loader.getBlock();
    EventListHolder* loaded = loader.allocRoot<EventListHolder>();
    if (loaded != nullptr)
    {
        loaded->m_ownsEvents = false;
        loaded->Serialize(&loader, ESerialize_Data_Save);
    }
    Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
    Memory::m_mallocFunction = &Memory::defaultMalloc;
    Memory::m_alignedMallocCategoryFunction = &Memory::defaultAlignedMallocCategory;
    const u32 used = loader.getCursor();
    const u32 blockSize = loader.getBlockSize();
    const bool failed = loader.hasFailed();
    loader.close();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(failed);
    EXPECT_EQ(g_allocations, 1u) << "the block is the only allocation";
    EXPECT_LE(used, blockSize);
    ASSERT_EQ(loaded->m_events.size(), original.m_events.size());
    for (u32 i = 0; i < loaded->m_events.size(); ++i)
    {
        const u8* at = reinterpret_cast<const u8*>(loaded->m_events[i]);
        EXPECT_TRUE(at >= block && at < block + blockSize) << events->m_rows[i].m_name;
        EXPECT_EQ(loaded->m_events[i]->GetObjectClassCRC(), events->m_rows[i].m_classId);
    }
    loaded->m_ownsEvents = false;
    EXPECT_EQ(writeBinary(*loaded), written);
    for (Event* event : loaded->m_events)
        event->~Event();
    loaded->~EventListHolder();
    Memory::free(block);
}
} // namespace
} // namespace ZOR
