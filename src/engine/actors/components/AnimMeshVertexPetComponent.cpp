#include "engine/actors/components/AnimMeshVertexPetComponent.h"

#include "core/log/Log.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/animation/AnimMeshVertex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ZOR
{
namespace
{
// Letters are looked for from 'A' to this one.
constexpr char LastLetter = 'Z';
// A pet's instance range must fit its 8-bit count and 16-bit first index.
constexpr u32 MaxPetInstances = 0xFFu;
constexpr u32 MaxFirstInstance = 0xFFFFu;

// The generator of fillRandomPetData, shared by every pet component.
struct PetGenerator
{
    bool m_seeded = false;
    Seeder m_seeder{0};
};
PetGenerator s_petGenerator;

// Room for extra more elements, growing by half the capacity at least (so
// that adding pets one by one does not copy the lists every time).
template <typename List>
bool reserveFor(List& list, u32 extra)
{
    const u64 needed = static_cast<u64>(list.size()) + extra;
    if (needed <= list.capacity())
        return true;
    const u64 grown = static_cast<u64>(list.capacity()) + list.capacity() / 2;
    const u64 target = grown > needed ? grown : needed;
    return target <= 0xFFFFFFFFu && list.reserve(static_cast<u32>(target));
}

// The animation of "<anim>_<part>_<letter>", or 0xFFFFFFFF.
u32 findFriendly(const AnimMeshVertex& data, const String8& anim, const String8& part, char letter)
{
    String8 text;
    text.setTextFormat("%s_%s_%c", anim.cStr(), part.cStr(), letter);
    return data.getAnimIndexByFriendly(StringID(text.cStr()));
}

// The first frame of animation anim, or null when there is none.
const AnimMeshVertex::FrameMeshInfo* firstFrame(const AnimMeshVertex& data, u32 anim)
{
    if (anim >= data.getAnimCount() || data.m_animFrames[anim].empty())
        return nullptr;
    return &data.m_animFrames[anim][0];
}

// The number of texture-coordinate alternatives of texture index uv (0 for
// an index past the list).
u32 alternativeCount(const AnimMeshVertex& data, u32 uv)
{
    return uv < data.m_uvAlternatives.size() ? data.m_uvAlternatives[uv].size() : 0;
}
} // namespace

void AnimMeshVertexPetPart::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("letter", m_letter);
    serializer->Serialize("variant", m_variant);
}

void AnimMeshVertexPetData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("parts", m_parts, flags);
    serializer->Serialize("position", m_position);
    serializer->Serialize("angle", m_angle);
    serializer->Serialize("scale", m_scale);
}

void AnimMeshVertexPetComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("updatePets", m_updatePets);
    serializer->Serialize("partNames", m_partNames, flags);
    serializer->Serialize("animNames", m_animNames, flags);
    serializer->Serialize("placedPets", m_placedPets, flags);
    serializer->Serialize("randomPetPositions", m_randomPetPositions, flags);
    serializer->Serialize("sparePets", m_sparePets, flags);
}

void AnimMeshVertexPetComponent::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
}

const AnimMeshVertexPetComponent_Template* AnimMeshVertexPetComponent::getPetTemplate() const
{
    return getTemplateAs<AnimMeshVertexPetComponent_Template>();
}

bool AnimMeshVertexPetComponent::needsUpdate() const
{
    const AnimMeshVertexPetComponent_Template* tpl = getPetTemplate();
    return tpl == nullptr || tpl->m_updatePets;
}

const AnimMeshVertex* AnimMeshVertexPetComponent::getData() const
{
    return m_meshVertexComponent != nullptr ? m_meshVertexComponent->getAnimMeshVertex() : nullptr;
}

void AnimMeshVertexPetComponent::seedRandomPetGenerator(u32 seed)
{
    s_petGenerator.m_seeder.setSeed(seed);
    s_petGenerator.m_seeded = true;
}

