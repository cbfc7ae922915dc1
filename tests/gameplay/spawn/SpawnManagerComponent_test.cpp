#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/SpawnManagerComponent.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;

namespace
{
// Categories of the allocations made while the hook is installed (the hook
// itself allocates nothing: the global operators come through it too).
int g_categories[8];
int g_categoryCount = 0;
bool g_refuse = false;

void* recordingMalloc(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
{
    if (g_categoryCount < 8)
        g_categories[g_categoryCount] = static_cast<int>(category);
    ++g_categoryCount;
    return g_refuse ? nullptr : Memory::defaultMallocCategory(size, category);
}

// Bytes a binary writer produces for the object, after the data version.
template <typename T>
i32 payloadBytes(T& object)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    const i32 start = archive.getLength();
    object.Serialize(&writer, ESerialize_Data_Save);
    return archive.getLength() - start;
}
} // namespace

TEST(SpawnManagerComponentTest, RegisteredPairCreatesAnInertComponent)
{
    ObjectFactory components("testComponents");
    ObjectFactory templates("testComponentTemplates");
    registerLinkAndTextBoxComponents(&components, &templates);

    std::unique_ptr<SpawnManagerComponent_Template> componentTemplate(
        templates.CreateObject<SpawnManagerComponent_Template>(classIdOf("SpawnManagerComponent_Template")));
    ASSERT_NE(componentTemplate, nullptr);
    EXPECT_TRUE(componentTemplate->IsClassCRC(ActorComponent_Template::GetClassCRCStatic()));
    EXPECT_TRUE(componentTemplate->IsClassCRC(TemplateObjBase::GetClassCRCStatic()));
    EXPECT_EQ(componentTemplate->getComponentClassCRC(), classIdOf("SpawnManagerComponent"));
    EXPECT_STREQ(SpawnManagerComponent_Template::GetClassNameStatic(), "SpawnManagerComponent_Template");

    g_categoryCount = 0;
    Memory::m_mallocCategoryFunction = &recordingMalloc;
    std::unique_ptr<ActorComponent> made(componentTemplate->createComponent());
    g_refuse = true;
    ActorComponent* refused = componentTemplate->createComponent();
    g_refuse = false;
    Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
    EXPECT_EQ(refused, nullptr);
    ASSERT_EQ(g_categoryCount, 2);
    EXPECT_EQ(g_categories[0], MemoryId::mId_Component);
    EXPECT_EQ(g_categories[1], MemoryId::mId_Component);

    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObjectClassCRC(), classIdOf("SpawnManagerComponent"));
    EXPECT_TRUE(made->IsClassCRC(ActorComponent::GetClassCRCStatic()));
    EXPECT_FALSE(made->needsUpdate());
    EXPECT_FALSE(made->needsDraw());
    EXPECT_FALSE(made->needsDraw2D());
    EXPECT_FALSE(made->needsDraw2DNoScreenRatio());
    bool ok = false;
    made->validate(ok);
    EXPECT_TRUE(ok);

    std::unique_ptr<SpawnManagerComponent> created(
        components.CreateObject<SpawnManagerComponent>(classIdOf("SpawnManagerComponent")));
    ASSERT_NE(created, nullptr);
    // Neither class stores a field of its own.
    EXPECT_EQ(payloadBytes(*created), 0);
    EXPECT_EQ(payloadBytes(*componentTemplate), 0);
}
