#pragma once

#include "core/serializer/CSerializerObject.h"
#include "core/types.h"

// The binary serializer: every value in its fixed big-endian form, in
// visiting order, over an ArchiveMemory. The stream starts with the u32 data
// version (1). Cooked data, saves, checkpoints and clones use this form.
//
// Reads are bounded by the archive: a read past the end of the data fails
// the archive and the serializer (hasFailed()), yields zeros and leaves every
// later read at zero. Well-formed streams read exactly as written.

namespace ZOR
{
class CSerializerObjectBinary : public CSerializerObject
{
public:
    static constexpr u32 KindFlags = ESerializerKind_ClassId | ESerializerKind_Binary; // 0x11

    CSerializerObjectBinary();
    // Bound at once (see Init).
    CSerializerObjectBinary(ArchiveMemory* archive, bool ownsArchive);
    ~CSerializerObjectBinary() override;

    void Serialize(const char* name, char& value) override;
    void Serialize(const char* name, u8& value) override;
    void Serialize(const char* name, i16& value) override;
    void Serialize(const char* name, i32& value) override;
    void Serialize(const char* name, u16& value) override;
    void Serialize(const char* name, u32& value) override;
    void Serialize(const char* name, u64& value) override;
    void Serialize(const char* name, f32& value) override;
    void Serialize(const char* name, f64& value) override;
    void Serialize(const char* name, bool& value) override;
    void Serialize(const char* name, Vec2d& value) override;
    void Serialize(const char* name, Vec3d& value) override;
    void Serialize(const char* name, Matrix44& value) override;
    void Serialize(const char* name, Color& value) override;
    void Serialize(const char* name, ColorInteger& value) override;
    void Serialize(const char* name, String8& value) override;
    void Serialize(const char* name, Angle& value) override;
    void Serialize(const char* name, AngleAmount& value) override;
    void Serialize(const char* name, Path& value) override;
    void Serialize(const char* name, StringID& value) override;
    void Serialize(const char* name, Platform& value) override;
    void Serialize(const char* name, ArchiveMemory& value) override;
    void Serialize(const char* name, ObjectRef& value) override;
    using CSerializerObject::Serialize;

    void SerializeEnumBegin(const char* name, i32& value) override;
    void SerializeFactoryClassNameStringID(StringID& classId) override;
    void SerializeFactoryClassNameString(String8& className) override;
    bool ReadArrayCount(const char* name, u32& count) override;
    bool WriteArrayCount(const char* name, u32 count) override;

    // Releases an owned archive, reset(), binds the archive (reading when the
    // archive reads), then serializes the u32 "dataVersion".
    void Init(ArchiveMemory* archive, bool ownsArchive) override;

    // Position 0 and reading mode on the bound archive, "dataVersion" read
    // back: the serializer then reads what it wrote.
    void rewindForReading();

    // Groups write nothing here, so arrays of numbers go through as one block
    // (each value big-endian).
    [[nodiscard]] bool serializeNumbers(void* data, u32 count, u32 elementSize) override;

    u32 getBytesLeft() const override;
    bool hasFailed() const override;
    void setFailed(const char* reason) override;

    ArchiveMemory* getArchive() const { return m_archive; }
    bool ownsArchive() const { return m_ownsArchive; }

protected:
    // For derived kinds (load in place).
    explicit CSerializerObjectBinary(u32 kindFlags);

    void releaseArchive();

    ArchiveMemory* m_archive = nullptr;
    bool m_ownsArchive = false;
};

// Copies an object's serialized state into another object of the same class:
// the source written with writeFlags, read back into the target with
// readFlags (callers pass 0x80 and 0x40). False when the read failed.
bool binaryCloneImpl(void (*write)(void* object, CSerializerObject* serializer, u32 flags), void* source, void* target,
                     u32 writeFlags, u32 readFlags);

template <typename T>
bool BinaryClone(T* source, T* target, u32 writeFlags, u32 readFlags)
{
    return binaryCloneImpl([](void* object, CSerializerObject* serializer, u32 flags)
                           { static_cast<T*>(object)->Serialize(serializer, flags); },
                           source, target, writeFlags, readFlags);
}
} // namespace ZOR
