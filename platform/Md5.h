#pragma once
// MD5 digests as 32 lower-case hex digits: hashed store keys and file checks.

#include <string>
#include <string_view>

namespace platform {

[[nodiscard]] std::string Md5Hex(std::string_view bytes);
// Digest of a file's bytes; empty when the file is absent, empty and logged when it cannot be read.
[[nodiscard]] std::string Md5FileHex(const std::string& path);

}  // namespace platform
