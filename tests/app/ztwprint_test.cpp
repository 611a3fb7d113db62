// Printing the score from the main window (to a PDF file, as on a machine without a printer),
// printer set-up, the font for new text, and the abort message of the copy progress window.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/statuswindow.h"
#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/ipagesize.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/printout.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "display/rulerwindow.h"
#include "dlg/printabortdlg.h"
#include "platform/dialogs/choosefontdialog.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/windowtester.h"
#include "platform/print/printdialog.h"
#include "platform/print/printer.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "support/main_frame.h"
#include "support/printed_pdf.h"

namespace fs = std::filesystem;

namespace {

std::string FileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// What a PDF file draws: its streams (pages, fonts) in order, without the dates around them.
std::vector<std::string> PdfStreams(const fs::path& path) {
    const std::string pdf = FileBytes(path);
    std::vector<std::string> streams;
    for (std::size_t at = pdf.find("stream\n"); at != std::string::npos; at = pdf.find("stream\n", at)) {
        const std::size_t end = pdf.find("endstream", at);
        if (end == std::string::npos) break;
        streams.push_back(pdf.substr(at, end - at));
        at = end + 9;
    }
    return streams;
}

using zt::test::PrintedPdfPages;

class Printing : public zt::test::MainFrameTest {
protected:
    void SetUp() override {
        OpenFrame();
        OpenExample();
    }
    int LastPage() { return zt::Printout("ZT", &Context()).LastPage(); }
    // The example fills one page: its notes pasted again after its end until it fills two.
    void FillTwoPages() {
        for (int round = 0; round < 8 && LastPage() < 2; ++round) {
            Song()->DeselectAll();
            for (const auto& [key, object] : *Song()->GetNoteList())
                if (auto item = std::dynamic_pointer_cast<MusicObjectImpl>(object)) item->Select();
            Command(zt::cmd::kEditCopy);
            Context().SetMarkerTick(Song()->GetSongEndTime());
            Command(zt::cmd::kEditPaste);
        }
        Song()->DeselectAll();
        ASSERT_EQ(LastPage(), 2);
        boxesBefore = boxes.Count();
    }
    // A print dialog that writes to pdf; from/to 0 keep all pages.
    owl::TPrintDialogDriver PrintTo(const fs::path& pdf, int from = 0, int to = 0) {
        return [this, pdf, from, to](owl::TPrintDialog::TData& data) {
            asked.push_back(data);
            data.OutputFile = pdf.string();
            if (from > 0) {
                data.Flags |= owl::PD_PAGENUMS;
                data.FromPage = from;
                data.ToPage = to;
            }
            return IDOK;
        };
    }
    std::vector<owl::TPrintDialog::TData> asked;
    std::size_t boxesBefore = 0;

