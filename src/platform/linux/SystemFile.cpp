#include "platform/linux/SystemFile.h"

#include <fstream>

namespace quaylo::platform::linux_files {

namespace fs = std::filesystem;

bool replaceFile(const fs::path &file, const std::string &content, std::string &error)
{
    std::error_code failure;
    fs::create_directories(file.parent_path(), failure);
    const fs::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out.flush()) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, failure);
    fs::rename(temporary, file, failure);
    if (failure) {
        error = "cannot replace " + file.string() + ": " + failure.message();
        return false;
    }
    return true;
}

} // namespace quaylo::platform::linux_files
