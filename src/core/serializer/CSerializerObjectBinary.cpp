#include "core/serializer/CSerializerObjectBinary.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/math/Angle.h"
#include "core/math/Color.h"
#include "core/math/ColorInteger.h"
#include "core/math/Matrix44.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/system/Platform.h"

#include <cstring>

namespace ZOR
{
CSerializerObjectBinary::CSerializerObjectBinary() : CSerializerObjectBinary(KindFlags) {}

CSerializerObjectBinary::CSerializerObjectBinary(u32 kindFlags)
{
    m_kindFlags = kindFlags;
    m_countNextObject = true;
    m_dataVersion = 1;
}

CSerializerObjectBinary::CSerializerObjectBinary(ArchiveMemory* archive, bool ownsArchive)
    : CSerializerObjectBinary(KindFlags)
{
    Init(archive, ownsArchive);
}

CSerializerObjectBinary::~CSerializerObjectBinary()
{
    releaseArchive();
}

void CSerializerObjectBinary::releaseArchive()
{
    if (m_ownsArchive)
        delete m_archive;
    m_archive = nullptr;
    m_ownsArchive = false;
}

void CSerializerObjectBinary::Init(ArchiveMemory* archive, bool ownsArchive)
{
    if (archive != m_archive)
        releaseArchive();
    reset();
    m_failed = false;
    m_archive = archive;
    m_ownsArchive = archive && ownsArchive;
    m_reading = archive && archive->isReading();
    if (archive)
        Serialize("dataVersion", m_dataVersion);
}

void CSerializerObjectBinary::rewindForReading()
{
    if (!m_archive)
        return;
    m_archive->rewindForReading();
    m_reading = true;
    Serialize("dataVersion", m_dataVersion);
}

u32 CSerializerObjectBinary::getBytesLeft() const
{
    if (!m_archive || !m_reading)
        return 0xFFFFFFFFu;
    return static_cast<u32>(m_archive->getBytesLeft());
}

bool CSerializerObjectBinary::hasFailed() const
{
    return m_failed || (m_archive && m_archive->hasFailed());
}

void CSerializerObjectBinary::setFailed(const char* reason)
{
    if (m_archive && !m_archive->hasFailed())
    {
        // The archive logs its first failure and yields zeros from now on.
        // The reason is text, never a format.
        m_archive->setFailed("Serializer: %s", reason ? reason : "failed");
        m_failed = true;
        return;
    }
    CSerializerObject::setFailed(reason);
}

namespace
{
template <typename T>
void swapNumbers(u8* out, const u8* in, u32 count)
{
    for (u32 i = 0; i < count; ++i)
        for (u32 b = 0; b < sizeof(T); ++b)
            out[i * sizeof(T) + b] = in[i * sizeof(T) + sizeof(T) - 1 - b];
}

// Copies count numbers of a size, reversing the bytes of each.
void copyReversed(u8* out, const u8* in, u32 count, u32 elementSize)
{
    switch (elementSize)
    {
    case 1:
        std::memcpy(out, in, count);
        break;
    case 2:
        swapNumbers<u16>(out, in, count);
        break;
    case 4:
        swapNumbers<u32>(out, in, count);
        break;
    default:
        swapNumbers<u64>(out, in, count);
        break;
    }
}
} // namespace

bool CSerializerObjectBinary::serializeNumbers(void* data, u32 count, u32 elementSize)
{
    if (!m_archive || (elementSize != 1 && elementSize != 2 && elementSize != 4 && elementSize != 8))
        return false;
    u8* values = static_cast<u8*>(data);
    const u64 bytes = static_cast<u64>(count) * elementSize;
    if (m_archive->isReading())
    {
        if (hasFailed() || bytes > static_cast<u64>(m_archive->getBytesLeft()))
        {
            // Element by element: the first read past the end fails the
            // archive and the rest read as zeros.
            return false;
        }
        copyReversed(values, m_archive->getData() + m_archive->getPosition(), count, elementSize);
        m_archive->setPosition(m_archive->getPosition() + static_cast<i32>(bytes));
        return true;
    }
    // Written through a small buffer, a chunk at a time.
    u8 chunk[1024];
    const u32 perChunk = static_cast<u32>(sizeof(chunk)) / elementSize;
    for (u32 done = 0; done < count;)
    {
        const u32 n = count - done < perChunk ? count - done : perChunk;
        copyReversed(chunk, values + static_cast<u64>(done) * elementSize, n, elementSize);
        m_archive->serializeInternalWrite(chunk, static_cast<i32>(n * elementSize));
        done += n;
    }
    return true;
}

namespace
{
template <typename T>
inline void scalar(ArchiveMemory* archive, T& value)
{
    if (archive)
        archive->serialize(value);
}
} // namespace

void CSerializerObjectBinary::Serialize(const char*, char& value)
{
    scalar(m_archive, value);
}
void CSerializerObjectBinary::Serialize(const char*, u8& value)
{
    scalar(m_archive, value);
}
void CSerializerObjectBinary::Serialize(const char*, i16& value)
{
    scalar(m_archive, value);
}
void CSerializerObjectBinary::Serialize(const char*, i32& value)
{
    scalar(m_archive, value);
}
void CSerializerObjectBinary::Serialize(const char*, u16& value)
{
    scalar(m_archive, value);
}
void CSerializerObjectBinary::Serialize(const char*, u32& value)
{
    scalar(m_archive, value);
}
void CSerializerObjectBinary::Serialize(const char*, u64& value)
{
    scalar(m_archive, value);
}
void CSerializerObjectBinary::Serialize(const char*, f32& value)
{
    scalar(m_archive, value);
}
void CSerializerObjectBinary::Serialize(const char*, f64& value)
{
    scalar(m_archive, value);
}

void CSerializerObjectBinary::Serialize(const char*, bool& value)
{
    u32 raw = value ? 1u : 0u;
    scalar(m_archive, raw);
    if (m_reading)
        value = raw != 0;
}

void CSerializerObjectBinary::Serialize(const char*, Vec2d& value)
{
    if (m_archive)
        value.serialize(*m_archive);
}

void CSerializerObjectBinary::Serialize(const char*, Vec3d& value)
{
    if (m_archive)
        value.serialize(*m_archive);
}

void CSerializerObjectBinary::Serialize(const char*, Matrix44& value)
{
    if (m_archive)
        value.serialize(*m_archive);
}

void CSerializerObjectBinary::Serialize(const char*, Color& value)
{
    if (m_archive)
        value.serialize(*m_archive);
}

void CSerializerObjectBinary::Serialize(const char*, ColorInteger& value)
{
    if (m_archive)
        value.serialize(*m_archive);
}

void CSerializerObjectBinary::Serialize(const char*, String8& value)
{
    if (!m_archive)
        return;
    if (!value.serialize(*m_archive) && m_reading)
        setFailed("a string does not fit in the data left");
}

void CSerializerObjectBinary::Serialize(const char*, Angle& value)
{
    scalar(m_archive, value.m_angle);
}

void CSerializerObjectBinary::Serialize(const char*, AngleAmount& value)
{
    scalar(m_archive, value.m_angle);
}

void CSerializerObjectBinary::Serialize(const char*, Path& value)
{
    if (!m_archive)
        return;
    if (!value.serialize(*m_archive) && m_reading)
        setFailed("a path does not fit in the data left");
}

void CSerializerObjectBinary::Serialize(const char*, StringID& value)
{
    u32 id = value.getId();
    scalar(m_archive, id);
    if (m_reading)
        value.setId(id);
}

void CSerializerObjectBinary::Serialize(const char*, Platform& value)
{
    u32 id = static_cast<u32>(value.getId());
    scalar(m_archive, id);
    if (m_reading)
        value = Platform::find(static_cast<Platform::Id>(id));
}

void CSerializerObjectBinary::Serialize(const char*, ArchiveMemory& value)
{
    if (m_archive)
        value.serialize(*m_archive);
}

void CSerializerObjectBinary::Serialize(const char*, ObjectRef& value)
{
    u32 handle = value.getValue();
    scalar(m_archive, handle);
    if (m_reading)
        value.setValue(handle);
}

void CSerializerObjectBinary::SerializeEnumBegin(const char*, i32& value)
{
    scalar(m_archive, value);
}

void CSerializerObjectBinary::SerializeFactoryClassNameStringID(StringID& classId)
{
    Serialize("NAME", classId);
}

void CSerializerObjectBinary::SerializeFactoryClassNameString(String8& className)
{
    Serialize("NAME", className);
}

bool CSerializerObjectBinary::ReadArrayCount(const char* name, u32& count)
{
    Serialize(name, count);
    return true;
}

bool CSerializerObjectBinary::WriteArrayCount(const char* name, u32 count)
{
    // Reading skips the stored count.
    Serialize(name, count);
    return true;
}

bool binaryCloneImpl(void (*write)(void* object, CSerializerObject* serializer, u32 flags), void* source, void* target,
                     u32 writeFlags, u32 readFlags)
{
    ArchiveMemory archive;
    archive.reserve(40);
    CSerializerObjectBinary serializer(&archive, false);
    write(source, &serializer, writeFlags);
    serializer.rewindForReading();
    write(target, &serializer, readFlags);
    if (serializer.hasFailed())
    {
        ZOR_LOG_ERROR("BinaryClone: the copy could not be read back");
        return false;
    }
    return true;
}
} // namespace ZOR
