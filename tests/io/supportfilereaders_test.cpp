// The support-list readers: their line rules, their fallbacks for missing and damaged files,
// and the prompt for a file that is not in the support folder.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "core/context.h"
#include "core/iconfig.h"
#include "io/supportfiles.h"
#include "notation/symboldefinition.h"
#include "platform/dialogs/opensavedialog.h"
#include "support/config_text.h"
#include "support/message_boxes.h"
#include "support/source_tree.h"
#include "support/temp_dir.h"

namespace {

using zt::test::MessageBoxRecorder;

// Keeps the order in which the boxes were shown, so a comparison also checks which reader
// complained first.
std::vector<std::string> Texts(const MessageBoxRecorder& boxes) {
    std::vector<std::string> texts;
    for (const auto& box : boxes.Shown()) texts.push_back(box.text);
    return texts;
}

TEST(PatchList, BlankLinesAfterTheTitleAreSkippedAndGapsGiveNumbers) {
    std::istringstream in("Zentavo Patch File\n\n\nPiano\n\nOrgan");
    const auto names = zt::ReadPatchList(in, "patch.lst");
    ASSERT_EQ(names.size(), 128u);
    EXPECT_EQ(names[0], "Piano");
    EXPECT_EQ(names[1], "1");
    // The last line counts even without a line end.
    EXPECT_EQ(names[2], "Organ");
    EXPECT_EQ(names[3], "3");
    // Numbers the file does not reach are named by themselves, up to the last of the 128.
    EXPECT_EQ(names[127], "127");
}

TEST(DrumList, TheLineAfterTheTitleIsDiscarded) {
    // Kick stands directly after the title and is lost, whatever it says, so Snare gets number 0.
    // The patch list differs here: it skips only blank lines.
    std::istringstream in("Zentavo Drum File\nKick\nSnare\r\nHat\n");
    const auto names = zt::ReadDrumList(in, "drum.lst");
    ASSERT_EQ(names.size(), 128u);
    EXPECT_EQ(names[0], "Snare") << "a Windows line end is no part of the name";
    EXPECT_EQ(names[1], "Hat");
    EXPECT_EQ(names[2], "2");
}

TEST(ControlChangeList, ReadsLikeTheDrumList) {
    std::istringstream in("Zentavo Control Changes File\ncomment\nBank Select\nModulation\n");
    const auto names = zt::ReadControlChangeList(in, "controls.lst");
    EXPECT_EQ(names[0], "Bank Select");
    EXPECT_EQ(names[1], "Modulation");
    EXPECT_EQ(names[2], "2");
}

// Each reader over a text; answers whether it read the content (not the fallback).
struct TitleReader {
    // The title as the reader expects it. The test also tries it in capitals and with a blank
    // added.
    const char* title;
    // The full text of the box shown when the title is refused.
    const char* warning;
    bool (*readsContent)(const std::string& text);
};

// Piano is written twice because some readers discard the line after the title and others do not.
// Either way entry 0 is Piano, while the fallback would have "0" there.
bool PatchRead(const std::string& text) {
    std::istringstream in(text + "\nPiano\nPiano\n");
    return zt::ReadPatchList(in, "p.lst")[0] == "Piano";
}
bool DrumRead(const std::string& text) {
    std::istringstream in(text + "\nPiano\nPiano\n");
    return zt::ReadDrumList(in, "p.lst")[0] == "Piano";
}
bool ControlRead(const std::string& text) {
    std::istringstream in(text + "\nPiano\nPiano\n");
    return zt::ReadControlChangeList(in, "p.lst")[0] == "Piano";
}
bool RecordRead(const std::string& text) {
    std::istringstream in(text + "\nPiano\nPiano\n");
    // Only patch 5 bears the name, in small letters, so a table that was read gives 5 for entry 0
    // and the fallback gives 0. The first Piano line is the one discarded after the title.
    zt::NameList names = zt::NumberNames();
    names[5] = "piano";
    return zt::ReadRecordPatchList(in, names)[0] == 5;
}
bool SymbolRead(const std::string& text) {
    std::istringstream in(text + "\nSegno,Font,22,S,0,0\n");
    // One definition is enough, as this reader drops no line after the title. Its fallback is an
    // empty list.
    return zt::ReadSymbolDefinitions(in, "p.lst").size() == 1;
}

TEST(SupportFileTitles, OtherLetterCaseIsAcceptedAndTrailingBlanksAreNot) {
    const TitleReader readers[] = {
        {"Zentavo Patch File", "invalid patch file p.lst", PatchRead},
        {"Zentavo Drum File", "invalid drum file p.lst", DrumRead},
        {"Zentavo Control Changes File", "invalid control change file p.lst", ControlRead},
        {"Zentavo Record Patch File", "invalid record patch file record.lst", RecordRead},
        {"Zentavo Symbol File", "invalid symbol file p.lst", SymbolRead},
    };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.title);
        // A new recorder for each reader, so the counts below start from none.
        MessageBoxRecorder boxes;
        std::string upper = reader.title;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold.
        for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(reader.readsContent(reader.title));
        EXPECT_TRUE(reader.readsContent(upper));
        EXPECT_EQ(boxes.Count(), 0u);

