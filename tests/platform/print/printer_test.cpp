// Printing without a printer: the chosen pages go to a PDF file through a printer context
// that reports the sheet as a printer would; the dialogs in their three forms.

#include <gtest/gtest.h>

#include <QByteArray>
#include <zlib.h>

#include <cstring>

#include <filesystem>
#include <iterator>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs/modalwatch.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/font.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/printdc.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/window.h"
#include "platform/print/printer.h"
#include "platform/print/pdfcompression_p.h"
#include "platform/print/printerabortdlg.h"
#include "platform/print/printout.h"
#include "support/message_boxes.h"
#include "support/page_drawing.h"
#include "support/temp_dir.h"

namespace {

// Offers pages 1 to 4, draws each with the printer mapping of the score's page window, and
// keeps what the printer told it.
class PagePrintout : public owl::TPrintout {
public:
    PagePrintout() : owl::TPrintout("Score") {}
    void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) override {
        minPage = 1;
        maxPage = lastPage;
        selFromPage = selToPage = 0;
    }
    bool HasPage(int page) override { return page <= lastPage; }
    void PrintPage(int page, owl::TRect& rect, unsigned) override {
        printed.push_back(page);
        band = rect;
        owl::TDC& dc = *GetPrintDC();
        horzSize = dc.GetDeviceCaps(HORZSIZE);
        vertSize = dc.GetDeviceCaps(VERTSIZE);
        horzRes = dc.GetDeviceCaps(HORZRES);
        vertRes = dc.GetDeviceCaps(VERTRES);
        technology = dc.GetDeviceCaps(TECHNOLOGY);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(owl::TSize(horzSize * 50, vertSize * 50));
        dc.SetViewportExt(owl::TSize(horzRes, vertRes));
        zt::test::DrawTestPage(dc, page);
    }

    int lastPage = 4;
    std::vector<int> printed;
    owl::TRect band;
    int horzSize = 0, vertSize = 0, horzRes = 0, vertRes = 0, technology = 0;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int PdfPageCount(const std::string& pdf) {
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

struct PrintFixture : testing::Test {
    zt::test::TempDir folder;
    std::filesystem::path pdf = folder / "score.pdf";
    PagePrintout printout;
    owl::TPrinter printer;
    std::vector<owl::TPrintDialog::TData> asked;

    PrintFixture() { printer.GetSetup().PaperSize = owl::TSize(21000, 29700); }

    // A driver that prints pages from..to to the PDF file.
    owl::TPrintDialogDriver Choose(int from, int to) {
        return [this, from, to](owl::TPrintDialog::TData& data) {
            asked.push_back(data);
            data.OutputFile = pdf.string();
            data.Flags |= owl::PD_PAGENUMS;
            data.FromPage = from;
            data.ToPage = to;
            return IDOK;
        };
    }
};

TEST_F(PrintFixture, TwoChosenPagesMakeATwoPagePdfOnAPrinterSizedContext) {
    owl::TPrintDialogDriverScope driver(Choose(2, 3));
    ASSERT_TRUE(printer.Print(nullptr, printout, true));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Kind(), owl::TPrintDialogKind::Print);
    EXPECT_EQ(asked[0].MinPage, 1);
    EXPECT_EQ(asked[0].MaxPage, 4);
    EXPECT_EQ(printout.printed, (std::vector<int>{2, 3}));
    EXPECT_EQ(printout.GetPrintDC(), nullptr);  // the context lives for the job only

    EXPECT_EQ(printout.technology, DT_RASPRINTER);
    EXPECT_EQ(printout.horzSize, 210);
    EXPECT_EQ(printout.vertSize, 297);
    // A4 at 1200 dots per inch, through the whole points of the PDF sheet (595 x 842).
    EXPECT_NEAR(printout.horzRes, 9921, 10);
    EXPECT_NEAR(printout.vertRes, 14031, 10);
    EXPECT_EQ(printout.band, owl::TRect(0, 0, printout.horzRes, printout.vertRes));

    const std::string bytes = ReadFile(pdf);
    ASSERT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_EQ(PdfPageCount(bytes), 2);
    EXPECT_NE(bytes.find("/MediaBox [0 0 595"), std::string::npos);
    EXPECT_NE(bytes.find("/FontFile"), std::string::npos);  // the pages' text went in
}

TEST_F(PrintFixture, WithoutPromptEveryOfferedPageIsPrinted) {
    printer.GetSetup().OutputFile = pdf.string();
    printout.lastPage = 3;
    ASSERT_TRUE(printer.Print(nullptr, printout, false));
    EXPECT_EQ(printout.printed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PdfPageCount(ReadFile(pdf)), 3);
}

TEST_F(PrintFixture, NothingIsWrittenWhenCancelledOrNoPageIsOffered) {
    {
        owl::TPrintDialogDriverScope driver([](owl::TPrintDialog::TData& data) {
            data.OutputFile = "changed";
            return IDCANCEL;
        });
        EXPECT_FALSE(printer.Print(nullptr, printout, true));
        EXPECT_NE(printer.GetSetup().OutputFile, "changed");
    }
    printout.lastPage = -1;  // a song with no page
    owl::TPrintDialogDriverScope driver(Choose(1, 1));
    EXPECT_FALSE(printer.Print(nullptr, printout, true));
    EXPECT_EQ(printer.GetError(), owl::SP_ERROR);
    EXPECT_TRUE(printout.printed.empty());
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrintFixture, AFileThatCannotBeWrittenIsReported) {
    pdf = folder / "missing" / "score.pdf";
    owl::TPrintDialogDriverScope driver(Choose(1, 2));
    zt::test::MessageBoxRecorder boxes;
    EXPECT_FALSE(printer.Print(nullptr, printout, true));
    EXPECT_EQ(printer.GetError(), owl::SP_OUTOFDISK);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find(pdf.string()), std::string::npos);
    EXPECT_TRUE(printout.printed.empty());
}

