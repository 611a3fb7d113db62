// The buffers a recording lends the record input: only a buffer the input has handed back,
// with the tag of the recording it was lent for, is read; going, they are all taken back.
#include <gtest/gtest.h>

#include "platform/midi/inputfeed.h"
#include "play/recordbuffers.h"

namespace {

class RecordBuffersOnAnInput : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(zt::midi::OpenDetachedInput(&input), MMSYSERR_NOERROR);
        ASSERT_EQ(midiInStart(input), MMSYSERR_NOERROR);
    }
    void TearDown() override {
        buffers.Release();
        // Taken back: the input closes, which it refuses while it holds a buffer.
        EXPECT_EQ(midiInClose(input), MMSYSERR_NOERROR);
    }
    LPARAM Address(std::size_t index) { return reinterpret_cast<LPARAM>(buffers.GetHeader(index)); }

    HMIDIIN input = nullptr;
    RecordBuffers buffers;
};

TEST_F(RecordBuffersOnAnInput, OnlyAHandedBackBufferOfItsOwnRecordingIsRead) {
    ASSERT_EQ(buffers.Allocate(2, 4), RecordBuffers::Allocation::Done);
    ASSERT_TRUE(buffers.Queue(input, 7));
    EXPECT_EQ(buffers.GetQueuedCount(), 2u);
    EXPECT_FALSE(buffers.FindReturned(Address(0), 7)) << "still the input's";
    ASSERT_EQ(zt::midi::FeedSystemExclusive(input, {0xF0, 1, 2, 0xF7}), MMSYSERR_NOERROR);
    EXPECT_FALSE(buffers.FindReturned(Address(0), 6)) << "an earlier recording's tag";
    EXPECT_FALSE(buffers.FindReturned(Address(0) + 1, 7)) << "no buffer's address";
    EXPECT_FALSE(buffers.FindReturned(Address(1), 7)) << "the second is still lent";
    MIDIHDR* header = buffers.FindReturned(Address(0), 7);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->dwBytesRecorded, 4u);
    ASSERT_TRUE(buffers.Requeue(header));
    EXPECT_FALSE(buffers.FindReturned(Address(0), 7)) << "the same message again";
}

TEST_F(RecordBuffersOnAnInput, ABufferThatCannotBeLentIsLeftOutAndNoneAreMadeForNoCount) {
    ASSERT_EQ(buffers.Allocate(0, 4), RecordBuffers::Allocation::Done);
    EXPECT_EQ(buffers.GetCount(), 0u);
    ASSERT_EQ(buffers.Allocate(2, 0), RecordBuffers::Allocation::Done);
    EXPECT_TRUE(buffers.Queue(input, 1));
    EXPECT_EQ(buffers.GetQueuedCount(), 0u);
    // An input that is gone lends nothing either, and taking back finds nothing to do.
    ASSERT_EQ(buffers.Allocate(2, 4), RecordBuffers::Allocation::Done);
    EXPECT_TRUE(buffers.Queue(nullptr, 1));
    EXPECT_EQ(buffers.GetQueuedCount(), 0u);
}

}  // namespace