    // The music objects the page window's display list holds, once the page has been painted.
    std::set<int> ShownIds() {
        frame->GetPageWindow()->UpdateWindow();
        std::set<int> ids;
        for (const auto& entry : frame->GetPageWindow()->GetDisplayList()->GetObjects())
            if (auto object = entry->GetMusicObject()) ids.insert(object->GetId());
        return ids;
    }
};

TEST_F(Printing, PrintWritesOneSheetPerScorePageAndLeavesTheScreensPage) {
    FillTwoPages();
    while (Context().GetPageCount() > 1) Command(zt::cmd::kPreviousPage);
    ASSERT_EQ(Context().GetPageCount(), 1);
    const std::set<int> shownBefore = ShownIds();
    ASSERT_FALSE(shownBefore.empty());
    const fs::path pdf = home / "all.pdf";
    {
        owl::TPrintDialogDriverScope driver(PrintTo(pdf));
        Command(zt::cmd::kFilePrint);
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Kind(), owl::TPrintDialogKind::Print);
    EXPECT_EQ(asked[0].MinPage, 1);
    EXPECT_EQ(asked[0].MaxPage, 2);
    EXPECT_EQ(PrintedPdfPages(pdf), 2);
    EXPECT_EQ(Context().GetPageCount(), 1) << "the page shown before printing";
    EXPECT_EQ(Context().GetDrawTarget(), zt::kScreenTarget);
    EXPECT_EQ(ShownIds(), shownBefore) << "the screen shows its own page again, not the last one printed";
    EXPECT_EQ(frame->GetStatusWindow()->GetPageText(), "1") << "the status line names the screen's page";
    EXPECT_EQ(boxes.Count(), boxesBefore);
    EXPECT_FALSE(zt::Printout("ZT", &Context()).HasPage(3));
}

// The pages are counted as they print, with the printer's staves: the dialog offers and the
// file gets the pages the screen shows when it shows those staves, also where it shows others,
// and the screen's pages keep their own bars after the print.
TEST_F(Printing, ThePagesPrintedAreThoseOfThePrintedStavesWhereTheScreenShowsOthers) {
    FillTwoPages();
    PageTable& table = *Context().GetBarLayoutTable();
    const auto* staves = Song()->GetStaveList();
    ASSERT_GE(staves->size(), 2);
    // Every stave but the first hidden on the screen or shown, printed or not.
    const auto setOthers = [&](bool hidden, bool printable) {
        for (const auto& stave : *staves) {
            if (stave == *staves->begin()) continue;
            stave->SetHidden(hidden);
            stave->SetPrintable(printable);
        }
        table.ClearFrom(0);
    };
    const auto screenPages = [&] {
        std::vector<PageTableEntry> ranges;
        const int last = table.FindPage(Song()->GetSongEndTime() - 1);
        for (int page = 1; page <= last; ++page) ranges.push_back(table.GetPageRange(page));
        return ranges;
    };
    struct Case {
        const char* name;
        bool hidden, printable;
    };
    for (const Case c : {Case{"printed, hidden on the screen", true, true}, Case{"shown, not printed", false, false}}) {
        setOthers(!c.printable, c.printable);
        const auto printedStaves = static_cast<int>(screenPages().size());
        setOthers(c.hidden, c.printable);
        const std::vector<PageTableEntry> shown = screenPages();
        ASSERT_NE(static_cast<int>(shown.size()), printedStaves) << c.name << ": the screen's pages are as many";
        const fs::path pdf = home / "staves.pdf";
        asked.clear();
        {
            owl::TPrintDialogDriverScope driver(PrintTo(pdf));
            Command(zt::cmd::kFilePrint);
        }
        ASSERT_EQ(asked.size(), 1u) << c.name;
        EXPECT_EQ(asked[0].MaxPage, printedStaves) << c.name;
        EXPECT_EQ(PrintedPdfPages(pdf), printedStaves) << c.name;
        EXPECT_EQ(screenPages(), shown) << c.name << ": the screen's pages after the print";
    }
}

// A check of the printed pages sets the printer's terms itself and counts the pages on them:
// the count leaves it those terms, and the pages in its table, for the pages it lays out next.
TEST_F(Printing, CountingOnThePrintersTermsLeavesThemAndThePagesFound) {
    FillTwoPages();
    PageTable& table = *Context().GetBarLayoutTable();
    table.ClearFrom(0);
    Context().SetDrawTarget(zt::kPrinterTarget);
    const int last = LastPage();
    const int target = Context().GetDrawTarget();
    Context().SetDrawTarget(zt::kScreenTarget);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(target, zt::kPrinterTarget);
    for (int page = 1; page <= last; ++page) EXPECT_GT(table.GetPageRange(page).endTick, 0) << page;
}

// A message handled while the job runs (here one that moves the play marker to the next page,
// which turns the screen's page) changes nothing on the printed sheets.
TEST_F(Printing, AMessageHandledWhilePrintingChangesNoPrintedPage) {
    FillTwoPages();
    while (Context().GetPageCount() > 1) Command(zt::cmd::kPreviousPage);
    const fs::path quiet = home / "quiet.pdf";
    {
        owl::TPrintDialogDriverScope driver(PrintTo(quiet, 1, 1));
        Command(zt::cmd::kFilePrint);
    }
    constexpr UINT kMoveMarker = WM_USER + 0x177;
    // The screen's second page, turned to and back: a print leaves the screen's pages alone.
    Command(zt::cmd::kNextPage);
    const int secondPageTick = Context().GetBarLayoutTable()->GetPageRange(2).startTick;
    Command(zt::cmd::kPreviousPage);
    ASSERT_GT(secondPageTick, 0);
    int handled = 0;
    frame->SetMessageHandler(kMoveMarker, [&](WPARAM, LPARAM) {
        ++handled;
        frame->GetPageWindow()->FollowPlayPosition(secondPageTick + 1);
        return LRESULT{0};
    });
    const fs::path disturbed = home / "disturbed.pdf";
    owl::TPrintDialogDriverScope driver([&](owl::TPrintDialog::TData& data) {
        frame->PostMessage(kMoveMarker);
        return PrintTo(disturbed, 1, 1)(data);
    });
    Command(zt::cmd::kFilePrint);
    ASSERT_EQ(handled, 1);
    EXPECT_EQ(Context().GetPageCount(), 2) << "the screen follows the marker";
    EXPECT_EQ(Context().GetDrawTarget(), zt::kScreenTarget);
    const auto printed = PdfStreams(disturbed);
    ASSERT_FALSE(printed.empty());
    EXPECT_TRUE(printed == PdfStreams(quiet)) << "the first sheet is the score's first page all the same";
}

// Between printed pages the screen's lines are back, the line the user had current among
// them: a message handled during the job (here two, each posting the next) finds them.
TEST_F(Printing, AMessageHandledWhilePrintingFindsTheScreensLines) {
    FillTwoPages();
    while (Context().GetPageCount() > 1) Command(zt::cmd::kPreviousPage);
    RulerList& lines = *Context().GetPageLayout();
    const auto state = [&] {
        std::vector<int> ticks;
        for (const auto& line : lines.GetLines()) ticks.push_back(line->GetStartTick());
        const auto current = lines.GetCurrentRuler();
        ticks.push_back(current ? current->GetStartTick() : -1);
        ticks.push_back(Context().GetDrawTarget());
        return ticks;
    };
    ASSERT_GE(lines.GetLines().size(), 2u);
    lines.SelectRulerAtTick(lines.GetLines()[1]->GetStartTick());
    const auto shown = state();
    constexpr UINT kLook = WM_USER + 0x178;
    std::vector<std::vector<int>> seen;
    frame->SetMessageHandler(kLook, [&](WPARAM, LPARAM) {
        seen.push_back(state());
        if (seen.size() < 2) frame->PostMessage(kLook);
        return LRESULT{0};
    });
    owl::TPrintDialogDriverScope driver([&](owl::TPrintDialog::TData& data) {
        frame->PostMessage(kLook);
        return PrintTo(home / "looked.pdf")(data);
    });
    Command(zt::cmd::kFilePrint);
    ASSERT_EQ(PrintedPdfPages(home / "looked.pdf"), 2);
    ASSERT_FALSE(seen.empty());
    for (const auto& each : seen) EXPECT_EQ(each, shown);
    EXPECT_EQ(state(), shown);
}

// Printing draws nothing on the screen: afterwards the page window and the ruler over it show
// what they showed before, beside the paper as on it.
TEST_F(Printing, ThePageWindowShowsTheSameAfterPrinting) {
    FillTwoPages();
    while (Context().GetPageCount() > 1) Command(zt::cmd::kPreviousPage);
    Command(zt::cmd::kZoomPage);
    ASSERT_NE(frame->GetRulerWindow(), nullptr);
    ASSERT_TRUE(frame->GetRulerWindow()->IsWindowVisible());
    owl::TWindowTester window(*frame->GetPageWindow());
    owl::TWindowTester ruler(*frame->GetRulerWindow());
    const fs::path before = "pictures/screen-before-printing.png";
    const fs::path after = "pictures/screen-after-printing.png";
    const fs::path rulerBefore = "pictures/ruler-before-printing.png";
    const fs::path rulerAfter = "pictures/ruler-after-printing.png";
    ASSERT_TRUE(window.SaveShownClientImage(before.string()));
    ASSERT_TRUE(ruler.SaveShownClientImage(rulerBefore.string()));
    {
        owl::TPrintDialogDriverScope driver(PrintTo(home / "both.pdf"));
        Command(zt::cmd::kFilePrint);
    }
    ASSERT_EQ(PrintedPdfPages(home / "both.pdf"), 2);
    ASSERT_TRUE(window.SaveShownClientImage(after.string()));
    ASSERT_TRUE(ruler.SaveShownClientImage(rulerAfter.string()));
    EXPECT_TRUE(FileBytes(before) == FileBytes(after)) << "see " << before << " and " << after;
    EXPECT_TRUE(FileBytes(rulerBefore) == FileBytes(rulerAfter)) << "see " << rulerBefore << " and " << rulerAfter;
}

// Offering the pages lays every page out; the screen's page keeps its lines, and the line the
// user had stays current, whether the print dialog goes on or is cancelled.
TEST_F(Printing, OfferingThePagesLeavesTheScreensLines) {
    FillTwoPages();
    while (Context().GetPageCount() > 1) Command(zt::cmd::kPreviousPage);
    RulerList& lines = *Context().GetPageLayout();
    const auto LineTicks = [&lines] {
        std::vector<int> ticks;
        for (const auto& line : lines.GetLines()) ticks.push_back(line->GetStartTick());
        return ticks;
    };
    ASSERT_GE(lines.GetLines().size(), 2u);
    const int chosen = lines.GetLines()[1]->GetStartTick();
    lines.SelectRulerAtTick(chosen);
    const std::vector<int> shown = LineTicks();
    for (const auto& [answer, laidOut] : {std::pair{IDCANCEL, false}, {IDOK, false}, {IDOK, true}}) {
        // As for a song just opened: no page is laid out yet; or every page is, by a print.
        if (!laidOut) Context().GetBarLayoutTable()->ClearFrom(0);
        std::vector<int> linesWhileAsked;
        owl::TPrintDialogDriverScope driver([&](owl::TPrintDialog::TData& data) {
            linesWhileAsked = LineTicks();
            data.OutputFile = (home / "lines.pdf").string();
            return answer;
        });
        Command(zt::cmd::kFilePrint);
        EXPECT_EQ(linesWhileAsked, shown) << answer;
        EXPECT_EQ(LineTicks(), shown) << answer;
        ASSERT_TRUE(lines.GetCurrentRuler());
        EXPECT_EQ(lines.GetCurrentRuler()->GetStartTick(), chosen) << answer;
    }
}

TEST_F(Printing, APageRangePrintsOnlyThosePagesAndTheToolBarButtonPrintsToo) {
    FillTwoPages();
    struct Case {
        int command, from, to, pages;
    };
    for (const Case c : {Case{zt::cmd::kFilePrint, 1, 2, 2}, Case{zt::cmd::kFilePrint, 2, 2, 1},
                         Case{zt::cmd::kFilePrintOther, 1, 1, 1}}) {
        const fs::path pdf = home / ("range-" + std::to_string(c.from) + "-" + std::to_string(c.to) + ".pdf");
        owl::TPrintDialogDriverScope driver(PrintTo(pdf, c.from, c.to));
        Command(c.command);
        EXPECT_EQ(PrintedPdfPages(pdf), c.pages) << c.from << ".." << c.to;
    }
}

TEST_F(Printing, CancelInThePrintDialogPrintsNothing) {
    boxesBefore = boxes.Count();
    const fs::path pdf = home / "cancelled.pdf";
    owl::TPrintDialogDriverScope driver([&](owl::TPrintDialog::TData& data) {
        data.OutputFile = pdf.string();
        return IDCANCEL;
    });
    Command(zt::cmd::kFilePrint);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(boxes.Count(), boxesBefore);
    EXPECT_EQ(Context().GetPageCount(), 1);
}

TEST_F(Printing, EveryPrintUsesThePrinterThatPrinterSetupChose) {
    // Until Printer Setup chooses, the system's default printer.
    {
        owl::TPrintDialogDriverScope driver([&](owl::TPrintDialog::TData& data) {
            asked.push_back(data);
            return IDCANCEL;
        });
        Command(zt::cmd::kFilePrint);
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].PrinterName, "");
    std::vector<owl::TPrintDialog::TData> setups;
    {
        owl::TPrintDialogDriverScope driver([&](owl::TPrintDialog::TData& data) {
            setups.push_back(data);
            data.PrinterName = "Office";
            data.OutputFile = (home / "chosen.pdf").string();
            return IDOK;
        });
        Command(zt::cmd::kPrinterSetup);
    }
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0].Kind(), owl::TPrintDialogKind::PrintSetup);
    asked.clear();
    for (int job = 0; job < 2; ++job) {
        owl::TPrintDialogDriverScope driver([&](owl::TPrintDialog::TData& data) {
            asked.push_back(data);
            return job == 0 ? IDOK : IDCANCEL;
        });
        Command(zt::cmd::kFilePrint);
    }
    ASSERT_EQ(asked.size(), 2u);
    for (const auto& data : asked) {
        EXPECT_EQ(data.PrinterName, "Office");
        EXPECT_EQ(data.OutputFile, (home / "chosen.pdf").string());
    }
    EXPECT_EQ(PrintedPdfPages(home / "chosen.pdf"), 1);
}

