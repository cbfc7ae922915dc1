#include "LogLineCapture.h"

#include "../../support/BigEndianBytes.h"
#include "core/archive/ArchiveMemory.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/RandomAnimBankChangeComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/SubAnimSet.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

namespace ZOR
{
namespace
{
// Exposes the patch changes the component registers.
class PatchedAnim : public AnimLightComponent
{
public:
    bool removes(const char* patch) const
    {
        const StringID* to = m_patchChanges.getValue(StringID(patch));
        return to != nullptr && !to->isValid();
    }
    u32 patchChangeCount() const { return m_patchChanges.size(); }
};

BankIdChange change(const char* name, std::initializer_list<const char*> from)
{
    BankIdChange c;
    c.m_name = StringID(name);
    for (const char* id : from)
    {
        IdRedirect* r = c.m_redirects.emplace_back();
        r->m_fromId = StringID(id);
        r->m_toId = StringID((std::string(name) + "_to").c_str());
    }
    return c;
}

struct Look
{
    explicit Look(std::initializer_list<BankIdChange> changes,
                  std::initializer_list<std::pair<const char*, f32>> patches = {})
    {
        for (const BankIdChange& c : changes)
            setTemplate.m_bankIdChanges.push_back(c);
        setTemplate.postSerialize(nullptr);
        for (const auto& [name, probability] : patches)
        {
            RandomAnimBankChangeComponent_Template::tplRandomPatchNames* p = tpl.m_randomPatchNames.emplace_back();
            p->m_patchName = StringID(name);
            p->m_probability = probability;
        }
        anim = new PatchedAnim();
        anim->setActor(&actor);
        actor.addComponent(anim);
        anim->getSubAnimSet().setTemplate(&setTemplate);
        component = new RandomAnimBankChangeComponent();
        component->setActor(&actor);
        component->setTemplate(&tpl);
        actor.addComponent(component);
        component->onFinalizeLoad();
    }
    // Name of the applied bank change i.
    StringID applied(u32 i) const
    {
        return setTemplate.m_bankIdChanges[anim->getSubAnimSet().m_appliedBankChanges[i]].m_name;
    }

