// One open device per device number, shared while anyone holds it and opened again after.

#include <gtest/gtest.h>

#include "play/sharedmidihandle.h"

namespace {

template <typename Get>
void CheckSharing(Get get, bool devicesPresent) {
    auto first = get(0u);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetHandle() != nullptr, devicesPresent);
    auto again = get(0u);
    EXPECT_EQ(again, first);

    auto mapper = get(MIDI_MAPPER);
    auto other = get(7u);
    EXPECT_NE(mapper, first);
    EXPECT_NE(other, first);
    EXPECT_NE(other, mapper);
    EXPECT_EQ(get(MIDI_MAPPER), mapper);

    std::weak_ptr watch = first;
    first.reset();
    EXPECT_FALSE(watch.expired()) << "a holder is left";
    again.reset();
    EXPECT_TRUE(watch.expired()) << "the last holder closes the device";
    auto reopened = get(0u);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(get(0u), reopened);
}

TEST(SharedMidiHandles, OutputsAreSharedPerDeviceNumber) {
    CheckSharing([](unsigned device) { return zt::play::GetSharedMidiOutHandle(device); }, midiOutGetNumDevs() > 0);
}

TEST(SharedMidiHandles, InputsAreSharedPerDeviceNumber) {
    CheckSharing([](unsigned device) { return zt::play::GetSharedMidiInHandle(device); }, midiInGetNumDevs() > 0);
}

// A device that could not be opened leaves a handle through which every call fails quietly.
TEST(SharedMidiHandles, UnopenedDeviceFailsHarmlessly) {
    if (midiOutGetNumDevs() > 0) GTEST_SKIP() << "this machine has MIDI outputs";
    auto out = zt::play::GetSharedMidiOutHandle(0);
    EXPECT_EQ(midiOutShortMsg(out->GetHandle(), 0x00643C90), MMSYSERR_INVALHANDLE);
    EXPECT_NO_THROW(out.reset());
}

}  // namespace