// The Printing window shows the job's title, each page as it prints and where it goes; its
// Cancel (the button or Escape) stops the job once the page printing then is done, and the
// pages before stay in the file.
TEST_F(PrintFixture, CancelInThePrintingWindowStopsAfterThePageBeingPrinted) {
    struct Shown {
        std::string caption, title, page, device;
        bool cancelEnabled;
    };
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        printout.printed.clear();
        owl::TWindow parent(nullptr, "Score");
        ASSERT_TRUE(parent.Create());
        std::vector<Shown> shown;
        owl::TPrinterAbortDriverScope person([&](owl::TPrinterAbortDlg& dialog, int page) {
            owl::TDialogTester window(dialog);
            shown.push_back({window.Caption(), window.Text(owl::TPrinterAbortDlg::IdTitle),
                             window.Text(owl::TPrinterAbortDlg::IdPage), window.Text(owl::TPrinterAbortDlg::IdDevice),
                             window.IsEnabled(IDCANCEL)});
            EXPECT_EQ(printout.printed.back(), page) << "the page is done when the window answers";
            if (page != 2) return;
            if (escape)
                window.PressEscape();
            else
                window.Press(IDCANCEL);
        });
        owl::TPrintDialogDriverScope driver(Choose(1, 4));
        EXPECT_FALSE(printer.Print(&parent, printout, true));
        EXPECT_EQ(printer.GetError(), owl::SP_USERABORT);
        EXPECT_EQ(printout.printed, (std::vector<int>{1, 2}));
        EXPECT_EQ(PdfPageCount(ReadFile(pdf)), 2);
        ASSERT_EQ(shown.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(shown[i].caption, "Printing");
            EXPECT_EQ(shown[i].title, "\"Score\"");
            EXPECT_EQ(shown[i].page, "Page " + std::to_string(i + 1) + " of 4");
            EXPECT_EQ(shown[i].device, "to score.pdf");
            EXPECT_TRUE(shown[i].cancelEnabled);
        }
    }
}

