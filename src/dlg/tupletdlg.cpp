/*
 * Takes a tuplet's count and span into the dialog as text and writes them back as numbers on OK.
 * EditTuplet runs the whole course: it reads the tuplet, shows the dialog, and parses both texts
 * before it starts the song's operation, so leaving early changes neither song nor tuplet.
 */
#include "dlg/tupletdlg.h"

#include <optional>
#include <stdexcept>

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/isong.h"
#include "core/resourcestrings.h"
#include "dlg/rangevalidator.h"
#include "notes/triplet.h"

namespace zt::dlg {

namespace {

// The leading number of the text; empty, with a log record, when there is none.
std::optional<int> NumberOf(const std::string& text) {
    try {
        // stoi stops at the first character that is no digit, so "12abc" gives 12. Text without a
        // number and a number too large for int both throw kinds of logic_error, which the one
        // handler covers.
        return std::stoi(text);
    } catch (const std::logic_error& error) {
        BOOST_LOG_TRIVIAL(warning) << "tupletdlg \"" << text << "\" is not a number: " << error.what();
        return std::nullopt;
    }
}

}  // namespace

void TupletDlg::DoTransferData(const owl::TTransferInfo& info, TupletArgs& args) {
    owl::TransferEditData(info, kNotesId, args.notes);
    owl::TransferEditData(info, kSpanId, args.span);
    if (info.Operation != owl::tdSetData) return;
    for (owl::TEdit* edit : {&m_notes, &m_span}) edit->SetValidator(std::make_shared<RangeValidator>(1, kMostNotes));
}

bool TupletDlg::CanClose() {
    // The tests stop at the first failure, so the span is not checked until the count has passed.
    return m_notes.IsValid(true) && m_span.IsValid(true) && TTransferDialog::CanClose();
}

bool EditTuplet(IContext& context, const std::shared_ptr<Triplet>& tuplet) {
    const auto song = context.GetSong();
    if (!tuplet || !song) return false;
    const int count = tuplet->GetCount();
    const int span = tuplet->GetSpan().value_or(Triplet::ScaleTupletLength(count, tuplet->GetFromNote()));
    TupletArgs args{std::to_string(count), std::to_string(span)};
    if (TupletDlg(context.GetMainWindowHandle(), args).Execute() != IDOK) return false;
    const auto notes = NumberOf(args.notes);
    const auto newSpan = NumberOf(args.span);
    if (!notes || !newSpan) return false;
    // Starts only once both numbers are known, and before the first setter, so that the two
    // changes follow it.
    song->StartNewOperation(LoadResString(ids::kTripletiseSelectedString));
    tuplet->SetCount(*notes);
    tuplet->SetSpan(*newSpan);
    return true;
}

}  // namespace zt::dlg
