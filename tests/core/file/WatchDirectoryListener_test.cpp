#include "core/file/DeviceFolders.h"
#include "core/file/File.h"
#include "core/file/Path.h"
#include "core/file/WatchDirectoryListener.h"
#include "core/string/String8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
class RecordingListener : public WatchDirectoryListener
{
public:
    void onModifiedFile(const Path& path) override { modified.push_back(path.getBasename()); }
    std::vector<std::string> modified;
};

bool stillServed(const Path& path)
{
    return std::strcmp(path.getBasename(), "kept.png") == 0;
}

TEST(WatchDirectoryListener, DeletedFileStillFoundIsReportedModified)
{
    RecordingListener listener;
    listener.addWatchedDirectory(String8("world/"));
    ASSERT_EQ(listener.getWatchedDirectories().size(), 1u);

    listener.onDeleteFile(Path("world/kept.png"));
    EXPECT_TRUE(listener.modified.empty()); // no file manager: nothing is found

    WatchDirectoryListener::setFileExistsQuery(&stillServed);
    listener.onDeleteFile(Path("world/kept.png"));
    listener.onDeleteFile(Path("world/gone.png"));
    WatchDirectoryListener::setFileExistsQuery(nullptr);
    EXPECT_EQ(listener.modified, std::vector<std::string>{"kept.png"});
}

int recordResult(FileOperation, int result)
{
    return result + 1;
}

TEST(File, OperationResultCallbackIsStoredAndSwapped)
{
    EXPECT_EQ(File::setOnFileOperationResultCallback(&recordResult), nullptr);
    EXPECT_EQ(File::ms_onFileOperationResultCallback, &recordResult);
    EXPECT_EQ(File::setOnFileOperationResultCallback(nullptr), &recordResult);
}

TEST(DeviceFolders, FoldersAreSetClearedAndBounded)
{
    DeviceFolders::setFolders("/home/app/Documents/", "/home/app/Library/Application Support/");
    EXPECT_TRUE(DeviceFolders::hasFolders());
    String8 folder;
    DeviceFolders::getApplicationSupportFolder(folder);
    EXPECT_STREQ(folder.cStr(), "/home/app/Library/Application Support/");

    const std::string tooLong(DeviceFolders::MaxFolderLength, 'x');
    testing::internal::CaptureStderr();
    DeviceFolders::setFolders(tooLong.c_str(), "/s/");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
    EXPECT_FALSE(DeviceFolders::hasFolders());

    DeviceFolders::setFolders("/d/", nullptr);
    DeviceFolders::getDocumentsFolder(folder);
    EXPECT_STREQ(folder.cStr(), "/d/");
    DeviceFolders::getApplicationSupportFolder(folder);
    EXPECT_TRUE(folder.isEmpty());
    DeviceFolders::setFolders("", "/s/");
    EXPECT_FALSE(DeviceFolders::hasFolders());
}
} // namespace