TEST(PrintDialog, ThePageSetupAndPrinterSetupFormsReachTheDriverAndCancelKeepsTheData) {
    std::vector<owl::TPrintDialogKind> kinds;
    owl::TPrintDialogDriverScope driver([&](owl::TPrintDialog::TData& data) {
        kinds.push_back(data.Kind());
        if (data.Kind() != owl::TPrintDialogKind::PageSetup) return IDCANCEL;
        data.PaperSize = owl::TSize(21590, 27940);
        data.Margin = owl::TRect(1000, 1000, 1000, 1000);
        return IDOK;
    });
    owl::TPrintDialog::TData page;
    page.Flags = owl::PD_PRINTSETUP;
    page.PageSetupFlags = owl::PSD_MARGINS;
    page.DoPageSetup = true;
    EXPECT_EQ(owl::TPrintDialog(nullptr, page).Execute(), IDOK);
    EXPECT_EQ(page.PaperSize, owl::TSize(21590, 27940));
    EXPECT_EQ(page.Margin, owl::TRect(1000, 1000, 1000, 1000));

    PRINTDLGA setup;
    setup.lStructSize = 66;
    setup.Flags = owl::PD_PRINTSETUP;
    EXPECT_FALSE(PrintDlgA(&setup));
    EXPECT_EQ(setup.Flags, owl::PD_PRINTSETUP);
    owl::TPrinter printer;
    printer.Setup(nullptr);
    EXPECT_EQ(kinds,
              (std::vector<owl::TPrintDialogKind>{owl::TPrintDialogKind::PageSetup, owl::TPrintDialogKind::PrintSetup,
                                                  owl::TPrintDialogKind::PrintSetup}));
}

// Printer set-up only chooses the printer: the real dialog says so in its caption, and its
// accepting button does not promise to print.
TEST(PrintDialog, TheRealPrinterSetupDialogOffersOkAndCancelAndNoPrintButton) {
    owl::TPrintDialogDriverScope none{owl::TPrintDialogDriver()};
    owl::TModalWatch watch([](const owl::TModalWatch& dialog) {
        EXPECT_EQ(dialog.Caption(), "Print Setup");
        EXPECT_TRUE(dialog.HasButton("OK"));
        EXPECT_TRUE(dialog.HasButton("Cancel"));
        EXPECT_FALSE(dialog.HasButton("Print"));
    });
    owl::TPrintDialog::TData data;
    data.Flags = owl::PD_PRINTSETUP;
    EXPECT_EQ(owl::TPrintDialog(nullptr, data).Execute(), IDCANCEL);
    EXPECT_TRUE(watch.Seen());
}

}  // namespace

namespace {

// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const std::string& png) {
    const auto word = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value * 256 + static_cast<unsigned char>(png.at(at + i));
        return value;
    };
    return {word(16), word(20)};
}

// The drawing of each page's content stream, inflated, in the file's order.
std::vector<std::string> PageDrawings(const std::string& pdf) {
    std::vector<std::string> drawings;
    const std::regex stream("/FlateDecode[^>]*>>\\s*stream\\r?\\n");
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), stream); it != std::sregex_iterator(); ++it) {
        const std::size_t start = static_cast<std::size_t>(it->position() + it->length());
        const std::size_t end = pdf.find("endstream", start);
        if (end == std::string::npos) continue;
        QByteArray packed(4, '\0');
        // qUncompress reads the inflated size first (big-endian); a guess large enough will do.
        packed[1] = '\x40';
        packed.append(pdf.data() + start, static_cast<qsizetype>(end - start));
        const QByteArray inflated = qUncompress(packed);
        // A page's drawing, not a font's outlines.
        if (inflated.contains(" Tj") || inflated.contains(" m\n")) drawings.push_back(inflated.toStdString());
    }
    return drawings;
}

// The drawing of all pages.
std::string PageDrawing(const std::string& pdf) {
    std::string drawing;
    for (const std::string& page : PageDrawings(pdf)) drawing += page;
    return drawing;
}

