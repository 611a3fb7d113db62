#pragma once
// What the built-in synthesizer asks of FluidSynth's library beyond its own functions.

namespace zt::midi {

// While it lives, the OpenMP parallel regions FluidSynth starts from this thread run on one
// thread. A SoundFont's samples are read no sooner on every core: the team's threads spin
// while they wait for each other, doubling the load's processor time, and on a busy machine
// they take that time from everything else. Without OpenMP it does nothing.
class OneOpenMpThread {
public:
    OneOpenMpThread();
    ~OneOpenMpThread();
    OneOpenMpThread(const OneOpenMpThread&) = delete;
    OneOpenMpThread& operator=(const OneOpenMpThread&) = delete;

private:
    void (*m_setThreads)(int) = nullptr;
    int m_previous = 0;
};

}  // namespace zt::midi
