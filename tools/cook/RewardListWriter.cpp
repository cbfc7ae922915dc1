#include "cook/RewardListWriter.h"

#include "cook/JsonReader.h"

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/reward/RewardContainer_Template.h"
#include "engine/reward/RewardTrigger.h"

#include <cjson/cJSON.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace ZOR
{
namespace Cook
{
bool cookRewardList(const std::string& text, const std::string& where, std::vector<u8>& bytes, std::string& error)
{
    // The trigger classes are read through their factory.
    getRewardFactory();
    const JsonTree root = parseJson(text, where, error);
    if (!root)
        return false;
    if (!cJSON_IsObject(root.get()))
    {
        error = where + ": the description must be a JSON object";
        return false;
    }

    RewardContainer_Template list;
    JsonReader reader(root.get(), where);
    list.Serialize(&reader, ESerialize_Data_Load);
    if (reader.hasFailed())
    {
        error = reader.failure();
        if (error.rfind(where, 0) != 0)
            error = where + ": " + error;
        return false;
    }
    const std::vector<std::string> unused = reader.unusedKeys();
    if (!unused.empty())
    {
        error = where + ": no field reads \"" + unused.front() + "\"";
        return false;
    }

    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    StringID storedId(RewardContainer_Template::GetClassCRCStatic());
    writer.SerializeFactoryClassNameStringID(storedId);
    list.Serialize(&writer, ESerialize_Data_Load);
    if (writer.hasFailed())
    {
        error = where + ": writing the reward list failed";
        return false;
    }
    const u8* data = archive.getData();
    bytes.assign(data, data + archive.getLength());
    return true;
}

bool writeRewardList(const std::string& descriptionFile, const std::string& outFile, std::string& error)
{
    return cookDescriptionFile(descriptionFile, outFile, &cookRewardList, error);
}
} // namespace Cook
} // namespace ZOR
