/*
 * Works out where the data, saves and logs live on a Linux-style system, and reads and writes
 * whole text files. The resolvers try their sources in a fixed order, take the first that fits and
 * give an empty string when none does. A data folder found by searching must already exist,
 * whereas the save and log folders are created on the spot. Failures come back as return values,
 * with a message in the optional error string where the function takes one.
 */
#include "platform/Paths.h"

#include "platform/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Counts the parents beyond the executable's own folder, so up to five folders are looked at in
// all.
constexpr int kParentsToSearch = 4;
constexpr std::string_view kSaveFolderName = "merge-defense";

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so the caller moves on to its next source.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// weakly_canonical leaves a relative path relative when none of it exists yet.
std::string Absolute(const fs::path& p) {
    // Each step falls back on the last good form: the absolute path if resolving links fails, or
    // the path as given if even that could not be formed.
    std::error_code ec;
    const fs::path absolute = fs::absolute(p, ec);
    if (ec) return p.string();
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.string() : canonical.string();
}

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// Empty when neither the argument nor /proc gives a path, which makes ResolveDataDir skip its
// upward search.
fs::path ExecutableFolder(const std::string& exePath) {
    std::error_code ec;
    fs::path exe = exePath.empty() ? fs::read_symlink("/proc/self/exe", ec) : fs::path(exePath);
    if (ec || exe.empty()) return {};
    // argv[0] may be bare ("merge-defense" found on PATH): then /proc knows better.
    if (!exe.has_parent_path()) {
        fs::path self = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) exe = self;
    }
    return fs::absolute(exe, ec).parent_path();
}

// unique_ptr calls its deleter for non-null pointers only, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

void SetError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

}  // namespace

std::string ResolveDataDir(std::optional<std::string> flag, const std::string& exePath,
                           const std::vector<std::string>& installed) {
    if (flag && !flag->empty()) return Absolute(*flag);
    if (auto env = Env("MD_DATA_DIR")) return Absolute(*env);
    const fs::path exeFolder = ExecutableFolder(exePath);
    fs::path folder = exeFolder;
    // For an executable in /opt/g/build/bin this tries data in bin, build, g, opt and then the
    // root.
    for (int i = 0; !folder.empty() && i <= kParentsToSearch; ++i) {
        if (IsDirectory(folder / "data")) return Absolute(folder / "data");
        // The parent of "/" is "/" itself; without this test the root would be tried again until
        // the count ran out.
        if (!folder.has_parent_path() || folder.parent_path() == folder) break;
        folder = folder.parent_path();
    }
    for (const std::string& candidate : installed) {
        const fs::path path = fs::path(candidate).is_absolute() ? fs::path(candidate) : exeFolder / candidate;
        // An empty candidate would name the executable's folder itself, which exists, hence the
        // first test. Normalising turns /opt/bin/../share/g into /opt/share/g.
        if (!candidate.empty() && IsDirectory(path)) return Absolute(path.lexically_normal());
    }
    return {};
}

std::string ResolveSaveDir(std::optional<std::string> flag, std::string* error) {
    fs::path folder;
    if (flag && !flag->empty()) {
        folder = *flag;
    } else if (auto xdg = Env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        // Relative XDG paths are invalid by the XDG rules and are ignored.
        folder = fs::path(*xdg) / kSaveFolderName;
    } else if (auto home = Env("HOME")) {
        folder = fs::path(*home) / ".local" / "share" / kSaveFolderName;
    } else {
        const std::string message = "no save folder: neither XDG_DATA_HOME nor HOME is set";
        LogError(message);
        SetError(error, message);
        return {};
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories also returns false for a folder that was already there, so the error code
    // and a fresh look decide instead.
    if (ec || !IsDirectory(folder)) {
        const std::string message =
            "cannot create save folder " + folder.string() + ": " + (ec ? ec.message() : "not a folder");
        LogError(message);
        SetError(error, message);
        return {};
    }
    return Absolute(folder);
}

std::string ResolveLogDir() {
    fs::path folder;
    if (auto state = Env("XDG_STATE_HOME"); state && fs::path(*state).is_absolute())
        folder = fs::path(*state) / kSaveFolderName;
    else if (auto home = Env("HOME"))
        folder = fs::path(*home) / ".local" / "state" / kSaveFolderName;
    else
        return {};
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The error code is not consulted: what counts is whether the folder is there afterwards.
    return IsDirectory(folder) ? Absolute(folder) : std::string{};
}

bool IsSafeRelativePath(std::string_view path, bool canonical) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    // The bound includes path.size() so that a trailing slash yields a last, empty segment: "a/"
    // gives "a" at 0 and then "" at 2, which canonical refuses. For plain "a", start becomes 2,
    // past the size of 1, and the loop ends.
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..") return false;
        if (canonical && (segment.empty() || segment == ".")) return false;
        start = end + 1;
    }
    return true;
}

bool ReadTextFile(const std::string& path, std::string& out, std::string* error, bool* missing) {
    if (missing != nullptr) *missing = false;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        if (missing != nullptr) *missing = true;
        SetError(error, "file not found: " + path);
        return false;
    }
    // On Linux fopen can succeed on a directory and can block on a FIFO, so the type is settled
    // before opening.
    if (!fs::is_regular_file(status)) {
        SetError(error, "not a regular file: " + path);
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        SetError(error, "cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    std::string text;
    char buffer[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        // Tested before appending, so memory stays bounded even if the file grows while it is
        // read. A text of exactly the limit still passes.
        if (text.size() + got > kMaxTextFileBytes) {
            SetError(error, "file too large: " + path);
            return false;
        }
        text.append(buffer, got);
    }
    // fread gives 0 both at the end and on an error; only ferror tells them apart.
    if (std::ferror(file.get())) {
        SetError(error, "read error in " + path);
        return false;
    }
    // The caller's string is touched only here, so it keeps its old text after a failed read.
    out = std::move(text);
    return true;
}

bool WriteTextFileAtomic(const std::string& path, std::string_view text, std::string* error) {
    // Beside the target, so that the rename normally stays within one file system.
    const std::string temp = path + ".tmp";
    {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temp.c_str(), "wb"));
        if (!file) {
            SetError(error, "cannot write " + temp + ": " + std::strerror(errno));
            return false;
        }
        // The flush brings a failed buffered write to light here, while the target is still
        // untouched and the temporary can be dropped.
        if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() ||
            std::fflush(file.get()) != 0) {
            SetError(error, "write error in " + temp);
            file.reset();
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot replace " + path + ": " + std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