void AnimMeshVertexPetComponent::resetRandomPetGenerator()
{
    s_petGenerator.m_seeded = false;
}

void AnimMeshVertexPetComponent::onResourceLoaded()
{
    if (m_actor == nullptr)
        return;
    m_meshVertexComponent = m_actor->GetComponent<AnimMeshVertexComponent>();
    if (m_meshVertexComponent == nullptr)
        return;
    // Pets are made once: a reload keeps them (the mesh-vertex component
    // keeps its instance list too).
    if (!m_pets.empty())
    {
        updateAllUvRedirect();
        return;
    }
    const AnimMeshVertexPetComponent_Template* tpl = getPetTemplate();
    if (tpl == nullptr)
        return;
    for (const AnimMeshVertexPetData& placed : tpl->m_placedPets)
        addPet(placed);
    // Without animation names no pet can be made.
    const u32 nameCount = tpl->m_animNames.size();
    if (nameCount != 0)
    {
        for (u32 i = 0; i < tpl->m_randomPetPositions.size(); ++i)
        {
            const u32 pet = addRandomPet(tpl->m_randomPetPositions[i]);
            setPetAnim(pet, StringID(tpl->m_animNames[i % nameCount].cStr()));
        }
    }
    sortPets();
    updateAllUvRedirect();
}

void AnimMeshVertexPetComponent::Update(f32)
{
    for (u32 pet = 0; pet < m_pets.size(); ++pet)
    {
        u32 frame = AnimMeshVertexComponent::getUpdateCounter();
        setPetFrame(pet, frame);
    }
}

bool AnimMeshVertexPetComponent::fillPetListAdnPetAnim(const AnimMeshVertexPetData& data, RuntimeList& instances,
                                                       AnimMeshVertexPetAnim& pet)
{
    const AnimMeshVertexPetComponent_Template* tpl = getPetTemplate();
    const AnimMeshVertex* meshData = getData();
    if (m_meshVertexComponent == nullptr || meshData == nullptr || tpl == nullptr || tpl->m_partNames.empty() ||
        tpl->m_animNames.empty())
        return false;
    const u32 partCount = tpl->m_partNames.size();
    if (data.m_parts.size() != partCount)
    {
        ZOR_LOG_ERROR("AnimMeshVertexPetComponent: a pet of %u parts for %u part names is not made",
                      data.m_parts.size(), partCount);
        return false;
    }

    pet.m_anims.clear();
    AnimMeshVertexPetAnim::IndexList base;
    for (u32 a = 0; a < tpl->m_animNames.size(); ++a)
    {
        AnimMeshVertexPetAnim::IndexList list;
        if (!list.resize(partCount))
            return false;
        for (u32 i = 0; i < partCount; ++i)
        {
            const AnimMeshVertexPetPart& part = data.m_parts[i];
            list[i] = part.m_variant < 0
                          ? NoAnim
                          : findFriendly(*meshData, tpl->m_animNames[a], tpl->m_partNames[i], part.m_letter);
        }
        if (a == 0)
            base = list;
        pet.m_anims[StringID(tpl->m_animNames[a].cStr())] = list;
    }

    // The redirect table (four entries per quad value) starts as the
    // identity. Data with more texture coordinates than that gets identity
    // entries up to their count, so that the vertex fill never reads past
    // the table; those entries are never redirected.
    const u64 tableEntries = static_cast<u64>(meshData->m_quadValues.size()) * 4;
    const u64 entries = std::max<u64>(tableEntries, meshData->m_uvs.size());
    if (entries > 0xFFFFFFFFu || !pet.m_uvRedirect.resize(static_cast<u32>(entries)))
        return false;
    const u32 tableSize = static_cast<u32>(tableEntries);
    for (u32 k = 0; k < pet.m_uvRedirect.size(); ++k)
        pet.m_uvRedirect[k] = k;
    for (u32 i = 0; i < partCount; ++i)
    {
        const i32 variant = data.m_parts[i].m_variant;
        const AnimMeshVertex::FrameMeshInfo* frame = firstFrame(*meshData, base[i]);
        if (variant < 1 || frame == nullptr)
            continue;
        for (u32 p = frame->m_firstPatch;
             p < meshData->m_patches.size() &&
             static_cast<u64>(p) < static_cast<u64>(frame->m_firstPatch) + frame->m_patchCount;
             ++p)
        {
            // A texture index past the table or the alternatives stays as
            // it is.
            const u32 uv = meshData->m_patches[p].m_uvIndex;
            if (uv < tableSize && static_cast<u32>(variant) < alternativeCount(*meshData, uv))
                pet.m_uvRedirect[uv] = meshData->m_uvAlternatives[uv][static_cast<u32>(variant)];
        }
    }

    u32 count = 0;
    for (u32 index : base)
        if (index != NoAnim)
            ++count;
    const u32 first = m_meshVertexComponent->getRuntime().size();
    if (count > MaxPetInstances || first + count > MaxFirstInstance)
    {
        ZOR_LOG_ERROR("AnimMeshVertexPetComponent: a pet of %u instances from instance %u does not fit, not made",
                      count, first);
        return false;
    }
    instances.clear();
    if (!instances.resize(count))
        return false;
    pet.m_instanceCount = static_cast<u8>(count);
    pet.m_firstInstance = static_cast<u16>(first);
    return true;
}