        // A single blank after the title is enough to refuse the file, with exactly one box.
        EXPECT_FALSE(reader.readsContent(std::string(reader.title) + " "));
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, reader.warning);
        EXPECT_EQ(boxes.Shown()[0].caption, "Zentavo");
        // Only the icon bits are compared, so the style may carry other flags as well.
        EXPECT_EQ(boxes.Shown()[0].style & MB_ICONWARNING, MB_ICONWARNING);
    }
}

// The line after the title is dropped, so "strings" is entry 0. It matches patches 3 and 9 without
// regard to case, and 9 wins as the later one.
TEST(RecordPatchList, ALineNamingTwoPatchesTakesTheLaterAndUnknownLinesKeepTheirNumber) {
    zt::NameList names = zt::NumberNames();
    names[3] = "Strings";
    names[9] = "STRINGS";
    // An empty patch name must not match the blank line at entry 2, which would otherwise give 4
    // instead of 2.
    names[4] = "";
    std::istringstream in("Zentavo Record Patch File\nskipped\nstrings\nno such patch\n\n");
    const auto table = zt::ReadRecordPatchList(in, names);
    EXPECT_EQ(table[0], 9);
    EXPECT_EQ(table[1], 1);
    EXPECT_EQ(table[2], 2);
    // The table goes on past the 128 patch names: index 128 exists and also stands for itself.
    EXPECT_EQ(table[128], 128);
}

// A line needs six fields and two offsets that are numbers. A bad offset or a missing field drops
// the whole line, whereas a bad size only becomes 0, so three of the lines survive.
TEST(SymbolList, FieldsRunsOfCommasAndNumbers) {
    MessageBoxRecorder boxes;
    std::istringstream in(
        "Zentavo Symbol File\n"
        "  Segno,,ZTW Symbols,22,S,-4,+7  \n"  // ",," is one separator; blanks at the ends go
        "\n"
        "Coda,ZTW Symbols,big,C,0,0\n"  // a size that is no number is 0
        "Five,Font,1,T,0,\n"            // six fields, the last empty: skipped
        "Bad,Font,1,T,x,0\n"            // an offset that is no number: skipped
        "Few,Font,1,T\n"
        "Trill,Times New Roman,8,tr,0,0\n");
    const auto list = zt::ReadSymbolDefinitions(in, "symbol.lst");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->GetName(), "Segno");
    EXPECT_EQ(list[0]->GetFontName(), "ZTW Symbols");
    EXPECT_EQ(list[0]->GetSize(), 22);
    EXPECT_EQ(list[0]->GetText(), "S");
    EXPECT_EQ(list[0]->GetXOffset(), -4);
    // A leading plus sign is accepted in an offset.
    EXPECT_EQ(list[0]->GetYOffset(), 7);
    EXPECT_EQ(list[1]->GetName(), "Coda");
    EXPECT_EQ(list[1]->GetSize(), 0);
    EXPECT_EQ(list[2]->GetName(), "Trill");
    // Lines are dropped silently; a box is kept for a refused title.
    EXPECT_EQ(boxes.Count(), 0u);
    // The lookup ignores letter case and answers with the very object in the list, or null when
    // nothing matches.
    EXPECT_EQ(FindSymbolDefinition(list, "TRILL"), list[2]);
    EXPECT_EQ(FindSymbolDefinition(list, ""), nullptr);
}

