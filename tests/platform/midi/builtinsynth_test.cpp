// The built-in synthesizer, rendered offline: no audio output, the sound read back from the
// synthesizer itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/midi/builtinsynth.h"
#include "platform/midi/midi.h"

namespace {

using zt::midi::BuiltInSynth;
using zt::midi::PackShortMessage;

constexpr int kRate = 44100;
// A held note at the default gain measures about 0.008; silence below a tenth of this.
constexpr double kSounding = 1e-3;
constexpr double kSilent = 1e-4;

std::string InstalledSoundFont() {
    return zt::midi::FindSoundFont("");
}

class OfflineSynth {
public:
    OfflineSynth() : m_synth(BuiltInSynth::Options{InstalledSoundFont(), BuiltInSynth::Output::None, kRate}) {}
    BuiltInSynth& operator*() { return m_synth; }
    BuiltInSynth* operator->() { return &m_synth; }

    // The next stretch of sound, left channel then right, as one run of samples.
    std::vector<float> Render(double seconds) {
        const int frames = static_cast<int>(seconds * kRate);
        std::vector<float> left(frames), right(frames);
        m_synth.Render(left.data(), right.data(), frames);
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }

private:
    BuiltInSynth m_synth;
};

double Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

class BuiltInSynthOffline : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(InstalledSoundFont().empty()) << "install timgm6mb-soundfont (scripts/packages.txt)";
    }
};

TEST_F(BuiltInSynthOffline, NoteSoundsUntilReleasedThenFallsSilent) {
    OfflineSynth synth;
    ASSERT_TRUE(synth->CanPlay()) << synth->GetStatus();
    EXPECT_FALSE(synth->HasAudio());
    EXPECT_LT(Rms(synth.Render(0.1)), 1e-5) << "silent before any note";
    ASSERT_EQ(synth->ShortMessage(PackShortMessage(0x90, 60, 100)), MMSYSERR_NOERROR);
    EXPECT_GT(Rms(synth.Render(0.5)), kSounding) << "the held note sounds";
    ASSERT_EQ(synth->ShortMessage(PackShortMessage(0x80, 60, 0)), MMSYSERR_NOERROR);
    synth.Render(3.0);  // the release and the reverberation die away
    EXPECT_LT(Rms(synth.Render(0.2)), kSilent) << "silent after the release tail";
}

// Where sounds start: the first sample of each 1 ms stretch that is four times as loud as the
// loudest of the 50 ms before it and clearly sounds.
std::vector<std::size_t> Onsets(const std::vector<float>& samples) {
    constexpr std::size_t kWindow = kRate / 1000;
    std::vector<double> peaks;
    for (std::size_t at = 0; at + kWindow <= samples.size(); at += kWindow) {
        double peak = 0;
        for (std::size_t i = at; i < at + kWindow; ++i)
            peak = std::max(peak, std::fabs(static_cast<double>(samples[i])));
        peaks.push_back(peak);
    }
    std::vector<std::size_t> onsets;
    for (std::size_t w = 0; w < peaks.size(); ++w) {
        double before = 0;
        for (std::size_t b = w >= 50 ? w - 50 : 0; b < w; ++b) before = std::max(before, peaks[b]);
        if (peaks[w] > 10 * kSounding && peaks[w] > 4 * before) onsets.push_back(w * kWindow);
    }
    return onsets;
}

