#include "gameplay/AI/BTs/BehaviorTree.h"

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerLoadInPlace.h"
#include "core/serializer/CSerializerObject.h"
#include "gameplay/AI/BTs/BTDecider.h"
#include "gameplay/AI/BTs/BTSequence.h"

namespace ZOR
{
namespace
{
// Whether a prototype node and everything below it can be read back as
// written: every node's class is in the runtime-node registry and every
// composite has one node per child reference (an instance pairs its children
// with the references by position).
bool prototypeFits(const BTNode* node, const ObjectFactory& factory)
{
    if (node == nullptr)
        return false;
    if (factory.getClassInfo(node->GetObjectClassCRC()) == nullptr)
    {
        ZOR_LOG_ERROR("behaviour tree: the node class %s is not in the runtime-node registry",
                      node->GetObjectClassName());
        return false;
    }
    u32 references = 0;
    u32 children = 0;
    if (node->IsClassCRC(BTDecider::GetClassCRCStatic()))
    {
        const BTDecider* decider = static_cast<const BTDecider*>(node);
        references = decider->getDeciderTemplate() ? decider->getDeciderTemplate()->m_children.size() : 0;
        children = decider->getChildCount();
        for (u32 i = 0; i < children; ++i)
            if (!prototypeFits(decider->getChild(i), factory))
                return false;
    }
    else if (node->IsClassCRC(BTSequence::GetClassCRCStatic()))
    {
        const BTSequence* sequence = static_cast<const BTSequence*>(node);
        references = sequence->getSequenceTemplate() ? sequence->getSequenceTemplate()->m_children.size() : 0;
        children = sequence->getChildCount();
        for (u32 i = 0; i < children; ++i)
            if (!prototypeFits(sequence->getChild(i), factory))
                return false;
    }
    return references == children;
}
} // namespace

// ---- BehaviorTree_Template

BehaviorTree_Template::~BehaviorTree_Template()
{
    m_root.deleteInlineTemplate();
    for (BTNode_Template*& node : m_nodes)
    {
        delete node;
        node = nullptr;
    }
    m_nodes.clear();
}

void BehaviorTree_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->OpenGroup("root"))
    {
        m_root.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("nodes", m_nodes, getBTNodeTemplateFactory(), flags);
}

const BTNode_Template* BehaviorTree_Template::getNodeFromRef(const BTNodeTemplate_Ref& ref) const
{
    return getUnconstNodeFromRef(ref);
}

BTNode_Template* BehaviorTree_Template::getUnconstNodeFromRef(const BTNodeTemplate_Ref& ref) const
{
    if (ref.m_template != nullptr)
        return ref.m_template;
    for (BTNode_Template* node : m_nodes)
        if (node != nullptr && node->getName() == ref.m_id)
            return node;
    return nullptr;
}

bool BehaviorTree_Template::onTemplateLoaded(bool hotReload, const Actor_Template* actorTemplate) const
{
    BTNode_Template* root = getUnconstNodeFromRef(m_root);
    if (root == nullptr)
        return false;
    return root->onTemplateLoaded(hotReload, this, actorTemplate);
}

void BehaviorTree_Template::onTemplateDelete(bool hotReload) const
{
    if (m_root.m_template != nullptr)
        m_root.m_template->onTemplateDelete(hotReload);
    for (BTNode_Template* node : m_nodes)
        if (node != nullptr)
            node->onTemplateDelete(hotReload);
}

// ---- BehaviorTree

BehaviorTree::~BehaviorTree()
{
    if (m_root != nullptr)
    {
        if (m_loadedInPlace)
            m_root->~BTNode();
        else
            delete m_root;
        m_root = nullptr;
    }
    m_blackboard.clear();
}

void BehaviorTree::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->SerializeObject("root", m_root, getBTNodeInstanceFactory(), flags);
}

void BehaviorTree::onEvent(Event* event)
{
    if (m_root != nullptr)
        m_root->onEvent(event);
}

void BehaviorTree::onBecomeActive()
{
    if (m_root != nullptr)
        m_root->onBecomeActive();
}