u32 AnimMeshVertexPetComponent::addPet(const AnimMeshVertexPetData& data)
{
    if (m_meshVertexComponent == nullptr)
        return InvalidPet;
    RuntimeList instances;
    AnimMeshVertexPetAnim pet;
    if (!fillPetListAdnPetAnim(data, instances, pet))
        return InvalidPet;
    AnimMeshVertexComponent::RuntimeList& runtime = m_meshVertexComponent->getRuntime();
    const AnimMeshVertexPetAnim* petStorage = m_pets.data();
    if (!reserveFor(runtime, instances.size()) || !reserveFor(m_pets, 1))
        return InvalidPet;
    for (const SingleAnimDataRuntime& instance : instances)
    {
        runtime.push_back(instance);
        m_meshVertexComponent->computePartition(true);
    }
    m_pets.push_back(pet);
    const u32 index = m_pets.size() - 1;
    // The pets' tables move with the pet list: instances pointing at them
    // follow (a pet added after the others were set up draws at once).
    if (m_pets.data() != petStorage)
        updateAllUvRedirect();
    else
        pointAtRedirectTable(m_pets.back());

    const AnimMeshVertexPetComponent_Template* tpl = getPetTemplate();
    setPetAnim(index, StringID(tpl->m_animNames[0].cStr()));
    Transform3d placement;
    placement.setFrom(data.m_position, Vec2d(std::cos(data.m_angle), std::sin(data.m_angle)), data.m_scale,
                      data.m_flip);
    setPetTransform(index, placement);
    return index;
}

u32 AnimMeshVertexPetComponent::addRandomPet(const Vec3d& position)
{
    AnimMeshVertexPetData data;
    data.m_position = position;
    fillRandomPetData(data, false);
    return addPet(data);
}