// The first sheet's width and height in points, from the PDF's media box.
std::pair<double, double> SheetSize(const fs::path& pdf) {
    const std::string bytes = FileBytes(pdf);
    std::smatch box;
    const std::regex mediaBox("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]");
    if (!std::regex_search(bytes, box, mediaBox)) return {0, 0};
    return {std::stod(box[1]), std::stod(box[2])};
}

// The score is laid out on the page that Page Setup chose, and drawn on the sheet at its real
// size: the sheet must be that page, also in landscape, or the right of every line is cut off.
TEST_F(Printing, TheSheetIsThePaperOfTheScoresPageAlsoInLandscape) {
    struct Case {
        owl::TSize paper;  // page units, 1/50 mm
        double width, height;  // points
    };
    const Case cases[] = {{{14850, 10500}, 842, 595}, {{10500, 14850}, 595, 842}, {{10795, 13970}, 612, 792}};
    for (const Case& c : cases) {
        Context().GetPageSize()->SetPaperSize(c.paper);
        const fs::path pdf = home / "sheet.pdf";
        asked.clear();
        {
            owl::TPrintDialogDriverScope driver(PrintTo(pdf));
            Command(zt::cmd::kFilePrint);
        }
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].PaperSize, owl::TSize(c.paper.cx * 2, c.paper.cy * 2)) << c.width;
        const auto [width, height] = SheetSize(pdf);
        EXPECT_NEAR(width, c.width, 1.0) << c.width << " x " << c.height;
        EXPECT_NEAR(height, c.height, 1.0) << c.width << " x " << c.height;
    }
}