void BehaviorTree::onBecomeInactive()
{
    if (m_root != nullptr)
        m_root->onBecomeInactive();
}

void BehaviorTree::createFromTemplate(const BehaviorTree_Template* treeTemplate)
{
    m_template = treeTemplate;
    if (treeTemplate == nullptr || m_root != nullptr)
        return;
    const BTNode_Template* rootTemplate = treeTemplate->getNodeFromRef(treeTemplate->m_root);
    if (rootTemplate == nullptr)
        return;
    m_root = rootTemplate->createBTNode();
    if (m_root != nullptr)
        m_root->createFromTemplate(treeTemplate, rootTemplate);
}

void BehaviorTree::init(const BehaviorTree_Template* treeTemplate, Actor* actor)
{
    m_template = treeTemplate;
    m_actor = actor;
    if (m_root == nullptr || treeTemplate == nullptr)
        return;
    const BTNode_Template* rootTemplate = treeTemplate->getNodeFromRef(treeTemplate->m_root);
    if (rootTemplate != nullptr)
        m_root->init(this, rootTemplate);
}

void BehaviorTree::setLoadedInPlace()
{
    m_loadedInPlace = true;
    if (m_root != nullptr)
        m_root->setLoadedInPlace();
}

void BehaviorTree::update(f32 dt)
{
    if (m_root != nullptr)
        (void)m_root->update(dt);
}

void BehaviorTree::updateAnimInput()
{
    if (m_root != nullptr)
        m_root->updateAnimInput();
}

bool BehaviorTree::writeInstanceBlob(const BehaviorTree_Template& treeTemplate, ArchiveMemory& blob)
{
    blob.clear();
    ObjectFactory* factory = getBTNodeInstanceFactory();
    if (factory == nullptr)
    {
        ZOR_LOG_ERROR("behaviour tree: no node registry to write the instance blob with");
        return false;
    }
    bool written = false;
    {
        BehaviorTree prototype;
        prototype.createFromTemplate(&treeTemplate);
        if (prototype.m_root != nullptr && !prototypeFits(prototype.m_root, *factory))
        {
            ZOR_LOG_ERROR("behaviour tree: the tree cannot be read back from its instance blob");
            return false;
        }
        CSerializerLoadInPlace writer;
        writer.Init(&blob, false);
        writer.setDefaultFactory(factory);
        prototype.Serialize(&writer, ESerialize_Data_Save);
        writer.close();
        written = !writer.hasFailed() && !blob.hasFailed();
    }
    if (!written)
    {
        ZOR_LOG_ERROR("behaviour tree: the instance blob could not be written");
        blob.clear();
    }
    return written;
}

BehaviorTree* BehaviorTree::createInstanceFromBlob(ArchiveMemory& blob)
{
    if (blob.getLength() == 0)
    {
        ZOR_LOG_ERROR("behaviour tree: no instance blob to read");
        return nullptr;
    }
    blob.rewindForReading();
    CSerializerLoadInPlace reader;
    reader.Init(&blob, false);
    reader.setDefaultFactory(getBTNodeInstanceFactory());
    u8* block = reader.getBlock();
    BehaviorTree* tree = reader.allocRoot<BehaviorTree>();
    if (tree != nullptr)
        tree->Serialize(&reader, ESerialize_Data_Load);
    const bool failed = reader.hasFailed() || blob.hasFailed();
    reader.close();
    if (tree != nullptr && !failed && static_cast<void*>(tree) == static_cast<void*>(block))
    {
        tree->setLoadedInPlace();
        return tree;
    }
    ZOR_LOG_ERROR("behaviour tree: the instance blob could not be read");
    if (tree != nullptr)
    {
        // Whatever was read lives in the block: run destructors only.
        tree->setLoadedInPlace();
        tree->~BehaviorTree();
        if (static_cast<void*>(tree) != static_cast<void*>(block))
            Memory::free(tree);
    }
    Memory::free(block);
    return nullptr;
}

void BehaviorTree::destroyInstance(BehaviorTree* tree)
{
    if (tree == nullptr)
        return;
    tree->~BehaviorTree();
    Memory::free(tree);
}
} // namespace ZOR
