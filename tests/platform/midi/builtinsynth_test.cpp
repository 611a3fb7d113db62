// The built-in synthesizer, rendered offline: no audio output, the sound read back from the
// synthesizer itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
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

// A new output's first stretch of sound may be held back by the sound server: it counts as
// heard only once sound has been pulled for a while, and waiting for that ends when it is.
TEST_F(BuiltInSynthOffline, TheSoundCountsAsHeardOnlyOnceItHasBeenPulledForAWhile) {
    std::int64_t now = 0;  // microseconds
    BuiltInSynth synth(
        BuiltInSynth::Options{InstalledSoundFont(), BuiltInSynth::Output::Caller, kRate, [&] { return now; }});
    std::vector<float> left(512), right(512);
    EXPECT_FALSE(synth.IsAudible()) << "nothing pulled yet";
    EXPECT_FALSE(synth.WaitUntilAudible(std::chrono::milliseconds(20)));
    // The output's first pulls come at once (it fills its buffer), then it stalls for 2 s.
    for (int i = 0; i < 8; ++i) synth.Render(left.data(), right.data(), 512);
    now += 50'000;
    synth.Render(left.data(), right.data(), 512);
    EXPECT_FALSE(synth.IsAudible()) << "the first stretch may still be held back";
    now += 2'000'000;
    synth.Render(left.data(), right.data(), 512);
    EXPECT_TRUE(synth.IsAudible());
    EXPECT_TRUE(synth.WaitUntilAudible(std::chrono::milliseconds(0)));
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

// The first play of a fresh program: the output starts, takes a first stretch of sound, and is
// held back by the sound server for 2 s, while the player sends its first notes. Once the sound
// is heard they sound their interval apart, and a note sent after them sounds at once.
TEST_F(BuiltInSynthOffline, NotesSentBeforeTheSoundIsHeardKeepTheirIntervals) {
    std::int64_t now = 0;  // microseconds
    BuiltInSynth synth(
        BuiltInSynth::Options{InstalledSoundFont(), BuiltInSynth::Output::Caller, kRate, [&] { return now; }});
    constexpr int kBlock = 512;
    std::vector<float> heard;
    const auto pull = [&](int blocks) {
        std::vector<float> left(kBlock), right(kBlock);
        for (int i = 0; i < blocks; ++i) {
            synth.Render(left.data(), right.data(), kBlock);
            heard.insert(heard.end(), left.begin(), left.end());
            now += kBlock * 1'000'000LL / kRate;
        }
    };
    const DWORD stroke = PackShortMessage(0x99, 76, 127);  // a wood block on the drum channel
    pull(8);
    ASSERT_EQ(synth.ShortMessage(stroke), MMSYSERR_NOERROR);
    now += 400'000;
    ASSERT_EQ(synth.ShortMessage(stroke), MMSYSERR_NOERROR);
    now += 1'600'000;
    pull(100);
    std::vector<std::size_t> onsets = Onsets(heard);
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_NEAR(static_cast<double>(onsets[1] - onsets[0]) / kRate, 0.4, 0.002);

    const std::size_t sent = heard.size();
    ASSERT_EQ(synth.ShortMessage(stroke), MMSYSERR_NOERROR);
    pull(10);
    onsets = Onsets(heard);
    ASSERT_EQ(onsets.size(), 3u);
    EXPECT_LT(onsets[2] - sent, static_cast<std::size_t>(kBlock)) << "once heard, a message waits for nothing";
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
