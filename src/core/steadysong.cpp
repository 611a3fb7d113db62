/*
 * Draws stamps from one atomic counter shared by all threads, while each thread holds its own
 * current job.
 */
#include "core/steadysong.h"

#include <atomic>

namespace zt {

namespace {

std::atomic<std::uint64_t> g_stamps{0};
thread_local std::uint64_t t_job = 0;

}  // namespace

// Incrementing before returning makes the first stamp 1, leaving 0 to mean no job.
std::uint64_t NewSteadyStamp() {
    return ++g_stamps;
}

std::uint64_t SteadySongJob() {
    return t_job;
}

SteadySongScope::SteadySongScope(std::uint64_t job) : m_saved(t_job) {
    t_job = job;
}

SteadySongScope::~SteadySongScope() {
    t_job = m_saved;
}

}  // namespace zt
