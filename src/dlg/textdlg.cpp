/*
 * Edits a free text through a record in the user's units. EditText fills the record from the text,
 * splitting its single placement number into a radio button index and a page number; TextDlg moves
 * the record to and from the controls and keeps the page number field in step with the radio
 * buttons. On OK the lengths are cut back to whole page units and the two placement fields are
 * joined again.
 */
#include "dlg/textdlg.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/isong.h"
#include "core/resourcestrings.h"
#include "dlg/doublerangevalidator.h"
#include "dlg/notationeditor.h"
#include "dlg/objectcombos.h"
#include "dlg/rangevalidator.h"
#include "dlg/transferhelpers.h"
#include "notation/text.h"
#include "platform/kit/checkbox.h"
#include "song/tracklist.h"

namespace zt::dlg {

namespace {

// A number that is none of the four classes is taken as a plain page and answers 0; the page
// itself travels separately in the record.
int PlacementToIndex(int placement) {
    switch (placement) {
    case AllPages:
        return 1;
    case OddPages:
        return 2;
    case EvenPages:
        return 3;
    case AllButFirst:
        return 4;
    default:
        return 0;
    }
}

// The inverse of PlacementToIndex. The page counts only for an index outside 1..4: with page 7,
// index 0 gives 7 and index 2 gives OddPages.
int IndexToPlacement(int index, int page) {
    switch (index) {
    case 1:
        return AllPages;
    case 2:
        return OddPages;
    case 3:
        return EvenPages;
    case 4:
        return AllButFirst;
    default:
        return page;
    }
}

}  // namespace

// Context and font are held by reference, so both must outlive the dialog.
TextDlg::TextDlg(owl::TWindow* parent, TextArgs& args, IContext& context, LOGFONTA& font)
    : TTransferDialog(parent, kResourceId, args), m_context(context), m_font(font) {
    SetCommandHandler(kFontId, [this] { ChooseTextFont(this, m_font); });
    SetCommandHandler(kPageId, [this] { EnablePageNumber(true); });
    // A page number means nothing for the classes of pages.
    for (const int id : {kAllPagesId, kOddPagesId, kEvenPagesId, kAllButFirstId}) {
        SetCommandHandler(id, [this] { EnablePageNumber(false); });
    }
}

void TextDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    for (const int id : {kHorizontalUnitsId, kVerticalUnitsId}) {
        if (auto* units = GetControl(id)) units->SetText(m_context.GetUnitsName());
    }
    // The command handlers run only when a button is used, so the field's first state is taken
    // from the record.
    EnablePageNumber(GetTransferBuffer().placement == 0);
    // Below 1 the number would name a class of pages, or no page at all; the file keeps 16 bits.
    constexpr int kLastPage = std::numeric_limits<std::int16_t>::max();
    m_pageNumber.SetValidator(MakeNamedRangeValidator("Page", 1, kLastPage));
}

bool TextDlg::CanClose() {
    // A page number left over from an earlier choice must not hold back OK while a class of pages
    // is chosen, so it is skipped then.
    return m_horizontal.IsValid(true) && m_vertical.IsValid(true) && (!IsPageChosen() || m_pageNumber.IsValid(true)) &&
           TTransferDialog::CanClose();
}

bool TextDlg::IsPageChosen() const {
    const auto* page = GetControl<owl::TCheckBox>(kPageId);
    return page != nullptr && page->IsChecked();
}

void TextDlg::DoTransferData(const owl::TTransferInfo& info, TextArgs& args) {
    owl::TransferComboBoxData(info, kTrackId, args.tracks);
    owl::TransferEditData(info, kTextId, args.text);
    TransferLengthEdit(info, m_horizontal, args.horizontal);
    TransferLengthEdit(info, m_vertical, args.vertical);
    owl::TransferRadioButtonData(info, kPageId, args.placement);
    TransferIntEdit(info, m_pageNumber, args.page);
    owl::TransferRadioButtonData(info, kLeftId, args.alignment);
    m_horizontal.SetValidator(std::make_shared<DoubleRangeValidator>(-10000.0, 10000.0));
    m_vertical.SetValidator(std::make_shared<DoubleRangeValidator>(-10000.0, 10000.0));
}

void TextDlg::EnablePageNumber(bool enable) {
    if (auto* page = GetControl(kPageNumberId)) page->EnableWindow(enable);
}

bool EditText(IContext& context, const std::shared_ptr<Text>& text) {
    const auto song = context.GetSong();
    if (!text || !song || IsSongPlaying(context)) return false;
    const double units = context.GetUnitsFactor();
    // Page units become the user's units below: at a factor of 50, 29 units show as 0.58.
    const auto [x, y] = text->GetPosition();
    const int placement = text->GetPlacement();
    TextArgs args{TrackNames(*song, text->GetTrack()),
                  text->GetText(),
                  x / units,
                  y / units,
                  PlacementToIndex(placement),
                  placement >= 1 ? placement : 1,
                  AlignmentToIndex(text->GetAlignment())};
    // A copy: a font chosen before Cancel is dropped with it.
    LOGFONTA font = text->GetFont().GetLogFont();
    if (TextDlg(context.GetMainWindowHandle(), args, context, font).Execute() != IDOK) return false;
    song->StartNewOperation(LoadResString(ids::kEditTextString));
    // Without a track list the text is left with no track.
    text->SetTrack(song->GetTrackList() ? song->GetTrackList()->FindTrackByName(args.tracks.GetSelString()) : nullptr);
    text->SetText(args.text);
    text->SetPosition({WholeUnitsCut(args.horizontal, units), WholeUnitsCut(args.vertical, units)});
    text->SetPlacement(IndexToPlacement(args.placement, args.page));
    text->SetAlignment(IndexToAlignment(args.alignment));
    text->SetFont(SharedFont(font));
    if (auto* notifier = context.GetNotifier()) {
        notifier->FireAction(ActionType::Changed, std::static_pointer_cast<const IPersistable>(text));
    }
    return true;
}

}  // namespace zt::dlg
