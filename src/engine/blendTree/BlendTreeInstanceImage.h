#pragma once

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerLoadInPlace.h"
#include "core/types.h"

// The instance image of a blend tree template: the runtime tree made from the
// template once, written in the load-in-place form. Every owner instance
// reads the image into one block of its own, holding the tree and all its
// nodes, lists and transitions, so that no node is allocated on its own. The
// owner template builds the image once; the tree read from it is then bound
// with init like any other.

namespace ZOR
{
template <class Tree>
class BlendTreeInstanceImage
{
public:
    using Template = typename Tree::Template;

    BlendTreeInstanceImage() = default;
    BlendTreeInstanceImage(const BlendTreeInstanceImage&) = delete;
    BlendTreeInstanceImage& operator=(const BlendTreeInstanceImage&) = delete;

    // Writes a scratch tree made from treeTemplate, its nodes named through
    // the template's registry of runtime nodes. False (logged) when the
    // image cannot be written.
    bool build(const Template& treeTemplate)
    {
        m_image.clear();
        m_built = false;
        ObjectFactory* factory = treeTemplate.m_nodeInstanceFactory;
        {
            Tree scratch;
            scratch.createFromTemplate(&treeTemplate);
            CSerializerLoadInPlace writer;
            writer.Init(&m_image, false);
            writer.setDefaultFactory(factory);
            scratch.Serialize(&writer, ESerialize_Data_Save);
            writer.close();
            m_blockSize = writer.getMemCount().get();
            m_built = !writer.hasFailed() && !m_image.hasFailed();
            scratch.free();
        }
        m_factory = factory;
        if (!m_built)
            ZOR_LOG_ERROR("blend tree: the instance image could not be written");
        return m_built;
    }

    // A new tree read from the image into one block of its own, the tree
    // at its start; null (logged) without an image or when it cannot be
    // read. Release it with destroyInstance. Reads go through the image's
    // own read position: one thread at a time, like tree updates.
    Tree* createInstance()
    {
        if (!m_built)
        {
            ZOR_LOG_ERROR("blend tree: no instance image to read");
            return nullptr;
        }
        m_image.rewindForReading();
        CSerializerLoadInPlace reader;
        reader.Init(&m_image, false);
        reader.setDefaultFactory(m_factory);
        u8* block = reader.getBlock();
        Tree* tree = reader.template allocRoot<Tree>();
        if (tree != nullptr)
            tree->Serialize(&reader, ESerialize_Data_Load);
        reader.close();
        if (tree != nullptr && !reader.hasFailed() && static_cast<void*>(tree) == static_cast<void*>(block))
            return tree;
        ZOR_LOG_ERROR("blend tree: the instance image could not be read");
        if (tree != nullptr)
        {
            tree->free();
            tree->~Tree();
        }
        Memory::free(block);
        return nullptr;
    }

    // Frees the nodes, destroys the tree and releases its block.
    static void destroyInstance(Tree* tree)
    {
        if (tree == nullptr)
            return;
        tree->free();
        tree->~Tree();
        Memory::free(tree);
    }

    bool isBuilt() const { return m_built; }
    // Bytes of the written image.
    u32 getImageBytes() const { return static_cast<u32>(m_image.getLength()); }
    // Bytes of the block each instance takes.
    u32 getBlockSize() const { return m_blockSize; }

private:
    ArchiveMemory m_image;
    ObjectFactory* m_factory = nullptr;
    u32 m_blockSize = 0;
    bool m_built = false;
};
} // namespace ZOR
