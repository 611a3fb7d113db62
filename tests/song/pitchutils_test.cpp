// Stored tones and display pitches, and the dispatch of page positions by placement mode.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "song/pitchutils.h"
#include "song/stave.h"
#include "support/log_capture.h"

namespace zt::test {
namespace {

TEST(PitchUtilsTest, ModeOneShiftsBySixAndModeZeroKeepsTheValue) {
    auto stave = MakeStave(zt::ModelServices{}, {}, "Treble", 0);
    LogCapture log;
    EXPECT_EQ(DisplayPitchToPitch(stave, 1, 35), 29);
    EXPECT_EQ(PitchToDisplayPitch(stave, 1, 29), 35);
    EXPECT_EQ(DisplayPitchToPitch(stave, 0, 35), 35);
    EXPECT_EQ(PitchToDisplayPitch(stave, 0, 35), 35);
    // A mode other than 0 and 1 yields 0 instead of a shifted pitch.
    EXPECT_EQ(DisplayPitchToPitch(stave, 2, 35), 0);
    // Five calls leave three lines: the two mode 1 conversions log their input and result, the
    // unknown mode logs its input alone, and mode 0 logs nothing. The numbers in the text are part
    // of the expected output, so a change to the logged text has to be made here too.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"pitchutils 28 DisplayPitchToPitch pitch 35 -> 29 Treble",
                                                     "pitchutils 52 PitchToDisplayPitch pitch 29 -> 35 Treble",
                                                     "pitchutils 33 DisplayPitchToPitch pitch 35 Treble"}));
}

TEST(PitchUtilsTest, TheConversionsAreInverseForBothModes) {
    for (const int mode : {0, 1}) {
        // INT_MIN + 6 is the lowest pitch mode 1 can shift down: minus 6 gives exactly INT_MIN,
        // and one less would overflow a signed int. The null stave shows that the arithmetic does
        // not depend on one.
        for (const int pitch : {INT_MIN + 6, -40, -1, 0, 5, 35, 127, INT_MAX - 6}) {
            EXPECT_EQ(PitchToDisplayPitch(nullptr, mode, DisplayPitchToPitch(nullptr, mode, pitch)), pitch) << mode;
        }
    }
}

// Records which conversion of the page layout was asked.
class PlacementRecorder : public zt::IStavePlacement {
public:
    // Each conversion returns its own constant, 40, 41, 100 or 200, so the returned value alone
    // tells which one was taken.
    StavePosition YToDisplayPitch(const std::shared_ptr<Stave>& stave, int y) const override {
        calls.push_back("YToDisplayPitch " + std::to_string(y));
        return {stave, 40};
    }
    StavePosition YToStavePosition(const std::shared_ptr<Stave>& stave, int y, int tick) const override {
        calls.push_back("YToStavePosition " + std::to_string(y) + " " + std::to_string(tick));
        return {stave, 41};
    }
    int DisplayPitchToY(const std::shared_ptr<Stave>&, int pitch) const override {
        calls.push_back("DisplayPitchToY " + std::to_string(pitch));
        return 100;
    }
    int StavePositionToY(const std::shared_ptr<Stave>&, int tick, int pitch) const override {
        calls.push_back("StavePositionToY " + std::to_string(tick) + " " + std::to_string(pitch));
        return 200;
    }
    // Mutable because the overridden conversions are const and still have to record their calls.
    mutable std::vector<std::string> calls;
};

TEST(PitchUtilsTest, PagePositionsGoThroughTheClefOnlyInModeZero) {
    PlacementRecorder layout;
    // The arguments after the stave are tick, mode and y. Mode 1 drops the tick, so the record
    // reads "YToDisplayPitch 7", while mode 0 passes 480 on.
    EXPECT_EQ(GetStavePositionForY(layout, nullptr, 480, 1, 7).displayPitch, 40);
    EXPECT_EQ(GetStavePositionForY(layout, nullptr, 480, 0, 7).displayPitch, 41);
    EXPECT_EQ(GetYForStavePosition(layout, 480, 1, {nullptr, 30}), 100);
    EXPECT_EQ(GetYForStavePosition(layout, 480, 0, {nullptr, 30}), 200);
    EXPECT_EQ(layout.calls, (std::vector<std::string>{"YToDisplayPitch 7", "YToStavePosition 7 480",
                                                      "DisplayPitchToY 30", "StavePositionToY 480 30"}));
}

}  // namespace
}  // namespace zt::test
