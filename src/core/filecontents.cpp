#include "core/filecontents.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zt {

namespace {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    [[nodiscard]] int Fd() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

FileReadResult ReadFileContents(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    ReadOnlyFile file(path);
    if (file.Fd() < 0) return FileReadResult::CannotOpen;
    struct stat status {};
    // One byte past the size, so that the end is found without growing; a pipe or a file that
    // tells no size grows from a page.
    std::size_t room = 4096;
    if (::fstat(file.Fd(), &status) == 0 && status.st_size > 0) room = static_cast<std::size_t>(status.st_size) + 1;
    bytes.resize(room);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(2 * bytes.size());
        const auto got = ::read(file.Fd(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            bytes.clear();
            return FileReadResult::CannotRead;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return FileReadResult::Read;
}

}  // namespace zt