// Without a printer the pages go to a PDF file named and titled after the song.
TEST_F(Printing, APrintedFileIsNamedAndTitledAfterTheSong) {
    std::string offered;
    {
        owl::TPrintDialogDriverScope driver([&](owl::TPrintDialog::TData& data) {
            offered = data.OutputFile;
            data.OutputFile = (home / "out.pdf").string();
            return IDOK;
        });
        Command(zt::cmd::kFilePrint);
    }
    if (!offered.empty()) {
        EXPECT_EQ(fs::path(offered).filename(), "evening-song.pdf");
    }
    std::ifstream file(home / "out.pdf", std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The title is written as UTF-16 text: look for it without the byte order's zeros.
    std::string text;
    for (char c : pdf)
        if (c != '\0') text += c;
    EXPECT_NE(text.find("evening-song"), std::string::npos);
    EXPECT_EQ(text.find("Zentavo - "), std::string::npos);
}

TEST_F(Printing, FontDialogOkSetsTheCurrentFontAndCancelChangesNothing) {
    const LOGFONTA before = Context().GetCurrentFont();
    std::vector<owl::TChooseFontData> shown;
    // The person picks Arial at 77 units and answers with the button.
    const auto ChooseArial = [&](int answer) {
        owl::TChooseFontDriverScope driver([&](owl::TChooseFontData& data) {
            shown.push_back(data);
            data.logFont.lfHeight = -77;
            std::strcpy(data.logFont.lfFaceName, "Arial");
            return answer;
        });
        Command(zt::cmd::kCurrentFont);
    };
    ChooseArial(IDCANCEL);
    const LOGFONTA afterCancel = Context().GetCurrentFont();
    EXPECT_EQ(std::memcmp(&before, &afterCancel, sizeof before), 0) << "Cancel";
    ChooseArial(IDOK);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].flags, 0x41u);
    EXPECT_EQ(shown[0].fontType, owl::SCREEN_FONTTYPE);
    EXPECT_TRUE(shown[0].heightInPoints) << "the size shown is the size printed";
    EXPECT_EQ(std::string(shown[0].logFont.lfFaceName), before.lfFaceName) << "the dialog starts from the font";
    EXPECT_EQ(Context().GetCurrentFont().lfHeight, -77);
    EXPECT_EQ(std::string(Context().GetCurrentFont().lfFaceName), "Arial");
}

