#pragma once

#include "../../core/file/FileTestSupport.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/display/material/GFXMaterialShaderManager.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <string>

// A template object's cooked bytes: its class id, then its fields.
template <typename T>
std::string cookTemplate(T& object)
{
    ZOR::ArchiveMemory archive;
    ZOR::CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    ZOR::StringID classId(T::GetClassCRCStatic());
    writer.SerializeFactoryClassNameStringID(classId);
    object.Serialize(&writer, ZOR::ESerialize_Data_Load);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

// A cooked-file folder with a file server and a binary template database
// installed as the engine's, for tests that load templates from files.
class CookedTemplateFolderTest : public ::testing::Test
{
protected:
    explicit CookedTemplateFolderTest(const char* root) : m_root(root)
    {
        ZOR::String8::createThreadsData();
        std::filesystem::create_directories(m_root / "documents");
        ZOR::DeviceFolders::setFolders((m_root / "documents/").c_str(), (m_root / "support/").c_str());
        m_server = new ZOR::FileServer();
        m_server->rebuildCookDepot(ZOR::Platform(ZOR::Platform::IOS));
        ZOR::registerDisplayTemplateClasses();
        m_database = new ZOR::TemplateDatabase();
        m_database->addLoadFlags(ZOR::TemplateDatabase::LoadFlag_Binary);
        m_previousDatabase = ZOR::Singletons::m_this->m_templateDatabase;
        ZOR::Singletons::m_this->m_templateDatabase = m_database;
    }
    ~CookedTemplateFolderTest() override
    {
        ZOR::Singletons::m_this->m_templateDatabase = m_previousDatabase;
        delete m_database;
        delete m_server;
        ZOR::DeviceFolders::clearFolders();
        ZOR::String8::deleteThreadsData();
    }

    // Writes the bytes as the cooked file of the source path.
    void writeCooked(const char* source, const std::string& bytes)
    {
        char cooked[ZOR::Path::TextBufferSize];
        m_server->getCookedName(ZOR::Path(source)).toBuffer(cooked);
        writeFileText(m_root / (std::string("documents/") + cooked), bytes);
    }

    TempFolder m_root;
    ZOR::FileServer* m_server = nullptr;
    ZOR::TemplateDatabase* m_database = nullptr;
    ZOR::TemplateDatabase* m_previousDatabase = nullptr;
};
