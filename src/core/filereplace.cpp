#include "core/filereplace.h"

#include <boost/log/trivial.hpp>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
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

// The new file beside the target, so that the rename stays on one file system; named by the
// process and a counter, so that two saves never share one. A file left over by a save that
// died is passed by.
class ScratchFile {
public:
    explicit ScratchFile(const std::filesystem::path& target) {
        static std::atomic<unsigned> counter = 0;
        for (int tries = 0; tries < 1000 && m_fd < 0; ++tries) {
            m_path = target;
            m_path += ".writing-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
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
        if (error) return Refuse(path, "the link cannot be followed");
    }
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    errno = EACCES;
    if (exists && IsWriteProtected(target)) return Refuse(path, "it is read-only", true);
    if (IsWriteProtected(folder)) return Refuse(path, "its folder is read-only", true);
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