void AnimMeshVertexPetComponent::fillRandomPetData(AnimMeshVertexPetData& data, bool allowAbsent)
{
    const AnimMeshVertexPetComponent_Template* tpl = getPetTemplate();
    if (tpl == nullptr)
        return;
    if (!s_petGenerator.m_seeded)
        seedRandomPetGenerator(static_cast<u32>(reinterpret_cast<uintptr_t>(this)));
    Seeder& generator = s_petGenerator.m_seeder;

    const u32 partCount = tpl->m_partNames.size();
    if (!data.m_parts.resize(partCount))
        return;
    const AnimMeshVertex* meshData = getData();
    for (u32 i = 0; i < partCount; ++i)
    {
        AnimMeshVertexPetPart& part = data.m_parts[i];
        part.m_letter = 'A';
        part.m_variant = -1;
        // Without animation names there is nothing to look up.
        if (meshData == nullptr || tpl->m_animNames.empty())
            continue;
        // The letters in turn while their animation exists, each with its
        // number of texture variants.
        u32 variants[LastLetter - 'A' + 1];
        u32 letters = 0;
        for (char letter = 'A'; letter <= LastLetter; ++letter)
        {
            const u32 anim = findFriendly(*meshData, tpl->m_animNames[0], tpl->m_partNames[i], letter);
            if (anim == NoAnim)
                break;
            u32 m = 0;
            const AnimMeshVertex::FrameMeshInfo* frame = firstFrame(*meshData, anim);
            if (frame != nullptr && frame->m_patchCount != 0 && frame->m_firstPatch < meshData->m_patches.size())
                m = alternativeCount(*meshData, meshData->m_patches[frame->m_firstPatch].m_uvIndex);
            variants[letters++] = m != 0 ? m : 1;
        }
        if (letters == 0)
            continue;
        // Nearest letter: the first and the last are half as likely.
        const u32 chosen = static_cast<u32>(static_cast<f32>(letters - 1) * generator.getFloat() + 0.5f);
        const u32 letterIndex = chosen < letters ? chosen : letters - 1;
        part.m_letter = static_cast<char>('A' + letterIndex);
        const u32 m = variants[letterIndex];
        const f32 r = generator.getFloat();
        part.m_variant =
            allowAbsent ? static_cast<i32>(static_cast<f32>(m + 1) * r) - 1 : static_cast<i32>(static_cast<f32>(m) * r);
    }
}

bool AnimMeshVertexPetComponent::getPetRange(u32 pet, u32& first, u32& count) const
{
    if (m_meshVertexComponent == nullptr || pet >= m_pets.size())
        return false;
    first = m_pets[pet].m_firstInstance;
    count = m_pets[pet].m_instanceCount;
    return count != 0 && first + count <= m_meshVertexComponent->getRuntime().size();
}

bool AnimMeshVertexPetComponent::setPetAnim(u32 pet, StringID name)
{
    if (m_meshVertexComponent == nullptr || pet >= m_pets.size())
        return false;
    const AnimMeshVertexPetAnim& petAnim = m_pets[pet];
    auto found = petAnim.m_anims.find(name);
    if (found == petAnim.m_anims.end())
        return false;
    const u32 first = petAnim.m_firstInstance;
    u32 next = 0;
    for (u32 index : (*found).second)
    {
        // Parts without an animation have no instance.
        if (index == NoAnim)
            continue;
        if (next >= petAnim.m_instanceCount)
            break;
        m_meshVertexComponent->setAMVAnim(first + next, index);
        ++next;
    }
    return true;
}

u32 AnimMeshVertexPetComponent::getPetNbFrames(u32 pet) const
{
    u32 first = 0;
    u32 count = 0;
    if (!getPetRange(pet, first, count))
        return 0xFFFFFFFFu;
    const AnimMeshVertex* meshData = getData();
    const u32 anim = m_meshVertexComponent->getRuntime()[first].m_anim;
    if (meshData == nullptr || anim >= meshData->getAnimCount())
        return 0;
    return meshData->m_animFrames[anim].size();
}

bool AnimMeshVertexPetComponent::setPetFrame(u32 pet, u32& frame)
{
    if (m_meshVertexComponent == nullptr || pet >= m_pets.size())
        return false;
    u32 first = 0;
    u32 count = 0;
    // A pet whose parts are all absent has nothing to set; that is no failure.
    if (!getPetRange(pet, first, count))
        return true;
    const u32 frames = getPetNbFrames(pet);
    if (frames != 0)
        frame %= frames;
    AnimMeshVertexComponent::RuntimeList& runtime = m_meshVertexComponent->getRuntime();
    for (u32 k = 0; k < count; ++k)
        runtime[first + k].m_frame = frame;
    return true;
}