// An output pulled on the test's clock as a sound server pulls: it keeps one block ahead of
// the clock, except while it stalls, after which it catches up at once.
class PulledSynth {
public:
    static constexpr int kBlock = 512;
    static constexpr std::chrono::microseconds kLatency{60'000};

    // sendAhead: how far ahead of their times the sender sends its messages.
    explicit PulledSynth(std::chrono::microseconds sendAhead = {})
        : synth(BuiltInSynth::Options{.soundFont = InstalledSoundFont(),
                                      .output = BuiltInSynth::Output::Caller,
                                      .sampleRate = kRate,
                                      .clock = [this] { return now; },
                                      .latency = kLatency,
                                      .sendAhead = sendAhead,
                                      .idleAfter = std::chrono::seconds(1)}) {}

    // Moves the clock on by a millisecond and pulls what the output would; whether sound is
    // still to come. A grown output keeps that much more ahead of the clock.
    bool Step(bool stalled = false) {
        now += 1000;
        bool sounding = true;
        const std::int64_t wanted = (now + grown.count()) * kRate / 1'000'000 + kBlock;
        while (!stalled && static_cast<std::int64_t>(heard.size()) < wanted) {
            std::vector<float> left(kBlock), right(kBlock);
            sounding = synth.Render(left.data(), right.data(), kBlock, grown);
            heard.insert(heard.end(), left.begin(), left.end());
        }
        return sounding;
    }

    // Pulls until `until`, sending each stroke as soon as the clock has passed its time (less
    // what the synthesizer takes ahead) plus its lateness, stamped with its time; `stalledAt`
    // tells whether the output stalls at a time, and may change the output before that step.
    void PlayStrokes(DWORD stroke, const std::vector<std::int64_t>& times, const std::vector<int>& lateMs,
                     std::int64_t until, const std::function<bool(PulledSynth&)>& stalledAt) {
        std::size_t sent = 0;
        const std::int64_t ahead = synth.SendAhead().count();
        const auto sendDue = [&] {
            while (sent < times.size() && now >= times[sent] - ahead + lateMs[sent] * 1000) {
                ASSERT_EQ(synth.ShortMessage(stroke, times[sent]), MMSYSERR_NOERROR);
                ++sent;
            }
        };
        sendDue();
        while (now < until) {
            Step(stalledAt(*this));
            sendDue();
        }
    }

    std::int64_t now = 0;  // microseconds
    std::chrono::microseconds grown{};
    std::vector<float> heard;
    BuiltInSynth synth;
};

// The runs of 1 ms or more of exact silence between the first and the last sound.
int SilentRuns(const std::vector<float>& samples) {
    const auto first = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
    const auto last = std::find_if(samples.rbegin(), samples.rend(), [](float s) { return s != 0.0f; }).base();
    int runs = 0;
    std::size_t zeros = 0;
    for (auto it = first; it < last; ++it) {
        zeros = *it == 0.0f ? zeros + 1 : 0;
        if (zeros == kRate / 1000) ++runs;
    }
    return runs;
}

// A sender that wakes late (a play timer on a busy machine) and an output that stalls for
// 40 ms: each stroke still sounds at its own time plus the latency, and the sound goes on
// without a gap.
TEST_F(BuiltInSynthOffline, StampedMessagesSoundAtTheirTimesHoweverLateTheyCome) {
    PulledSynth pulled;
    const DWORD stroke = PackShortMessage(0x99, 76, 127);  // a wood block on the drum channel
    const std::vector<int> lateMs = {0, 3, 17, 40, 9, 0, 30, 12, 5, 21, 44, 1};
    std::vector<std::int64_t> times;
    for (std::size_t k = 0; k < lateMs.size(); ++k) times.push_back(100'000 + static_cast<std::int64_t>(k) * 150'000);
    pulled.PlayStrokes(stroke, times, lateMs, 2'200'000,
                       [](PulledSynth& output) { return output.now >= 700'000 && output.now < 740'000; });
    const std::vector<std::size_t> onsets = Onsets(pulled.heard);
    ASSERT_EQ(onsets.size(), times.size());
    const auto frameOf = [](std::int64_t microseconds) { return static_cast<double>(microseconds) * kRate / 1e6; };
    // The first pull came at 1 ms: frames count from there.
    EXPECT_NEAR(static_cast<double>(onsets[0]), frameOf(times[0] - 1000 + PulledSynth::kLatency.count()),
                0.0015 * kRate);
    for (std::size_t k = 1; k < times.size(); ++k)
        EXPECT_NEAR(static_cast<double>(onsets[k] - onsets[0]), frameOf(times[k] - times[0]), 0.0015 * kRate)
            << "stroke " << k << ", " << lateMs[k] << " ms late";
    EXPECT_EQ(SilentRuns(pulled.heard), 0);
}

// An output that ran short grows its buffer by 90 ms and from then on asks that much further
// ahead: the strokes after it come 90 ms later than before, all on their times among
// themselves, the ones sent late included, and the sound goes on without a gap.
TEST_F(BuiltInSynthOffline, AGrownOutputMovesLaterMessagesByItsGrowthAndNoMore) {
    PulledSynth pulled;
    constexpr std::chrono::microseconds kGrowth{90'000};
    const DWORD stroke = PackShortMessage(0x99, 76, 127);
    const std::vector<int> lateMs = {0, 12, 3, 0, 18, 7, 0, 15};
    std::vector<std::int64_t> times;
    for (std::size_t k = 0; k < lateMs.size(); ++k) times.push_back(100'000 + static_cast<std::int64_t>(k) * 200'000);
    pulled.PlayStrokes(stroke, times, lateMs, 2'000'000, [&](PulledSynth& output) {
        // Between the fourth stroke (at 700 ms) and the fifth.
        if (output.now == 800'000) output.grown = kGrowth;
        return false;
    });
    const std::vector<std::size_t> onsets = Onsets(pulled.heard);
    ASSERT_EQ(onsets.size(), times.size());
    const auto frameOf = [](std::int64_t microseconds) { return static_cast<double>(microseconds) * kRate / 1e6; };
    for (std::size_t k = 1; k < times.size(); ++k) {
        const std::int64_t moved = k >= 4 ? kGrowth.count() : 0;
        EXPECT_NEAR(static_cast<double>(onsets[k] - onsets[0]), frameOf(times[k] - times[0] + moved), 0.0015 * kRate)
            << "stroke " << k;
    }
    EXPECT_EQ(SilentRuns(pulled.heard), 0);
}

// A sender that sends its strokes ahead by the latency, and an output that comes up 25 ms after
// the first stroke's time: that stroke sounds at the head of the output, the rest in step with
// it, the late ones included.
TEST_F(BuiltInSynthOffline, AnOutputThatStartsLateSoundsTheFirstMessageFirstAndTheRestInStep) {
    PulledSynth pulled(PulledSynth::kLatency);
    const DWORD stroke = PackShortMessage(0x99, 76, 127);
    const std::vector<int> lateMs = {0, 0, 9, 20, 3, 14};
    std::vector<std::int64_t> times;
    for (std::size_t k = 0; k < lateMs.size(); ++k) times.push_back(static_cast<std::int64_t>(k) * 150'000);
    pulled.PlayStrokes(stroke, times, lateMs, 1'200'000, [](PulledSynth& output) { return output.now <= 25'000; });
    const std::vector<std::size_t> onsets = Onsets(pulled.heard);
    ASSERT_EQ(onsets.size(), times.size());
    EXPECT_LT(onsets[0], 0.0015 * kRate) << "at the head";
    const auto frameOf = [](std::int64_t microseconds) { return static_cast<double>(microseconds) * kRate / 1e6; };
    for (std::size_t k = 1; k < times.size(); ++k)
        EXPECT_NEAR(static_cast<double>(onsets[k] - onsets[0]), frameOf(times[k] - times[0]), 0.0015 * kRate)
            << "stroke " << k;
    EXPECT_EQ(SilentRuns(pulled.heard), 0);
}

// A play stopped and started again at once: the new play's first note is timed before the end
// of what the last one sent ahead, but it was sent after the reset, and sounds after it.
TEST_F(BuiltInSynthOffline, ATimedMessageSentAfterAResetSoundsAfterIt) {
    PulledSynth pulled(PulledSynth::kLatency);
    pulled.synth.ShortMessage(PackShortMessage(0xC0, 19));  // an organ holds on as long as its note
    pulled.Step();
    pulled.synth.ShortMessage(PackShortMessage(0x90, 60, 100), pulled.now + 50'000);
    pulled.synth.Reset();
    pulled.synth.ShortMessage(PackShortMessage(0x90, 67, 100), pulled.now + 10'000);
    while (pulled.now < 500'000) pulled.Step();
    const std::vector<float> end(pulled.heard.end() - kRate / 10, pulled.heard.end());
    EXPECT_GT(Rms(end), kSounding) << "the new play's note holds on";
}

// A player that stops (closes its device) takes back what it sent ahead: its notes not yet
// begun never sound, a held one ends at once, and another sender's note still sounds.
TEST_F(BuiltInSynthOffline, ASenderThatStopsTakesBackWhatItSentAhead) {
    for (const bool otherSends : {false, true}) {
        SCOPED_TRACE(otherSends ? "with another sender" : "alone");
        PulledSynth pulled(PulledSynth::kLatency);
        const int player = 0;
        const int other = 0;
        pulled.synth.ShortMessage(PackShortMessage(0xC0, 19));  // an organ holds on as long as its note
        pulled.Step();
        pulled.synth.ShortMessage(PackShortMessage(0x90, 60, 100), pulled.now, &player);
        pulled.synth.ShortMessage(PackShortMessage(0x80, 60, 0), pulled.now + 400'000, &player);
        pulled.synth.ShortMessage(PackShortMessage(0x90, 64, 100), pulled.now + 100'000, &player);
        pulled.synth.ShortMessage(PackShortMessage(0xB0, 64, 127), pulled.now + 100'000, &player);  // sustain
        if (otherSends) pulled.synth.ShortMessage(PackShortMessage(0x90, 67, 100), pulled.now + 100'000, &other);
        while (pulled.now < 50'000) pulled.Step();
        pulled.synth.CancelAhead(&player);
        while (pulled.now < 1'500'000) pulled.Step();
        const std::vector<float> end(pulled.heard.end() - kRate / 5, pulled.heard.end());
        if (otherSends)
            EXPECT_GT(Rms(end), kSounding) << "the other sender's note holds on";
        else
            EXPECT_LT(Rms(end), kSilent) << "nothing the stopped player sent holds on";
    }
}

// A note played in through another device while a player sends ahead: it sounds at once, not
// after what the player sent.
TEST_F(BuiltInSynthOffline, AMessageWithoutATimeWaitsOnlyForItsOwnSender) {
    PulledSynth pulled(PulledSynth::kLatency);
    const int player = 0;
    const int keyboard = 0;
    pulled.Step();
    pulled.synth.ShortMessage(PackShortMessage(0x99, 76, 127), pulled.now + 300'000, &player);
    pulled.synth.ShortMessage(PackShortMessage(0x99, 77, 127), BuiltInSynth::kNow, &keyboard);
    while (pulled.now < 600'000) pulled.Step();
    const std::vector<std::size_t> onsets = Onsets(pulled.heard);
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_LT(onsets[0], 0.05 * kRate) << "the keyboard's note at once, long before the player's";
    EXPECT_NEAR(static_cast<double>(onsets[1]), 0.3 * kRate, 0.0015 * kRate) << "the player's on its time";
}

// Stop resets the output while notes it was sent still wait for their frames, some timed a
// little later than the reset itself: none of them may sound after it.
TEST_F(BuiltInSynthOffline, ResetSilencesNotesStillWaitingForTheirFrames) {
    PulledSynth pulled;
    pulled.Step();
    pulled.synth.ShortMessage(PackShortMessage(0x90, 60, 100), pulled.now);
    pulled.synth.ShortMessage(PackShortMessage(0x91, 67, 100));
    // A play timer's schedule may run a little ahead of the clock the reset is timed by; an
    // organ holds on for as long as its note does.
    pulled.synth.ShortMessage(PackShortMessage(0xC2, 19), pulled.now + 5'000);
    pulled.synth.ShortMessage(PackShortMessage(0x92, 72, 100), pulled.now + 5'000);
    pulled.synth.Reset();
    while (pulled.now < 3'500'000) pulled.Step();
    const std::vector<float> end(pulled.heard.end() - kRate / 5, pulled.heard.end());
    EXPECT_LT(Rms(end), kSilent) << "nothing holds on after the release";
}

// The output may stop once the sound has died away and nothing came for the idle time; the
// next message wants it again.
TEST_F(BuiltInSynthOffline, AfterTheSoundDiesAwayTheOutputMayStopUntilTheNextMessage) {
    PulledSynth pulled;
    pulled.synth.ShortMessage(PackShortMessage(0x90, 60, 100));
    while (pulled.now < 300'000) EXPECT_TRUE(pulled.Step());
    pulled.synth.ShortMessage(PackShortMessage(0x80, 60, 0));
    while (pulled.now < 1'200'000) EXPECT_TRUE(pulled.Step()) << "the idle time runs from the last message";
    bool sounding = true;
    while (sounding && pulled.now < 10'000'000) sounding = pulled.Step();
    EXPECT_FALSE(sounding) << "the release is over within seconds";
    pulled.synth.ShortMessage(PackShortMessage(0x90, 64, 100));
    EXPECT_TRUE(pulled.Step());
}

TEST_F(BuiltInSynthOffline, NoteOnWithVelocityZeroEndsTheNote) {
    OfflineSynth synth;
    synth->ShortMessage(PackShortMessage(0x90, 64, 100));
    synth.Render(0.3);
    synth->ShortMessage(PackShortMessage(0x90, 64, 0));
    synth.Render(3.0);
    EXPECT_LT(Rms(synth.Render(0.2)), kSilent);
}

// Two synthesizers given the same messages render the same sound, so a difference can only
// come from the program change.
TEST_F(BuiltInSynthOffline, ProgramChangeChangesTheSound) {
    auto play = [](int program) {
        OfflineSynth synth;
        if (program >= 0) synth->ShortMessage(PackShortMessage(0xC0, static_cast<BYTE>(program)));
        synth->ShortMessage(PackShortMessage(0x90, 72, 100));
        return synth.Render(0.4);
    };
    const std::vector<float> piano = play(-1);
    const std::vector<float> pianoAgain = play(0);
    const std::vector<float> flute = play(73);
    auto distance = [](const std::vector<float>& a, const std::vector<float>& b) {
        double diff = 0, size = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            diff += std::fabs(a[i] - b[i]);
            size += std::fabs(a[i]);
        }
        return diff / size;
    };
    EXPECT_LT(distance(piano, pianoAgain), 1e-6);
    EXPECT_GT(distance(piano, flute), 0.5);
    EXPECT_GT(Rms(flute), kSounding);
}

TEST_F(BuiltInSynthOffline, ResetSilencesHeldAndSustainedNotes) {
    OfflineSynth synth;
    synth->ShortMessage(PackShortMessage(0xB0, 64, 127));  // sustain pedal down
    synth->ShortMessage(PackShortMessage(0x91, 60, 100));
    synth->ShortMessage(PackShortMessage(0x81, 60, 0));
    synth.Render(0.2);
    synth->Reset();
    synth.Render(3.0);
    EXPECT_LT(Rms(synth.Render(0.2)), kSilent);
}

TEST_F(BuiltInSynthOffline, VolumeScalesTheSound) {
    auto loudness = [](DWORD volume) {
        OfflineSynth synth;
        synth->SetVolume(volume);
        synth->ShortMessage(PackShortMessage(0x90, 60, 100));
        return Rms(synth.Render(0.3));
    };
    const double full = loudness(0x0000FFFF);
    EXPECT_GT(full, kSounding);
    EXPECT_NEAR(loudness(0x00007FFF) / full, 0.5, 0.05);
    EXPECT_LT(loudness(0xFFFF0000), 1e-6) << "the high word is not the volume";
}

TEST_F(BuiltInSynthOffline, MessagesItCannotTakeAreRefused) {
    OfflineSynth synth;
    EXPECT_EQ(synth->ShortMessage(0x0000403C), MMSYSERR_INVALPARAM);
    EXPECT_EQ(synth->ShortMessage(0x000000F0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(synth->ShortMessage(0x000000F8), MMSYSERR_NOERROR);  // a clock means nothing to it
    const BYTE gmReset[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    EXPECT_EQ(synth->LongMessage(gmReset, sizeof gmReset), MMSYSERR_NOERROR);
    const BYTE noStart[] = {0x7E, 0x7F, 0xF7};
    EXPECT_EQ(synth->LongMessage(noStart, sizeof noStart), MMSYSERR_INVALPARAM);
    EXPECT_EQ(synth->LongMessage(nullptr, 4), MMSYSERR_INVALPARAM);
}

// With no SoundFont the synthesizer says so, takes messages without effect, and renders silence.
TEST(BuiltInSynthWithoutSoundFont, ReportsItAndStaysSilent) {
    for (const std::string& soundFont : {std::string(), std::string("/nonexistent/none.sf2")}) {
        BuiltInSynth synth(BuiltInSynth::Options{soundFont, BuiltInSynth::Output::None, kRate});
        EXPECT_FALSE(synth.CanPlay());
        const std::string status = synth.GetStatus();
        EXPECT_NE(status.find("Play.SoundFont"), std::string::npos) << status;
        const std::string named = soundFont.empty() ? std::string("timgm6mb-soundfont") : soundFont;
        EXPECT_NE(status.find(named), std::string::npos) << status;
        EXPECT_EQ(synth.ShortMessage(PackShortMessage(0x90, 60, 100)), MMSYSERR_NOERROR);
        std::vector<float> left(4410, 1.0f), right(4410, 1.0f);
        synth.Render(left.data(), right.data(), 4410);
        EXPECT_LT(Rms(left), 1e-6);
    }
}

TEST(BuiltInSynthSoundFonts, ConfiguredFileFirstThenTheFirstInstalledOne) {
    const std::string installed = InstalledSoundFont();
    EXPECT_EQ(zt::midi::FindSoundFont("/my/own.sf2"), "/my/own.sf2");
    EXPECT_EQ(zt::midi::FindSoundFont("", {"/nonexistent/a.sf2", "/nonexistent/b.sf2"}), "");
    ASSERT_FALSE(installed.empty());
    EXPECT_EQ(zt::midi::FindSoundFont("", {"/nonexistent/a.sf2", installed}), installed);
}

}  // namespace