// Prints the job's first page to the fixture's PDF file and gives its drawing; empty when the
// print fails.
std::string PrintedDrawing(PrintFixture& fixture, PagePrintout& job) {
    job.lastPage = 1;
    fixture.printer.GetSetup().OutputFile = fixture.pdf.string();
    if (!fixture.printer.Print(nullptr, job, false)) return {};
    return PageDrawing(ReadFile(fixture.pdf));
}

// Page units of 1/50 mm on 1200 dots to the inch, as the score prints.
void UseScoreUnits(owl::TDC& dc) {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(owl::TSize(1270, 1270));
    dc.SetViewportExt(owl::TSize(1200, 1200));
}

LOGFONTA MusicFontDescription() {
    LOGFONTA description{};
    description.lfHeight = -529;
    description.lfCharSet = SYMBOL_CHARSET;
    std::strncpy(description.lfFaceName, "ZTW Symbols", LF_FACESIZE - 1);
    return description;
}

// A page in the score's units with the music font selected for its glyphs, held while the page
// draws.
struct ScorePage {
    explicit ScorePage(owl::TDC& dc) : music(MusicFontDescription()) {
        UseScoreUnits(dc);
        dc.SelectObject(static_cast<HFONT>(music));
        dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        dc.SetBkMode(TRANSPARENT);
    }
    const owl::TFont music;
};

