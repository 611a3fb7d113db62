#include "core/filereplace.h"

#include <boost/log/trivial.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zt {

namespace {

bool InGroup(gid_t group) {
    if (group == ::getegid()) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == group) return true;
    return false;
}

// Between the target's name and the writer's process id in a scratch file's name.
constexpr std::string_view kScratchMark = ".writing-";

// The new file beside the target, so that the rename stays on one file system; named by the
// process and a counter, so that two saves never share one.
class ScratchFile {
public:
    explicit ScratchFile(const std::filesystem::path& target) {
        static std::atomic<unsigned> counter = 0;
        for (int tries = 0; tries < 1000 && m_fd < 0; ++tries) {
            m_path = target;
            m_path += std::string(kScratchMark) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST) break;
        }
    }
    ~ScratchFile() {
        Close();
        if (!m_kept && !m_path.empty()) ::unlink(m_path.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }

    [[nodiscard]] bool WriteAll(std::span<const std::uint8_t> bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const auto written = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            done += static_cast<std::size_t>(written);
        }
        return true;
    }
    // Owner and group first: changing them clears the set-id bits that the mode then puts back.
    // Only root may give a file away; anyone else keeps what the system allows.
    void TakeOwnershipAndModeOf(const struct stat& old) {
        if (::fchown(m_fd, old.st_uid, old.st_gid) != 0) (void)::fchown(m_fd, static_cast<uid_t>(-1), old.st_gid);
        (void)::fchmod(m_fd, old.st_mode & 07777);
    }
    [[nodiscard]] bool SyncAndClose() {
        const bool synced = ::fsync(m_fd) == 0;
        return Close() && synced;
    }
    void Keep() { m_kept = true; }

private:
    bool Close() {
        if (m_fd < 0) return true;
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        return closed;
    }

    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_kept = false;
};

// The writer's process id when the name is that of a scratch file of the target, exactly as
// ScratchFile makes it: the target's name, the mark, the id and the counter, both in plain
// decimals. Nothing for any other name.
std::optional<pid_t> ScratchWriter(const std::string& name, const std::string& targetName) {
    const std::string prefix = targetName + std::string(kScratchMark);
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string rest = name.substr(prefix.size());
    const auto dash = rest.find('-');
    if (dash == std::string::npos) return std::nullopt;
    auto plainNumber = [](std::string_view digits) {
        return !digits.empty() && digits.size() <= 9 && digits[0] != '0' &&
               std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view id = std::string_view(rest).substr(0, dash);
    if (!plainNumber(id) || !plainNumber(std::string_view(rest).substr(dash + 1))) return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(id)));
}

// A process that is there but not ours to signal still runs.
bool ProcessRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// A save killed before its rename leaves its scratch file behind, as large as the file; the
// next save of the same file clears those of writers that have gone. A running writer's file,
// and anything that is not a plain file of exactly that name, stays.
void RemoveScratchFilesOfGoneWriters(const std::filesystem::path& target) {
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const std::string targetName = target.filename().string();
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const auto writer = ScratchWriter(name, targetName);
        if (!writer || *writer == ::getpid() || ProcessRuns(*writer)) continue;
        std::error_code kind;
        if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        if (::unlink(it->path().c_str()) == 0)
            BOOST_LOG_TRIVIAL(info) << "file " << it->path() << " removed: left by process " << *writer
                                    << ", which no longer runs";
    }
}

thread_local std::string lastFailure;

// A protected file or folder is told as such; any other failure as the system tells its cause,
// a full disk among them.
bool Refuse(const std::filesystem::path& path, const char* why, bool protection = false) {
    const std::string cause = std::strerror(errno);
    BOOST_LOG_TRIVIAL(error) << "file " << path << " not written: " << why << ": " << cause
                             << "; the previous file is kept";
    lastFailure = protection ? std::string(why) : cause;
    if (!lastFailure.empty()) lastFailure[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(lastFailure[0])));
    lastFailure += ".";
    return false;
}

// Writing through a link whose file is gone would make a file where the user may not look for
// it; the user is told where the link points instead.
bool RefuseDanglingLink(const std::filesystem::path& link) {
    std::error_code error;
    std::filesystem::path points = std::filesystem::read_symlink(link, error);
    if (points.is_relative()) points = (link.parent_path() / points).lexically_normal();
    const std::string where = error ? std::string("a file") : points.string();
    BOOST_LOG_TRIVIAL(error) << "file " << link << " not written: the link points to " << where
                             << ", which does not exist";
    lastFailure = "It is a link to " + where + ", which does not exist.";
    return false;
}

// After the rename, the folder's entry names the new file only once the folder is synced too.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) != 0)
        BOOST_LOG_TRIVIAL(warning) << "folder " << folder << " not synced: " << std::strerror(errno);
    ::close(fd);
}

}  // namespace

bool IsWriteProtected(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;
    const uid_t user = ::geteuid();
    if (user == 0) return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (status.st_uid == user) return (status.st_mode & S_IWUSR) == 0;
    if (InGroup(status.st_gid)) return (status.st_mode & S_IWGRP) == 0;
    return (status.st_mode & S_IWOTH) == 0;
}

std::string LastReplaceFailure() {
    return lastFailure;
}

bool ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    lastFailure.clear();
    std::error_code error;
    auto target = path;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
        target = std::filesystem::canonical(path, error);
        if (error == std::errc::no_such_file_or_directory) return RefuseDanglingLink(path);
        if (error) return Refuse(path, "the link cannot be followed");
    }
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    errno = EACCES;
    if (exists && IsWriteProtected(target)) return Refuse(path, "it is read-only", true);
    if (IsWriteProtected(folder)) return Refuse(path, "its folder is read-only", true);
    RemoveScratchFilesOfGoneWriters(target);
    ScratchFile file(target);
    if (!file.IsOpen()) return Refuse(path, "no new file can be made beside it");
    if (exists) file.TakeOwnershipAndModeOf(old);
    if (!file.WriteAll(bytes) || !file.SyncAndClose()) return Refuse(path, "the new file cannot be written");
    if (::rename(file.Path().c_str(), target.c_str()) != 0) return Refuse(path, "the new file cannot replace it");
    file.Keep();
    SyncFolder(folder);
    return true;
}

}  // namespace zt
