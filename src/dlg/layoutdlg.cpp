/*
 * Fills a layout record from the context, lets the user edit it, and writes it back so that the
 * page is redrawn. In the dialog, leaving an edit moves its scroll bar and moving a bar rewrites
 * its edit. The divisions have a bar but no edit, so their value lives in a member that is copied
 * to the record when the dialog is read. SetupWindow and CanClose call the same handlers as
 * leaving an edit does, so numbers are bounded on opening and closing as well.
 */
#include "dlg/layoutdlg.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "core/context.h"
#include "core/divisionfactor.h"
#include "core/imusictool.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "dlg/doublerangevalidator.h"
#include "dlg/transferhelpers.h"
#include "dlg/validatorerror.h"
#include "platform/kit/combobox.h"
#include "platform/kit/static.h"
#include "platform/kit/windefs.h"

namespace zt::dlg {

namespace {

// This size and the step below must agree with the 50 and 25 in LayoutStaveSizeOfIndex, or an
// index would not survive the way to a size and back.
constexpr int kLayoutSmallestStaveSize = 50;
constexpr int kLayoutStaveSizeStep = 25;
constexpr double kLayoutHorizontalScalePerSize = 1.3;
// Divisions of a crotchet shown for the divisions bar's positions 0..4.
constexpr int kLayoutDivisionsPerCrotchet[] = {16, 8, 4, 2, 1};

// The whole text as a decimal number with an optional sign; false when it does not read.
bool ReadLayoutWholeNumber(const std::string& text, int& number) {
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
    std::size_t start = !text.empty() && text.front() == '+' ? 1 : 0;
    if (start < text.size() && text[start] == '-' && start == 1) return false;  // "+-5"
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Refuses empty text, a lone sign, trailing characters such as in "12a", and numbers too large
    // for an int; the caller's number then stays as it was.
    if (error != std::errc() || end != last || first == last) return false;
    number = value;
    return true;
}

// The division factor as the C library reads a number (leading blanks skipped, reading stops
// at the first character that is no part of it); nothing when no finite number is there.
std::optional<double> ReadLayoutDivisionFactor(const std::string& text) {
    const char* first = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would otherwise
    // refuse a good number. The isfinite test is for "inf" and "nan", which strtod accepts.
    errno = 0;
    const double factor = std::strtod(first, &end);
    if (end == first || errno == ERANGE || !std::isfinite(factor)) return std::nullopt;
    return factor;
}

std::string LayoutDivisionFactorText(double factor) {
    std::ostringstream text;
    // In the default float format the precision counts significant digits: 0.25 gives "0.25" and 4
    // gives "4", without trailing zeros.
    text << std::setprecision(2) << factor;
    return text.str();
}

}  // namespace

int LayoutIndexOfStaveSize(int staveSize) {
    // The division drops the remainder, so 110 gives 60 / 25 = 2, the index of size 100. Sizes
    // below 50 end up at index 0.
    const int index = (staveSize - kLayoutSmallestStaveSize) / kLayoutStaveSizeStep;
    return index < 1 ? 0 : index;
}

LayoutArgs MakeLayoutArgs(const Context& context) {
    LayoutArgs args;
    // The names cross over: the context's stave size is the record's width percent, and the
    // context's width, read further down, gives the stave size index. ApplyLayoutArgs crosses them
    // back the same way.
    args.widthPercent = context.GetStaveSize();
    args.unitsFactor = context.GetUnitsFactor();
    args.unitName = context.GetUnitsName();
    args.crotchetDuration = context.GetCrotchetDuration();
    args.staveSizeIndex = LayoutIndexOfStaveSize(context.GetWidth());
    args.ticksPerDivision = context.GetTicksPerDivision();
    args.triplets = context.GetUseTriplets();
    args.matchNote = context.GetDivisionsMatchNote();
    for (double factor = kSmallestDivisionFactor; factor <= kLargestDivisionFactor; factor *= 2) {
        const std::string text = LayoutDivisionFactorText(factor);
        // Compares the value as listed, read back from its text, so a context factor between two
        // entries, such as 3, selects none.
        args.divisionFactors.AddString(text, std::strtod(text.c_str(), nullptr) == context.GetDivisionFactor());
    }
    return args;
}

void ApplyLayoutArgs(Context& context, const LayoutArgs& args) {
    // A factor that does not read leaves every value as it was.
    const auto factor = ReadLayoutDivisionFactor(args.divisionFactors.GetSelString());
    if (!factor) return;
    context.SetStaveSize(args.widthPercent);
    context.SetUseTriplets(args.triplets);
    context.SetDivisionsMatchNote(args.matchNote);
    // Must come before the music fonts and the horizontal scale, which are made for the new size.
    context.SetWidth(LayoutStaveSizeOfIndex(args.staveSizeIndex));
    context.SetTicksPerDivision(args.ticksPerDivision);
    PageWindow* page = context.GetPageWindow();
    // The list the page draws from; the context holds one only where no page window does.
    DisplayList* list = page != nullptr ? page->GetDisplayList() : context.GetDisplayList();
    if (list != nullptr) list->SetNeedsRebuild(true);
    context.SetDivisionFactor(*factor);
    if (page != nullptr) page->BuildMusicFonts();
    if (const auto tool = context.GetMusicTool()) tool->RefreshUserCursor();
    if (page != nullptr) page->Invalidate(false);
    // The cast drops the fraction: a width of 75 gives 97.5 and is stored as 97.
    context.SetHorizontalScale(static_cast<int>(context.GetWidth() * kLayoutHorizontalScalePerSize));
}

LayoutDlg::LayoutDlg(owl::TWindow* parent, LayoutArgs& args) : TTransferDialog(parent, kResourceId, args) {
    SetNotifyHandler(kStaveSizeBarId, [this](int) { StaveSizeBarMoved(); });
    SetNotifyHandler(kWidthBarId, [this](int) { WidthBarMoved(); });
    SetNotifyHandler(kDivisionsBarId, [this](int) { DivisionsChanged(); });
    // The edits are handled when they lose the focus, not on each change, so a half-typed number
    // is not corrected under the user's hands.
    SetNotifyHandler(kStaveSizeId, EN_KILLFOCUS, [this] { StaveSizeEditLeft(); });
    SetNotifyHandler(kWidthId, EN_KILLFOCUS, [this] { WidthEditLeft(); });
}

void LayoutDlg::SetupWindow() {
    // The ranges are set before the positions, since a bar keeps its position within its range.
    m_staveSizeBar.SetRange(0, kMaxStaveSizeIndex);
    m_widthBar.SetRange(kMinWidthPercent, kMaxWidthPercent);
    m_divisionsBar.SetRange(0, kMaxDivisionsPosition);
    for (owl::TScrollBar* bar : {&m_staveSizeBar, &m_widthBar, &m_divisionsBar}) bar->SetLineMagnitude(1);

    // The position whose divisions first reach the record's ticks per division; the bar
    // keeps it within its range, so counting stops there.
    const LayoutArgs& args = GetTransferBuffer();
    int position = 0;
    // With a crotchet of 240 and 120 ticks per division, ticks runs 30, 60, 120 and the position
    // ends at 2. A crotchet below 8 gives 0 ticks and leaves the position at 0.
    for (int ticks = args.crotchetDuration / 8;
         ticks > 0 && ticks < args.ticksPerDivision && position < kMaxDivisionsPosition; ticks *= 2) {
        ++position;
    }
    m_divisionsBar.SetPosition(position);
    DivisionsChanged();

    TTransferDialog::SetupWindow();
    // Brings values from the context into range and moves the bars to the edits.
    StaveSizeEditLeft();
    WidthEditLeft();
    DivisionsChanged();
    // Called outright because StaveSizeEditLeft refreshes the text only when the bar moves, which
    // it does not if it already stands at the record's index.
    ShowStaveSize();
}

bool LayoutDlg::CanClose() {
    if (!TTransferDialog::CanClose()) return false;
    // Enter closes without the edits losing the focus: they are brought into range here too.
    StaveSizeEditLeft();
    WidthEditLeft();
    int number = 0;
    const auto refuse = [this](int id, const std::string& text) {
        ShowValidatorError(this, text);
        if (owl::TControl* control = GetControl(id)) control->SetFocus();
        return false;
    };
    // An empty edit has been refilled from its bar by now, so what fails here is text such as
    // "abc". Only readability is tested; the number itself is not used.
    if (!ReadLayoutWholeNumber(m_staveSize.GetText(), number))
        return refuse(kStaveSizeId, "The stave size must be a whole number.");
    if (!ReadLayoutWholeNumber(m_width.GetText(), number)) return refuse(kWidthId, "The width must be a whole number.");
    const auto* combo = GetControl<owl::TComboBox>(kDivisionFactorId);
    if (combo == nullptr) return true;
    const auto factor = ReadLayoutDivisionFactor(combo->HasEdit() ? combo->GetText() : combo->GetSelString());
    if (!factor) return refuse(kDivisionFactorId, "The division factor must be a number.");
    // Outside the range the double and halve commands keep to, they would stick or act the wrong way.
    const DoubleRangeValidator range(kSmallestDivisionFactor, kLargestDivisionFactor);
    // Both limits are themselves accepted: 0.25 and 4 pass, 0.2 is refused.
    if (*factor < range.GetMinimum() || *factor > range.GetMaximum())
        return refuse(kDivisionFactorId, range.GetErrorString());
    return true;
}

void LayoutDlg::DoTransferData(const owl::TTransferInfo& info, LayoutArgs& args) {
    TransferIntEdit(info, m_width, args.widthPercent);
    TransferIntEdit(info, m_staveSize, args.staveSizeIndex);
    owl::TransferCheckBoxData(info, kTripletsId, args.triplets);
    owl::TransferComboBoxData(info, kDivisionFactorId, args.divisionFactors);
    owl::TransferCheckBoxData(info, kMatchNoteId, args.matchNote);
    if (info.Operation == owl::tdGetData) args.ticksPerDivision = m_ticksPerDivision;
}

bool LayoutDlg::EditLeft(owl::TEdit& edit, owl::TScrollBar& bar, int low, int high) {
    const std::string text = edit.GetText();
    if (text.empty()) {
        // An emptied edit gets back the number its bar still holds.
        edit.SetText(std::to_string(bar.GetPosition()));
        return false;
    }
    int number = 0;
    // Unreadable text is left standing for the user to correct; CanClose refuses it.
    if (!ReadLayoutWholeNumber(text, number)) return false;
    // With limits 50 and 200, a typed 250 becomes 200 in the edit and on the bar.
    const int bounded = number > high ? high : number < low ? low : number;
    if (bounded != number) edit.SetText(std::to_string(bounded));
    if (bounded == bar.GetPosition()) return false;
    bar.SetPosition(bounded);
    return true;
}

void LayoutDlg::StaveSizeEditLeft() {
    if (EditLeft(m_staveSize, m_staveSizeBar, 0, kMaxStaveSizeIndex)) ShowStaveSize();
}

void LayoutDlg::WidthEditLeft() {
    EditLeft(m_width, m_widthBar, kMinWidthPercent, kMaxWidthPercent);
}

void LayoutDlg::StaveSizeBarMoved() {
    const std::string position = std::to_string(m_staveSizeBar.GetPosition());
    if (position == m_staveSize.GetText()) return;
    m_staveSize.SetText(position);
    ShowStaveSize();
}

void LayoutDlg::WidthBarMoved() {
    const std::string position = std::to_string(m_widthBar.GetPosition());
    if (position != m_width.GetText()) m_width.SetText(position);
}

void LayoutDlg::DivisionsChanged() {
    const int position = m_divisionsBar.GetPosition();
    const int crotchet = GetTransferBuffer().crotchetDuration;
    // Undoes the count in SetupWindow: for a crotchet of 240, position 2 gives 30 << 2 = 120
    // ticks. The bar's range of 0 to 4 also keeps the table index below valid.
    m_ticksPerDivision = (crotchet / 8) << position;
    if (auto* label = GetControl<owl::TStatic>(kDivisionsTextId)) {
        label->SetText(std::to_string(crotchet / kLayoutDivisionsPerCrotchet[position]));
    }
}

void LayoutDlg::ShowStaveSize() {
    const LayoutArgs& args = GetTransferBuffer();
    // A factor of zero or less is replaced by 1, which avoids dividing by zero and shows logical
    // units.
    const double units = args.unitsFactor > 0 ? args.unitsFactor : 1.0;
    const int staveSize = LayoutStaveSizeOfIndex(m_staveSizeBar.GetPosition());
    char text[64];
    // snprintf cuts a long unit name to fit the buffer and still ends the text with a null.
    std::snprintf(text, sizeof text, "%.2f %s", staveSize / units, args.unitName.c_str());
    if (auto* label = GetControl<owl::TStatic>(kStaveSizeTextId)) label->SetText(text);
}

}  // namespace zt::dlg
