#pragma once

// Reading and writing a cooked template file the way the template database
// and the cooking tool do: the class id word, then the template's data.

#include "FuzzSupport.h"

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/StringID.h"
#include "engine/TemplateManager/TemplateDatabase.h"

#include <cstddef>
#include <memory>

namespace ZOR::Fuzz
{
// The template read from the bytes as the file 'path', or null when refused.
template <class T>
std::unique_ptr<T> readTemplateFile(const u8* data, size_t size, const char* path)
{
    ArchiveMemory archive(data, static_cast<i32>(size));
    TemplateObj* loaded =
        TemplateDatabase::readTemplate(archive, Path(path), TemplateDatabase::classInfoOf<T>(), nullptr);
    return std::unique_ptr<T>(static_cast<T*>(loaded));
}

// Writes the template as a cooked file into 'out'.
template <class T>
void writeTemplateFile(T& object, ArchiveMemory& out)
{
    CSerializerObjectBinary writer;
    writer.Init(&out, false);
    StringID classId(T::GetClassCRCStatic());
    writer.SerializeFactoryClassNameStringID(classId);
    object.Serialize(&writer, ESerialize_Data_Load);
}

// Writes the template and reads the file back, which must succeed.
template <class T>
std::unique_ptr<T> rereadTemplateFile(T& object, const char* path)
{
    ArchiveMemory archive;
    writeTemplateFile(object, archive);
    std::unique_ptr<T> again = readTemplateFile<T>(archive.getData(), static_cast<size_t>(archive.getLength()), path);
    check(again != nullptr);
    return again;
}
} // namespace ZOR::Fuzz
