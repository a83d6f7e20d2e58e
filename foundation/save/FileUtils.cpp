/*
 * Reads, hashes and copies whole files by path. Filesystem errors are taken through
 * std::error_code overloads instead of exceptions, and callers see only an empty string or false.
 */
#include "foundation/save/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Log.h"
#include "platform/Md5.h"

namespace game {

std::string FileUtils::ReadText(const std::string& filename) {
    std::error_code ec;
    // exists() with an error code returns false when the check itself fails, so such a path counts
    // as absent and is not logged.
    if (filename.empty() || !std::filesystem::exists(filename, ec)) return {};
    if (!std::filesystem::is_regular_file(filename, ec)) {
        platform::LogError("ReadText: \"" + filename + "\" is not a file");
        return {};
    }
    // Binary mode turns off newline translation, so the text keeps the file's exact bytes.
    std::ifstream in(filename, std::ios::binary);
    if (!in) {
        platform::LogError("ReadText: cannot open \"" + filename + "\"");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        platform::LogError("ReadText: reading \"" + filename + "\" failed");
        return {};
    }
    return text.str();
}

std::string FileUtils::GetMD5(const std::string& filename) {
    std::error_code ec;
    if (filename.empty() || !std::filesystem::exists(filename, ec)) return {};
    return platform::Md5FileHex(filename);
}

bool FileUtils::Copy(const std::string& src, const std::string& dest) {
    std::error_code ec;
    // overwrite_existing is needed because copy_file otherwise reports an error when `dest`
    // already exists.
    std::filesystem::copy_file(src, dest, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        platform::LogError("Copy \"" + src + "\" to \"" + dest + "\" failed: " + ec.message());
        return false;
    }
    return true;
}

}  // namespace game
