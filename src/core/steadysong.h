#pragma once
// A print job lays each page out and then draws it, and the song does not change meanwhile:
// what is worked out from the song for a line of the page may be kept and used again, as long
// as the job's number is in force on the thread and the line has not been laid out anew.

#include <cstdint>

namespace zt {

// A number no job nor line layout had before in this process; never 0.
[[nodiscard]] std::uint64_t NewSteadyStamp();

// The number of the job in force on this thread; 0 outside any job, where nothing is kept.
[[nodiscard]] std::uint64_t SteadySongJob();

// Puts the job's number in force on this thread while it stands (0: none); the number in
// force before is back when it ends.
// What an object keeps for a print job, which a copy of the object does not take: the copy is
// another object, and what was worked out for the original is not its own.
template <typename T>
struct KeptForJob {
    T value{};
    KeptForJob() = default;
    KeptForJob(const KeptForJob&) {}
    KeptForJob& operator=(const KeptForJob&) { return *this; }
};

class SteadySongScope {
public:
    explicit SteadySongScope(std::uint64_t job);
    ~SteadySongScope();
    SteadySongScope(const SteadySongScope&) = delete;
    SteadySongScope& operator=(const SteadySongScope&) = delete;

private:
    std::uint64_t m_saved;
};

}  // namespace zt
