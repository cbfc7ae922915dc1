#pragma once

#include "core/serializer/CSerializerObjectBinary.h"
#include "core/types.h"

// Load in place: an object tree is written once to count the memory its
// containers, strings and owned objects need, then read back into one block
// of that size, every piece taken in the same order. Streams of this form
// live within one run of the program and are never stored in files.
//
// Stream: u32 data version, u32 block size, then the tree as the binary
// serializer writes it, each object preceded by its u32 "sizeof".
//
// Reading hands out no piece beyond the counted block size: a piece that
// would pass its end fails the load. A reading pass may use less than the
// count (a member its owner's constructor already made is read where it is).

namespace ZOR
{
class CSerializerLoadInPlace : public CSerializerObjectBinary
{
public:
    static constexpr u32 KindFlags =
        ESerializerKind_ClassId | ESerializerKind_SizeRecord | ESerializerKind_Binary; // 0x19
    // Capacity of a caller's block that is not known.
    static constexpr u32 UnknownBlockSize = 0xFFFFFFFFu;

    CSerializerLoadInPlace();
    ~CSerializerLoadInPlace() override;

    // u32 length; reading points the string into the block (length + 1
    // bytes with a terminator); writing counts length + 1 bytes when the
    // length is not 0.
    void Serialize(const char* name, String8& value) override;
    using CSerializerObjectBinary::Serialize;

    // The binary Init, then the block size: writing stores a 0 for now
    // (close() replaces it by the count); reading reads the size and, when no
    // block is given, allocates one (category 73). A block that cannot be
    // allocated fails the load.
    void Init(ArchiveMemory* archive, bool ownsArchive) override;
    // The same reading into the caller's block. The stream comes from this
    // run's own writing pass, so the stored size is trusted to fit the block
    // unless blockCapacity is given: a stored size above it fails the load
    // and hands out nothing of the block.
    void Init(ArchiveMemory* archive, bool ownsArchive, u8* block, u32 blockCapacity = UnknownBlockSize);

    // Writing: stores the memory count in the size slot (once per Init) and
    // leaves the position just after it. Always forgets the block (it is not
    // released: it belongs to whoever loaded the tree).
    void close();

    // The root of the tree, first piece of the block (heap when no block);
    // null when the stream's head could not be read.
    template <typename T>
    T* allocRoot()
    {
        if (hasFailed())
            return nullptr;
        T* root = m_allocator.template allocObj<T>();
        if (!root)
            allocationFailed("root object");
        return root;
    }

    u8* getBlock() const { return m_block; }
    u32 getBlockSize() const { return m_blockSize; }
    u32 getCursor() const { return m_allocator.getCursor(); }
    bool isClosed() const { return m_closed; }

private:
    u8* m_block = nullptr;
    i32 m_sizeSlot = -1;
    bool m_closed = false;
    u32 m_blockSize = 0;
};
} // namespace ZOR