TEST(SymbolList, SplitKeepsAnEmptyFieldAtEitherEnd) {
    using V = std::vector<std::string>;
    // A run of commas in the middle separates only once, so no empty field can stand between two
    // others.
    EXPECT_EQ(zt::SplitSymbolLine("a,,b"), (V{"a", "b"}));
    // At the ends an empty field survives. This is why the "Five" line above still counts six
    // fields and fails on its last one instead.
    EXPECT_EQ(zt::SplitSymbolLine("a,b,"), (V{"a", "b", ""}));
    EXPECT_EQ(zt::SplitSymbolLine(",,a"), (V{"", "a"}));
}

// Damaged files: whatever they hold, the reader ends with its fallback or what it could use.
TEST(DamagedSupportFiles, GarbageTruncatedAndOverLongLinesGiveTheFallbacks) {
    std::string garbage;
    // The factor is odd, so every run of 256 steps gives each byte value once, zero bytes and line
    // ends included. The text is the same on each run, which keeps a failure repeatable.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 256);
    const std::string longName(100000, 'x');
    {
        MessageBoxRecorder boxes;
        std::istringstream in(garbage);
        EXPECT_EQ(zt::ReadPatchList(in, "patch.lst"), zt::NumberNames());
        std::istringstream drums(garbage);
        EXPECT_EQ(zt::ReadDrumList(drums, "drum.lst"), zt::NumberNames());
        std::istringstream symbols(garbage);
        EXPECT_TRUE(zt::ReadSymbolDefinitions(symbols, "symbol.lst").empty());
        std::istringstream record(garbage);
        EXPECT_EQ(zt::ReadRecordPatchList(record, zt::NumberNames()), zt::IdentityRecordPatchTable());
        // One box for each reader, in the order they were called. The record reader is given no
        // file name and reports record.lst by itself.
        EXPECT_EQ(Texts(boxes),
                  (std::vector<std::string>{"invalid patch file patch.lst", "invalid drum file drum.lst",
                                            "invalid symbol file symbol.lst", "invalid record patch file record.lst"}));
    }
    {
        MessageBoxRecorder boxes;
        // A truncated file: its title only, cut off inside the line.
        std::istringstream cut("Zentavo Patch Fi");
        EXPECT_EQ(zt::ReadPatchList(cut, "patch.lst"), zt::NumberNames());
        std::istringstream titleOnly("Zentavo Drum File");
        EXPECT_EQ(zt::ReadDrumList(titleOnly, "drum.lst"), zt::NumberNames());
        // The one box belongs to the title that was cut off. A whole title with nothing after it
        // is a valid file without entries, so it gives the numbers silently.
        EXPECT_EQ(boxes.Count(), 1u);
    }
    {
        // An over-long name is no name: its number stands for it, and the next line goes on.
        std::istringstream in("Zentavo Patch File\n" + longName + "\nOrgan\n");
        const auto names = zt::ReadPatchList(in, "patch.lst");
        EXPECT_EQ(names[0], "0");
        EXPECT_EQ(names[1], "Organ");
        std::istringstream symbols("Zentavo Symbol File\n" + longName + ",F,1,T,0,0\n");
        // The symbol reader has no such limit and keeps all 100000 characters. The at(0) throws if
        // the list is empty, where an index would read past its end.
        EXPECT_EQ(zt::ReadSymbolDefinitions(symbols, "symbol.lst").at(0)->GetName(), longName);
        zt::NameList patches = zt::NumberNames();
        // Organ would put 7 at entry 1 if reading went on after the long line, so the identity
        // table below proves that it stopped.
        patches[7] = "Organ";
        std::istringstream record("Zentavo Record Patch File\n\n" + longName + "\nOrgan\n");
        EXPECT_EQ(zt::ReadRecordPatchList(record, patches), zt::IdentityRecordPatchTable())
            << "the record table stops at a line too long for its buffer";
    }
}