TEST_F(Printing, TheProgressWindowsAbortSetsTheFlagUntilTheNextPrint) {
    {
        zt::dlg::PrintAbortDlg progress(frame.get(), &Context(), "song.ztw", "Zentavo");
        ASSERT_TRUE(progress.Create());
        progress.EvCommand(zt::dlg::PrintAbortDlg::kAbortButton, 0);
        owl::TDialogTester::Pump();
        progress.Destroy();
    }
    EXPECT_TRUE(Context().GetPrintAbort());
    const fs::path pdf = home / "after-abort.pdf";
    owl::TPrintDialogDriverScope driver(PrintTo(pdf, 1, 1));
    Command(zt::cmd::kFilePrint);
    EXPECT_FALSE(Context().GetPrintAbort()) << "a new job starts afresh";
    EXPECT_EQ(PrintedPdfPages(pdf), 1);
}

TEST_F(Printing, TheFirstPrintedPageAsAPicture) {
    zt::Printout printout(Context().GetApplicationTitle(), &Context());
    owl::TPrintDialog::TData a4;
    a4.PaperSize = owl::TSize(21000, 29700);
    fs::create_directories("pictures");
    ASSERT_TRUE(owl::PrintPageToPng(printout, 1, a4, 100, "pictures/printed-page-1.png"));
    EXPECT_GT(fs::file_size("pictures/printed-page-1.png"), 10000u);
    EXPECT_FALSE(owl::PrintPageToPng(printout, LastPage() + 1, a4, 100, "pictures/none.png"));
    EXPECT_EQ(Context().GetDrawTarget(), zt::kScreenTarget);
}

// A stave's visible flag is for the screen; on paper its printable flag decides, and a stave
// printed is printed whole: its lines, clef and title with its notes.
TEST_F(Printing, AStaveHiddenOnTheScreenButPrintableIsPrintedWhole) {
    zt::Printout printout(Context().GetApplicationTitle(), &Context());
    owl::TPrintDialog::TData a4;
    a4.PaperSize = owl::TSize(21000, 29700);
    fs::create_directories("pictures");
    ASSERT_TRUE(owl::PrintPageToPng(printout, 1, a4, 50, "pictures/printed-all-staves.png"));
    auto* staves = Song()->GetStaveList();
    ASSERT_GE(staves->size(), 2);
    const auto hidden = *std::next(staves->begin());
    hidden->SetHidden(true);
    ASSERT_TRUE(hidden->IsPrintable());
    ASSERT_TRUE(owl::PrintPageToPng(printout, 1, a4, 50, "pictures/printed-stave-hidden-on-screen.png"));
    EXPECT_EQ(FileBytes("pictures/printed-stave-hidden-on-screen.png"), FileBytes("pictures/printed-all-staves.png"));
}

}  // namespace