int Occurrences(const std::string& text, const std::regex& pattern) {
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

// A printed page draws each note head in the music font beside the stem's line: the PDF writer
// writes a new transform, and the pen and brush again, at every change of the transform, so the
// glyphs are placed on the page in its own units, as text that stays text.
TEST_F(PrintFixture, MusicGlyphsAreWrittenOnThePageWithoutATransformOfTheirOwn) {
    constexpr int kHeads = 40;
    struct HeadsPrintout : PagePrintout {
        void PrintPage(int, owl::TRect&, unsigned) override {
            owl::TDC& dc = *GetPrintDC();
            const ScorePage page(dc);
            for (int i = 0; i < kHeads; ++i) {
                const int x = 1500 + 200 * i;
                dc.TextOut(owl::TPoint(x, 5000), "\x01");
                dc.MoveTo(x + 50, 5000);
                dc.LineTo(x + 50, 4600);
            }
        }
        double scale = 1200.0 / 1270;
    } heads;
    const std::string drawing = PrintedDrawing(*this, heads);
    ASSERT_FALSE(drawing.empty());
    EXPECT_EQ(Occurrences(drawing, std::regex(" Tj")), kHeads) << "every head is text";
    EXPECT_LE(Occurrences(drawing, std::regex(" cm\\n")), 2) << "the sheet's transform, not one per head";
    // The first head where its point falls on the device, within a rounding of the writer's.
    std::smatch first;
    ASSERT_TRUE(std::regex_search(drawing, first, std::regex("(-?[0-9.]+) (-?[0-9.]+) Td")));
    EXPECT_NEAR(std::stod(first[1]), 1500 * heads.scale, 0.05);
    EXPECT_NEAR(-std::stod(first[2]), 5000 * heads.scale, 0.05);
}

// Glyphs of one font drawn one call after another are written as one text object, not each
// with a graphics state, pen and brush of its own; another drawing in between ends the object,
// so the page keeps its order, and a page's last glyphs stay on that page.
TEST_F(PrintFixture, MusicGlyphsInARowAreWrittenAsOneTextObjectInTheirPlaceOnTheirPage) {
    constexpr int kHeads = 10;
    struct RowsPrintout : PagePrintout {
        void PrintPage(int, owl::TRect&, unsigned) override {
            owl::TDC& dc = *GetPrintDC();
            const ScorePage page(dc);
            for (int row = 0; row < 2; ++row) {
                if (row > 0) {
                    dc.MoveTo(1500, 6000);
                    dc.LineTo(6000, 6000);
                }
                for (int i = 0; i < kHeads; ++i) dc.TextOut(owl::TPoint(1500 + 200 * i, 5000 + 2000 * row), "\x01");
            }
        }
    } rows;
    rows.lastPage = 2;
    printer.GetSetup().OutputFile = pdf.string();
    ASSERT_TRUE(printer.Print(nullptr, rows, false));
    const std::vector<std::string> pages = PageDrawings(ReadFile(pdf));
    ASSERT_EQ(pages.size(), 2u);
    for (const std::string& page : pages) {
        EXPECT_EQ(Occurrences(page, std::regex(" Tj")), 2 * kHeads) << "every head, on its own page";
        EXPECT_EQ(Occurrences(page, std::regex("\\nBT\\n")), 2) << "one text object for each row";
        // The line drawn between the rows stands between their text objects.
        const std::size_t line = page.find(" l\nS");
        ASSERT_NE(line, std::string::npos);
        EXPECT_LT(page.find("ET"), line);
        EXPECT_GT(page.rfind("BT"), line);
    }
    // Where the heads fall: the writer moves from one to the next.
    std::smatch first;
    ASSERT_TRUE(std::regex_search(pages[0], first, std::regex("(-?[0-9.]+) (-?[0-9.]+) Td <[0-9A-F]+> Tj\\n"
                                                            "(-?[0-9.]+) (-?[0-9.]+) Td")));
    EXPECT_NEAR(std::stod(first[1]), 1500 * 1200.0 / 1270, 0.05);
    EXPECT_NEAR(std::stod(first[3]), 200 * 1200.0 / 1270, 0.05);
    EXPECT_NEAR(std::stod(first[4]), 0, 0.05);
}

// A beam's line (a polygon with a thin pen and a brush, as the score draws it), between stems of
// a wider pen: on a PDF page each is one path, filled and stroked at once, not the path twice
// with the writer's pen and brush switched off and on again between fill and outline; a beam's
// lines drawn in one call are one path, filled by winding, so that lines of a beam that overlap
// (a stub and a full line) fill their union.
TEST_F(PrintFixture, APolygonWithPenAndBrushIsWrittenAsOnePathFilledAndStroked) {
    constexpr int kBeams = 12;
    struct BeamsPrintout : PagePrintout {
        void PrintPage(int, owl::TRect&, unsigned) override {
            owl::TDC& dc = *GetPrintDC();
            UseScoreUnits(dc);
            const owl::TPen thin(RGB(0, 0, 0), 0);
            const owl::TPen stem(RGB(0, 0, 0), 5);
            const owl::TBrush black(RGB(0, 0, 0));
            dc.SelectObject(static_cast<HBRUSH>(black));
            for (int i = 0; i < kBeams; ++i) {
                const int x = 1500 + 400 * i;
                dc.SelectObject(static_cast<HPEN>(stem));
                dc.MoveTo(x, 5000);
                dc.LineTo(x, 4600);
                dc.SelectObject(static_cast<HPEN>(thin));
                const owl::TPoint bar[4] = {{x, 4600}, {x + 300, 4550}, {x + 300, 4600}, {x, 4650}};
                dc.Polygon(bar, 4);
                const owl::TPoint lines[8] = {{x, 4400}, {x + 300, 4350}, {x + 300, 4400}, {x, 4450},
                                              {x, 4300}, {x + 300, 4250}, {x + 300, 4300}, {x, 4350}};
                const int corners[2] = {4, 4};
                dc.PolyPolygon(lines, corners, 2);
            }
        }
    } beams;
    const std::string drawing = PrintedDrawing(*this, beams);
    ASSERT_FALSE(drawing.empty());
    EXPECT_EQ(Occurrences(drawing, std::regex("\\nB\\*?\\n")), 2 * kBeams) << "each beam filled and stroked at once";
    EXPECT_EQ(Occurrences(drawing, std::regex("\\nB\\n")), kBeams) << "the lines of one call filled by winding";
    EXPECT_EQ(Occurrences(drawing, std::regex("\\nf\\*?\\n")), 0) << "no fill apart from its outline";
    // Each polygon's corners are written once.
    EXPECT_EQ(Occurrences(drawing, std::regex(" m\\n")), 4 * kBeams) << "a stem, a line and two lines each";
}

// A beam's outline (a thin pen) and its stems (a wide one) follow each other beam by beam: on a
// PDF page the pen changes between them, and only the pen; the writer saves and restores no
// graphics state there (Q and q), which it does where a cosmetic pen and another meet.
TEST_F(PrintFixture, AThinAndAWidePenTakeTurnsWithoutANewGraphicsState) {
    constexpr int kBeams = 8;
    struct BeamsPrintout : PagePrintout {
        void PrintPage(int, owl::TRect&, unsigned) override {
            owl::TDC& dc = *GetPrintDC();
            const owl::TPen thin(RGB(0, 0, 0), 0);
            const owl::TPen stem(RGB(0, 0, 0), 5);
            const owl::TBrush black(RGB(0, 0, 0));
            dc.SelectObject(static_cast<HBRUSH>(black));
            for (int i = 0; i < kBeams; ++i) {
                const int x = 1500 + 400 * i;
                dc.SelectObject(static_cast<HPEN>(thin));
                const owl::TPoint bar[4] = {{x, 4600}, {x + 300, 4550}, {x + 300, 4600}, {x, 4650}};
                dc.Polygon(bar, 4);
                dc.SelectObject(static_cast<HPEN>(stem));
                dc.MoveTo(x, 5000);
                dc.LineTo(x, 4625);
            }
        }
    } beams;
    const std::string drawing = PrintedDrawing(*this, beams);
    ASSERT_FALSE(drawing.empty());
    EXPECT_EQ(Occurrences(drawing, std::regex("\n5 w ")), kBeams) << "the wide pen for each beam's stem";
    EXPECT_EQ(Occurrences(drawing, std::regex("\n0 w ")), kBeams) << "the thin pen for each beam's outline";
    // From the first beam on: the writer's own states before the page's drawing aside.
    const std::string beamsOn = drawing.substr(std::min(drawing.find(" m\n"), drawing.size()));
    EXPECT_EQ(Occurrences(beamsOn, std::regex("\nQ\n")), 0) << "no graphics state restored between them";
}

// A curve's outline runs straight for many of its corners in device units: on a PDF page the
// corners on the straight way between their neighbours are left out, the same outline in fewer
// corners. A corner where the way turns back stays, as the outline is stroked as well.
TEST_F(PrintFixture, APolygonsCornersOnTheStraightWayBetweenItsNeighboursAreLeftOut) {
    struct CurvePrintout : PagePrintout {
        void PrintPage(int, owl::TRect&, unsigned) override {
            owl::TDC& dc = *GetPrintDC();
            const owl::TPen thin(RGB(0, 0, 0), 0);
            const owl::TBrush black(RGB(0, 0, 0));
            dc.SelectObject(static_cast<HPEN>(thin));
            dc.SelectObject(static_cast<HBRUSH>(black));
            const owl::TPoint outline[] = {{1000, 5000}, {1100, 5000}, {1200, 5000}, {1300, 5000}, {1400, 5100},
                                           {1500, 5200}, {1500, 5300}, {1300, 5300}, {1400, 5300}, {1000, 5300}};
            dc.Polygon(outline, static_cast<int>(std::size(outline)));
        }
    } curve;
    const std::string drawing = PrintedDrawing(*this, curve);
    ASSERT_FALSE(drawing.empty());
    std::string corners;
    const std::regex corner("(-?[0-9]+) (-?[0-9]+) [ml]\n");
    for (auto it = std::sregex_iterator(drawing.begin(), drawing.end(), corner); it != std::sregex_iterator(); ++it)
        corners += (*it)[1].str() + "," + (*it)[2].str() + " ";
    // From the first corner round to it again; the way back at 1300 and on at 1400 stays.
    EXPECT_EQ(corners, "1000,5000 1300,5000 1500,5200 1500,5300 1300,5300 1400,5300 1000,5300 1000,5000 ");
}

// A beam's stems drawn in one call are one stroked path on a PDF page, not a path, a stroke and
// a graphics state each.
TEST_F(PrintFixture, LinesDrawnInOneCallAreWrittenAsOnePath) {
    constexpr int kStems = 12;
    struct StemsPrintout : PagePrintout {
        void PrintPage(int, owl::TRect&, unsigned) override {
            owl::TDC& dc = *GetPrintDC();
            UseScoreUnits(dc);
            const owl::TPen stem(RGB(0, 0, 0), 5);
            dc.SelectObject(static_cast<HPEN>(stem));
            std::vector<owl::TPoint> ends;
            for (int i = 0; i < kStems; ++i) {
                ends.emplace_back(1500 + 200 * i, 5000);
                ends.emplace_back(1500 + 200 * i, 4600);
            }
            const std::vector<int> counts(kStems, 2);
            dc.PolyPolyline(ends.data(), counts.data(), kStems);
        }
    } stems;
    const std::string drawing = PrintedDrawing(*this, stems);
    ASSERT_FALSE(drawing.empty());
    EXPECT_EQ(Occurrences(drawing, std::regex(" m\n")), kStems) << "every stem";
    EXPECT_EQ(Occurrences(drawing, std::regex(" l\n")), kStems) << "every stem";
    EXPECT_EQ(Occurrences(drawing, std::regex("\nS\n")), 1) << "stroked together";
}

// The level class zlib writes in a stream's header (FLEVEL): 1 for levels 2 to 5, 2 for the
// default level 6.
int LevelClass(const std::string& deflated) {
    return deflated.size() < 2 ? -1 : static_cast<unsigned char>(deflated[1]) >> 6;
}

std::string Deflated(const std::string& text) {
    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) return {};
    std::string out(256 + text.size(), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The PDF writer compresses its streams at zlib's default level, which has no setting: while
// the printer writes, every stream is compressed at its faster level, and only then.
TEST_F(PrintFixture, APrintedFilesStreamsAreCompressedFasterThanZlibsDefault) {
    owl::TPrintDialogDriverScope driver(Choose(1, 2));
    ASSERT_TRUE(printer.Print(nullptr, printout, true));
    const std::string bytes = ReadFile(pdf);
    const std::regex stream("/FlateDecode[^>]*>>\\s*stream\\r?\\n");
    int streams = 0;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), stream); it != std::sregex_iterator(); ++it) {
        ++streams;
        EXPECT_EQ(LevelClass(bytes.substr(static_cast<std::size_t>(it->position() + it->length()), 2)), 1);
    }
    EXPECT_GE(streams, 2) << "the pages and a font";
    const std::string text(4000, 'a');
    EXPECT_EQ(LevelClass(Deflated(text)), 2) << "outside printing, zlib's default";
    const owl::print::DefaultCompressionScope faster(owl::print::kPdfCompressionLevel);
    EXPECT_EQ(LevelClass(Deflated(text)), 1);
}

TEST_F(PrintFixture, OnePageDrawnAsAPictureOfTheSheetAsAPrinterWouldGetIt) {
    const auto png = folder / "page-2.png";
    ASSERT_TRUE(owl::PrintPageToPng(printout, 2, printer.GetSetup(), 100, png.string()));
    EXPECT_EQ(printout.printed, (std::vector<int>{2}));
    EXPECT_EQ(printout.technology, DT_RASPRINTER);
    EXPECT_EQ(printout.horzSize, 210);
    EXPECT_EQ(printout.vertSize, 297);
    EXPECT_EQ(PngSize(ReadFile(png)), std::make_pair(826, 1169)) << "A4 at 100 dots per inch, whole pixels";
    EXPECT_EQ(printout.GetPrintDC(), nullptr);

    EXPECT_FALSE(owl::PrintPageToPng(printout, 5, printer.GetSetup(), 100, (folder / "page-5.png").string()));
    EXPECT_FALSE(std::filesystem::exists(folder / "page-5.png"));
}

}  // namespace