bool AnimMeshVertexPetComponent::setPetTransform(u32 pet, const Transform3d& placement)
{
    if (m_meshVertexComponent == nullptr || pet >= m_pets.size())
        return false;
    u32 first = 0;
    u32 count = 0;
    if (!getPetRange(pet, first, count))
        return true;
    AnimMeshVertexComponent::RuntimeList& runtime = m_meshVertexComponent->getRuntime();
    for (u32 k = 0; k < count; ++k)
        runtime[first + k].m_transform = placement;
    return true;
}

void AnimMeshVertexPetComponent::sortPets()
{
    if (m_meshVertexComponent == nullptr || m_pets.empty())
        return;
    AnimMeshVertexComponent::RuntimeList& runtime = m_meshVertexComponent->getRuntime();
    // (pet, depth of its first instance); a pet without instances has
    // nothing to order and keeps its place outside the list.
    struct Entry
    {
        u32 m_pet;
        f32 m_depth;
    };
    vector<Entry> order;
    if (!order.reserve(m_pets.size()))
        return;
    for (u32 pet = 0; pet < m_pets.size(); ++pet)
    {
        u32 first = 0;
        u32 count = 0;
        if (getPetRange(pet, first, count))
            order.push_back(Entry{pet, runtime[first].m_transform.m_pos.z});
    }
    // Bubble passes: equal depths keep their order.
    bool swapped = false;
    for (bool again = true; again;)
    {
        again = false;
        for (u32 i = 1; i < order.size(); ++i)
        {
            if (order[i - 1].m_depth > order[i].m_depth)
            {
                const Entry earlier = order[i - 1];
                order[i - 1] = order[i];
                order[i] = earlier;
                again = true;
                swapped = true;
            }
        }
    }
    if (!swapped)
        return;
    // The instances that belong to no pet (authored on the mesh-vertex
    // component) keep their places at the front; the pets follow in order.
    // Dropping them would make authored instances vanish, and only when the
    // pets happened to be out of depth order.
    vector<u8> ofAPet;
    if (!ofAPet.resize(runtime.size(), 0))
        return;
    for (const Entry& entry : order)
    {
        const AnimMeshVertexPetAnim& pet = m_pets[entry.m_pet];
        for (u32 k = 0; k < pet.m_instanceCount && pet.m_firstInstance + k < runtime.size(); ++k)
            ofAPet[pet.m_firstInstance + k] = 1;
    }
    AnimMeshVertexComponent::RuntimeList sorted;
    if (!sorted.reserve(runtime.size()))
        return;
    for (u32 i = 0; i < runtime.size(); ++i)
    {
        if (ofAPet[i] == 0)
            sorted.push_back(runtime[i]);
    }
    for (const Entry& entry : order)
    {
        AnimMeshVertexPetAnim& pet = m_pets[entry.m_pet];
        const u32 first = pet.m_firstInstance;
        pet.m_firstInstance = static_cast<u16>(sorted.size());
        for (u32 k = 0; k < pet.m_instanceCount; ++k)
            sorted.push_back(runtime[first + k]);
    }
    runtime = sorted;
    m_meshVertexComponent->computePartition(true);
}

void AnimMeshVertexPetComponent::pointAtRedirectTable(const AnimMeshVertexPetAnim& pet)
{
    if (m_meshVertexComponent == nullptr)
        return;
    AnimMeshVertexComponent::RuntimeList& runtime = m_meshVertexComponent->getRuntime();
    const u32* table = pet.m_uvRedirect.empty() ? nullptr : pet.m_uvRedirect.data();
    for (u32 k = 0; k < pet.m_instanceCount && pet.m_firstInstance + k < runtime.size(); ++k)
        runtime[pet.m_firstInstance + k].m_uvRedirect = table;
}

void AnimMeshVertexPetComponent::updateAllUvRedirect()
{
    for (const AnimMeshVertexPetAnim& pet : m_pets)
        pointAtRedirectTable(pet);
}
} // namespace ZOR
