// Printed pages do not depend on the device they are printed on: the same lines, bars and
// places on a 300 or 600 dpi printer, in the 80 dpi pictures and in layout_check, whose page
// count is File > Print's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/commandids.h"
#include "display/displayclasses.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/printout.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "layoutcheck.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/bufferdc.h"
#include "platform/gdi/inkrecorder.h"
#include "platform/print/printdialog.h"
#include "realistic_songs.h"
#include "support/main_frame.h"
#include "support/printed_pdf.h"

namespace zt::test {
namespace {

class PageUnits : public MainFrameTest {
protected:
    PageUnits() {
        InstallNotationClasses();
        InstallConnectorClasses();
        InstallDisplayClasses();
    }

    void OpenRealistic(const std::string& name) {
        const auto path = bench::WriteRealisticSong(home.Path(), name);
        OpenFrame();
        ASSERT_TRUE(frame->OpenSongFile(path, MidiFilterKind::Default));
        owl::TDialogTester::Pump();
    }

    // Each page as it prints on the device: its lines' ticks, tops and marks, and where each
    // display object stands, in page units.
    std::vector<std::string> PrintedPages(const std::function<std::unique_ptr<owl::TDC>()>& device) {
        std::vector<std::string> pages;
        Context().SetDrawTarget(kPrinterTarget);
        const int last = Printout("pages", &Context()).LastPage();
        auto* window = Context().GetPageWindow();
        auto* table = Context().GetBarLayoutTable();
        for (int page = 1; page <= last; ++page) {
            const auto dc = device();
            table->LayoutPages(page);
            window->SetWorld(*dc);
            window->DoPage(*dc);
            window->GetDisplayList()->DrawAll(*dc);
            std::ostringstream out;
            for (const auto& line : Context().GetPageLayout()->GetLines()) {
                out << "line " << line->GetStartTick() << "-" << line->GetEndTick() << " top " << line->GetTop() << ":";
                for (const auto& mark : line->GetMarks()) out << " " << mark.tick << "@" << mark.x;
                out << "\n";
            }
            for (const auto& entry : window->GetDisplayList()->GetObjects()) {
                const auto at = entry->GetPosition();
                const auto rect = entry->GetRect();
                out << entry->GetKind() << " " << at.x << "," << at.y << " [" << rect.left << "," << rect.top << " "
                    << rect.right << "," << rect.bottom << "]\n";
            }
            pages.push_back(out.str());
        }
        Context().SetDrawTarget(kScreenTarget);
        return pages;
    }
};

// One song printed on printers of 300, 600 and 1270 dots to the inch (layout_check's) and drawn
// as an 80 dpi picture: every page breaks at the same bars and places everything alike.
TEST_F(PageUnits, PagesBreakAndPlaceAlikeAtEveryResolution) {
    OpenRealistic("piano.mid");
    const auto printer = [](int pixelsPerMm) {
        return [pixelsPerMm] { return std::make_unique<owl::TInkRecordingDC>(210, 297, pixelsPerMm); };
    };
    const auto reference = PrintedPages(printer(50));
    ASSERT_GT(reference.size(), 10u);
    owl::TBitmap sheet(661, 935, owl::TColor::White);
    const std::pair<const char*, std::function<std::unique_ptr<owl::TDC>()>> devices[] = {
        {"300 dpi", printer(12)},
        {"600 dpi", printer(24)},
        {"80 dpi picture", [&sheet] { return std::make_unique<owl::TBufferDC>(sheet, owl::TBufferDC::TChangeHook{}, 80, 80); }},
    };
    for (const auto& [name, device] : devices) {
        SCOPED_TRACE(name);
        const auto pages = PrintedPages(device);
        ASSERT_EQ(pages.size(), reference.size());
        for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i], reference[i]) << "page " << i + 1;
    }
}

// layout_check measures the pages that File > Print writes: as many as the PDF holds.
TEST_F(PageUnits, TheCheckedPagesAreThePrintedOnes) {
    OpenRealistic("type0.mid");
    const auto pdf = home / "printed.pdf";
    {
        owl::TPrintDialogDriverScope driver([&pdf](owl::TPrintDialog::TData& data) {
            data.OutputFile = pdf.string();
            return IDOK;
        });
        Command(cmd::kFilePrint);
    }
    const auto report = layoutcheck::CheckSong(Context(), "type0.mid", false);
    EXPECT_GT(report.pages, 10);
    EXPECT_EQ(PrintedPdfPages(pdf), report.pages);
}

}  // namespace
}  // namespace zt::test