    SubAnimSet_Template setTemplate;
    RandomAnimBankChangeComponent_Template tpl;
    Actor actor;
    PatchedAnim* anim = nullptr; // both owned by the actor
    RandomAnimBankChangeComponent* component = nullptr;
};
} // namespace

TEST(RandomAnimBankChangeComponent, OnePartPerGroupByKeyAndTheChoicesApply)
{
    Seeder::getSharedSeeder().setSeed(7);
    Look look({change("hatA", {"hat"}), change("coat", {"body"}), change("hatB", {"hat", "x"}), change("nothing", {})});
    look.component->onBecomeActive();
    ASSERT_EQ(look.component->getPartCount(), 2u);
    // Groups by the first redirected id, smallest key first.
    const bool hatFirst = StringID("hat").getId() < StringID("body").getId();
    const RandomAnimBankChangeComponent::strRandomAnimBankPart& hat = look.component->getPart(hatFirst ? 0 : 1);
    const RandomAnimBankChangeComponent::strRandomAnimBankPart& body = look.component->getPart(hatFirst ? 1 : 0);
    EXPECT_EQ(hat.m_bankId, StringID("hat"));
    EXPECT_EQ(body.m_bankId, StringID("body"));
    EXPECT_TRUE(!hat.m_changeId.isValid() || hat.m_changeId == StringID("hatA") || hat.m_changeId == StringID("hatB"));
    EXPECT_TRUE(!body.m_changeId.isValid() || body.m_changeId == StringID("coat"));
    // Exactly the valid choices are applied, in part order.
    u32 applied = 0;
    for (u32 i = 0; i < 2; ++i)
    {
        const StringID chosen = look.component->getPart(i).m_changeId;
        if (chosen.isValid())
        {
            EXPECT_EQ(look.applied(applied++), chosen);
        }
    }
    EXPECT_EQ(look.anim->getSubAnimSet().m_appliedBankChanges.size(), applied);
}

TEST(RandomAnimBankChangeComponent, DrawsAreUniformAndKeptUntilARedrawIsAsked)
{
    // A group of one: the change and the authored bank about half each.
    Seeder::getSharedSeeder().setSeed(1234);
    Look look({change("alt", {"bank"})});
    look.component->setRedrawOnActivation(true);
    u32 chosen = 0;
    for (int i = 0; i < 2000; ++i)
    {
        look.component->tryToComputeRand();
        chosen += look.component->getPart(0).m_changeId.isValid() ? 1 : 0;
    }
    EXPECT_NEAR(chosen / 2000.0, 0.5, 0.05);

    // Drawn once, without redraw the choice stands at later activations.
    look.component->setRedrawOnActivation(false);
    const StringID first = look.component->getPart(0).m_changeId;
    for (int i = 0; i < 20; ++i)
    {
        look.component->onBecomeActive();
        EXPECT_EQ(look.component->getPart(0).m_changeId, first);
    }
}

TEST(RandomAnimBankChangeComponent, AtMostSixGroupsTheSmallestKeys)
{
    Seeder::getSharedSeeder().setSeed(3);
    const char* ids[] = {"g1", "g2", "g3", "g4", "g5", "g6", "g7", "g8"};
    Look look({change("c1", {ids[0]}), change("c2", {ids[1]}), change("c3", {ids[2]}), change("c4", {ids[3]}),
               change("c5", {ids[4]}), change("c6", {ids[5]}), change("c7", {ids[6]}), change("c8", {ids[7]})});
    look.component->onBecomeActive();
    ASSERT_EQ(look.component->getPartCount(), 6u);
    std::map<u32, int> keys;
    for (const char* id : ids)
        keys[StringID(id).getId()] = 0;
    auto key = keys.begin();
    for (u32 i = 0; i < 6; ++i, ++key)
        EXPECT_EQ(look.component->getPart(i).m_bankId.getId(), key->first) << i;

    // No bank change at all: no part, the applied list left as it was.
    Look none({});
    none.anim->getSubAnimSet().m_appliedBankChanges.push_back(5);
    none.component->onBecomeActive();
    EXPECT_EQ(none.component->getPartCount(), 0u);
    EXPECT_EQ(none.anim->getSubAnimSet().m_appliedBankChanges.size(), 1u);
}

TEST(RandomAnimBankChangeComponent, PatchesAreRemovedByProbabilityAndUnlistedOnesDropped)
{
    Seeder::getSharedSeeder().setSeed(99);
    Look look({}, {{"always", 100.0f}, {"never", 0.0f}, {"half", 50.0f}});
    u32 half = 0;
    look.component->setRedrawOnActivation(true);
    for (int i = 0; i < 400; ++i)
    {
        look.component->onBecomeActive();
        EXPECT_TRUE(look.anim->removes("always"));
        EXPECT_FALSE(look.anim->removes("never"));
        half += look.anim->removes("half") ? 1 : 0;
    }
    EXPECT_NEAR(half / 400.0, 0.5, 0.1);

    // A checkpoint written with the choices, read back by a component whose
    // template no longer lists one of the removed patches.
    Look saved({}, {{"always", 100.0f}, {"gone", 100.0f}});
    saved.component->onBecomeActive();
    ASSERT_EQ(saved.component->getRemovedPatches().size(), 2u);
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        saved.component->Serialize(&writer, ESerialize_Checkpoint_Save);
    }
    Look restored({}, {{"always", 100.0f}});
    archive.rewindForReading();
    CSerializerObjectBinary reader(&archive, false);
    restored.component->Serialize(&reader, ESerialize_Checkpoint_Load);
    ASSERT_FALSE(reader.hasFailed());
    EXPECT_TRUE(restored.component->isDrawn());
    restored.component->onBecomeActive(); // drawn: the restored choices apply
    ASSERT_EQ(restored.component->getRemovedPatches().size(), 1u);
    EXPECT_EQ(restored.component->getRemovedPatches()[0].m_patchName, StringID("always"));
    EXPECT_TRUE(restored.anim->removes("always"));
    EXPECT_EQ(restored.anim->patchChangeCount(), 1u);
}
TEST(RandomAnimBankChangeComponent, StoredPartCountAboveSixKeepsTheFirstSix)
{
    BigEndianBytes bytes;
    bytes.u32be(1);          // data version of the stream
    bytes.u32be(1).u32be(9); // drawn, part count (damaged)
    bytes.u32be(0).u32be(1); // redraw on activation, spare flag
    for (u32 i = 0; i < 6; ++i)
        bytes.u32be(StringID("bank").getId() + i).u32be(StringID("change").getId() + i);
    bytes.u32be(0); // removed patches

    ZOR::Test::LogLineCapture log;
    RandomAnimBankChangeComponent component;
    ArchiveMemory in(reinterpret_cast<const u8*>(bytes.data.data()), static_cast<i32>(bytes.data.size()));
    CSerializerObjectBinary reader(&in, false);
    component.Serialize(&reader, ESerialize_Checkpoint_Load);
    EXPECT_FALSE(reader.hasFailed());
    EXPECT_EQ(in.getBytesLeft(), 0);
    EXPECT_EQ(component.getPartCount(), 6u);
    EXPECT_EQ(component.getPart(5).m_changeId.getId(), StringID("change").getId() + 5);
    EXPECT_EQ(log.errors, 1);
}
} // namespace ZOR