// A context whose support folder is a fresh temporary folder.
struct SupportFolderWorld {
    // Members are built in the order they are declared, so the folder and the config exist before
    // the context that uses them, and they outlive it on the way down.
    SupportFolderWorld() : config(ConfigFromText("")), context(nullptr, config) {
        context.GetFolders().support = dir.Path();
    }
    void Write(const std::string& name, const std::string& text) const {
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // reader opens it.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    zt::test::TempDir dir;
    std::shared_ptr<zt::IConfig> config;
    zt::Context context;
};

TEST(LocateSupportFile, AFileInTheSupportFolderIsTakenWithoutAsking) {
    SupportFolderWorld world;
    world.Write("patch.lst", "Zentavo Patch File\nPiano\n");
    MessageBoxRecorder boxes;
    // The answer is the full path, built from the context's support folder and the file name.
    EXPECT_EQ(zt::LocateSupportFile(world.context, "TitleFile", "patch.lst"), world.dir / "patch.lst");
    zt::LoadPatchList(world.context);
    EXPECT_EQ(world.context.GetSupportLists().patchNames[0], "Piano");
    EXPECT_EQ(boxes.Count(), 0u);
}

// The pick has two effects: the file is loaded, and its folder becomes the support folder for the
// lists loaded afterwards.
TEST(LocateSupportFile, AMissingFileIsToldAndAPickedOneMovesTheSupportFolder) {
    SupportFolderWorld world;
    zt::test::TempDir elsewhere;
    std::ofstream(elsewhere / "mydrums.lst") << "Zentavo Drum File\n\nKick\n";
    std::ofstream(elsewhere / "record.lst") << "Zentavo Record Patch File\n\n";
    MessageBoxRecorder boxes;
    std::vector<owl::TOpenSaveData> asked;
    // Answers in place of the file dialog while it is in scope, so the test runs without a user.
    owl::TFileDialogDriverScope dialog([&](bool save, owl::TOpenSaveData& data) {
        EXPECT_FALSE(save);
        // The copy is taken before the next line overwrites the name, so asked keeps what the
        // prompt offered.
        asked.push_back(data);
        // fileName works both ways: it comes in as the suggestion and goes out as the user's
        // choice.
        data.fileName = (elsewhere / "mydrums.lst").string();
        return IDOK;
    });
    world.config->SetString("Patches.TitleFile", "/some/where/configured.lst");

    zt::LoadDrumList(world.context);
    EXPECT_EQ(world.context.GetSupportLists().drumNames[0], "Kick");
    ASSERT_EQ(boxes.Count(), 1u);
    // The text is the path that was tried, in the support folder and under the list's own name.
    // The configured entry plays no part in that first search.
    EXPECT_EQ(boxes.Shown()[0].text, (world.dir / "drum.lst").string());
    EXPECT_EQ(boxes.Shown()[0].caption, "Unable to read support file specified in ini file.");
    ASSERT_EQ(asked.size(), 1u);
    // Only the last part of the configured path is offered, and the dialog starts in the support
    // folder instead of /some/where.
    EXPECT_EQ(asked[0].fileName, "configured.lst");
    EXPECT_EQ(asked[0].initialDir, world.dir.Path().string());
    EXPECT_EQ(asked[0].filter, "Lst (*.LST)|*.lst|All Files (*.*)|*.*|");
    EXPECT_EQ(asked[0].defaultExt, "lst");
    // The choice is stored in two parts, the bare file name here and its folder under the other
    // key.
    EXPECT_EQ(world.config->GetString("Patches.TitleFile", ""), "mydrums.lst");
    EXPECT_EQ(world.config->GetString("Directories.SupportFiles", ""), elsewhere.Path().string());

    // The files after it are looked for where the user picked.
    zt::LoadRecordPatchList(world.context);
    // Still one prompt: record.lst was found beside the picked file, so the dialog was not needed
    // again.
    EXPECT_EQ(asked.size(), 1u);
}

TEST(LocateSupportFile, ACancelledPromptGivesEachListItsFallback) {
    SupportFolderWorld world;
    MessageBoxRecorder boxes;
    owl::TFileDialogDriverScope dialog([](bool, owl::TOpenSaveData&) { return IDCANCEL; });
    // An old definition is put in first, so the empty list below shows that a failed load clears
    // what was there instead of keeping it.
    world.context.GetSupportLists().symbolDefinitions.push_back(
        std::make_shared<SymbolDefinition>("old", "f", 1, "t", 0, 0));

    zt::LoadPatchList(world.context);
    zt::LoadRecordPatchList(world.context);
    zt::LoadSymbolDefinitions(world.context);
    // Loaded last, so its second box is the fifth and can be checked by index below.
    zt::LoadControlChangeList(world.context);
    EXPECT_EQ(world.context.GetSupportLists().patchNames, zt::NumberNames());
    EXPECT_EQ(world.context.GetSupportLists().recordPatchTable, zt::IdentityRecordPatchTable());
    EXPECT_TRUE(world.context.GetSupportLists().symbolDefinitions.empty());
    EXPECT_EQ(world.context.GetSupportLists().controlChangeNames, zt::NumberNames());
    // One "not found" box per file, and the control-change list also reports its empty title.
    ASSERT_EQ(boxes.Count(), 5u);
    EXPECT_EQ(boxes.Shown()[4].text, "invalid control change file ");
}

// Checks the real files against the readers' line rules. One line too many or too few would shift
// every name after it, so names at the start, in the middle and at the end of the lists are
// compared.
TEST(ShippedSupportFiles, LoadWithoutAMessageAndPutNamesOnTheirNumbers) {
    zt::Context context(nullptr, ConfigFromText(""));
    context.GetFolders().support = zt::test::SourceTree() / "resources" / "support";
    MessageBoxRecorder boxes;
    zt::LoadPatchList(context);
    zt::LoadDrumList(context);
    zt::LoadRecordPatchList(context);
    zt::LoadSymbolDefinitions(context);
    zt::LoadControlChangeList(context);
    // A refused title or a missing file would have shown a box, so none means that all five were
    // found and accepted.
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(context.GetSupportLists().patchNames[0], "Acoustic Grand Piano");
    EXPECT_EQ(context.GetSupportLists().patchNames[127], "Gunshot");
    EXPECT_EQ(context.GetSupportLists().drumNames[35], "Acoustic Bass Drum");
    EXPECT_EQ(context.GetSupportLists().controlChangeNames[64], "Sustain Pedal");
    // The record list names the patches in their own order. The result equals the fallback table,
    // so it is the box count above that shows the title was accepted.
    for (int patch = 0; patch < 128; ++patch) EXPECT_EQ(context.GetSupportLists().recordPatchTable[patch], patch);
    EXPECT_NE(FindSymbolDefinition(context.GetSupportLists().symbolDefinitions, "segno"), nullptr);
}

}  // namespace
