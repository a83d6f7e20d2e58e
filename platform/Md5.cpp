/*
 * Computes MD5 through OpenSSL's EVP interface, in one call for bytes in memory and in chunks for
 * a file, and both ways end in ToHex. Failures return an empty string, which cannot be mistaken
 * for a digest.
 */
#include "platform/Md5.h"

#include "platform/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <openssl/evp.h>

namespace platform {

namespace {

struct ContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
// unique_ptr skips its deleter for null, so a failed fopen does not reach fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Writes two digits for each byte, high half first: 0x3f becomes "3f", and MD5's 16 bytes become
// 32 digits.
std::string ToHex(const unsigned char* digest, unsigned length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(static_cast<std::size_t>(length) * 2, '0');
    for (unsigned i = 0; i < length; ++i) {
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    return out;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        LogError("MD5 digest failed");
        return {};
    }
    return ToHex(digest, length);
}

std::string Md5FileHex(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        // A missing file is an ordinary answer and stays out of the log.
        if (errno != ENOENT) LogError("MD5 of " + path + ": " + std::strerror(errno));
        return {};
    }
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) {
        LogError("MD5 digest failed");
        return {};
    }
    // Reading in 64 KiB pieces keeps memory use constant whatever the file's size.
    char buffer[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        if (EVP_DigestUpdate(ctx.get(), buffer, got) != 1) {
            LogError("MD5 digest failed");
            return {};
        }
    }
    // fread returns 0 both at the end and on an error; without this check a partly read file would
    // yield a plausible but wrong digest.
    if (std::ferror(file.get())) {
        LogError("MD5 of " + path + ": read error");
        return {};
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
        LogError("MD5 digest failed");
        return {};
    }
    return ToHex(digest, length);
}

}  // namespace platform
