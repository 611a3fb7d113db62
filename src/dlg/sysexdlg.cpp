/*
 * Turns a system exclusive message into hexadecimal text and back, and runs the dialog that edits
 * it. SysExTokens splits the text for two readers: ParseSysExText refuses the whole text over one
 * bad token, while WriteSysExChecksum reads leniently and uses the token positions to replace one
 * in place. Closing, saving and applying go through ParseSysExText, so they agree on what a
 * message is. EditSysEx changes the event only after both the beat and the bytes have been read
 * back from the record.
 */
#include "dlg/sysexdlg.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/settingkeys.h"
#include "dlg/midieventedit.h"
#include "dlg/notationeditcommands.h"
#include "dlg/notationeditor.h"
#include "dlg/objectcombos.h"
#include "io/sysexfile.h"
#include "notes/sysex.h"
#include "platform/dialogs/messagebox.h"
#include "platform/dialogs/opensavedialog.h"
#include "platform/kit/resource.h"

namespace zt::dlg {

namespace {

constexpr const char* kSysExSeparators = ", ;:\t";
constexpr int kChecksumBits = 0x7F;

// The offsets are half-open and count from the start of the whole text, even when only a part was
// scanned, so they can go straight into replace.
struct SysExToken {
    std::size_t begin;
    std::size_t end;
    std::string text;
};

// Scans [from, to) and cuts a token that crosses either edge. A run of separators gives no empty
// token: "F0;; 43" yields F0 at [0, 2) and 43 at [5, 7).
std::vector<SysExToken> SysExTokens(const std::string& text, std::size_t from = 0, std::size_t to = std::string::npos) {
    std::vector<SysExToken> tokens;
    to = std::min(to, text.size());
    std::size_t pos = from;
    while (pos < to) {
        const auto begin = text.find_first_not_of(kSysExSeparators, pos);
        if (begin == std::string::npos || begin >= to) break;
        // For the last token find_first_of returns npos, which min turns into the end of the
        // range.
        const auto end = std::min(text.find_first_of(kSysExSeparators, begin), to);
        tokens.push_back({begin, end, text.substr(begin, end - begin)});
        pos = end;
    }
    return tokens;
}

// A hexadecimal byte, 0x allowed; anything else is no byte.
std::optional<std::uint8_t> StrictSysExByte(const std::string& token) {
    // The prefix counts only when something follows it. A bare "0x" is read from its 0 and then
    // fails at the x.
    std::size_t digits = token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X') ? 2 : 0;
    if (digits == token.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = digits; i < token.size(); ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        if (!std::isxdigit(c)) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
        // Tested at each digit, so a long token cannot overflow the value: "100" fails at its
        // third digit, while "0F0" passes as 240.
        if (value > 0xFF) return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

// The checksum reads what it can: a token that is no number counts 0, a larger one its low
// 8 bits.
int LenientSysExByte(const std::string& token) {
    // With base 16 strtoul accepts the 0x prefix and stops at the first character that is no
    // digit, so "4z" counts 4.
    return static_cast<int>(std::strtoul(token.c_str(), nullptr, 16) & 0xFF);
}

std::string HexPair(int value) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02X", value & 0xFF);
    return buffer;
}

}  // namespace

std::string FormatSysExText(const EventImpl::Data& bytes) {
    std::string text;
    for (const auto byte : bytes) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "0x%02x", byte);
        if (!text.empty()) text += ';';
        text += buffer;
    }
    return text;
}

std::string FormatLoadedSysEx(const EventImpl::Data& bytes) {
    std::string text;
    for (const auto byte : bytes) text += " " + HexPair(byte);
    return text;
}

std::optional<EventImpl::Data> ParseSysExText(const std::string& text) {
    EventImpl::Data bytes;
    for (const auto& token : SysExTokens(text)) {
        const auto byte = StrictSysExByte(token.text);
        if (!byte) return std::nullopt;
        bytes.push_back(*byte);
    }
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::optional<SysExChecksum> WriteSysExChecksum(const std::string& text, int selStart, int selEnd, int skip) {
    // A bare caret, where start equals end, counts as no selection, and so does a range that
    // starts behind the text.
    const bool selected = selStart >= 0 && selEnd > selStart && static_cast<std::size_t>(selStart) < text.size();
    const auto all = SysExTokens(text);
    std::vector<SysExToken> counted;
    std::size_t place = all.size();  // the token that takes the checksum; size(): none, append
    if (selected) {
        const auto end = std::min(static_cast<std::size_t>(selEnd), text.size());
        // A token only partly inside the selection is summed by its selected part. The loop below
        // then walks back to the first token that begins at or after the selection's end.
        counted = SysExTokens(text, static_cast<std::size_t>(selStart), end);
        while (place > 0 && all[place - 1].begin >= end) --place;
    } else {
        const auto first = static_cast<std::size_t>(std::max(skip, 0));
        // Besides the skipped tokens there must be one to overwrite and the end byte: a skip of 3
        // needs at least 5 tokens. A negative skip counts as 0.
        if (all.size() < first + 2) return std::nullopt;
        counted.assign(all.begin() + static_cast<std::ptrdiff_t>(first), all.end() - 1);
        place = all.size() - 2;
    }
    // Reached with nothing counted when the selection holds only separators.
    if (counted.empty()) return std::nullopt;
    int sum = 0;
    for (const auto& token : counted) sum += LenientSysExByte(token.text);
    // The minus is applied before the mask, so the result is 0 to 127. For "40 00 7F 00" the sum
    // is 191, and -191 & 127 is 65, written as 41; a sum of 128 gives 0.
    const int checksum = -sum & kChecksumBits;
    SysExChecksum result{text, checksum};
    if (place < all.size()) {
        // Only this token's characters change; the other tokens and the separators stay as typed.
        // The new pair has no 0x, even among tokens that do.
        result.text.replace(all[place].begin, all[place].end - all[place].begin, HexPair(checksum));
    } else {
        // Only a selection with no token behind it leads here, as the other branch picks an
        // existing token. With the whole of "40 00" selected, the text becomes "40 00 40".
        result.text.insert(static_cast<std::size_t>(std::min<std::size_t>(selEnd, text.size())),
                           " " + HexPair(checksum));
    }
    return result;
}

SysExDlg::SysExDlg(owl::TWindow* parent, SysExArgs& args, IContext& context)
    : TTransferDialog(parent, kResourceId, args), m_context(context) {
    SetCommandHandler(kLoadId, [this] { CmLoad(); });
    SetCommandHandler(kSaveId, [this] { CmSave(); });
    SetCommandHandler(kChecksumId, [this] { CmChecksum(); });
}

void SysExDlg::DoTransferData(const owl::TTransferInfo& info, SysExArgs& args) {
    owl::TransferEditData(info, m_beat, args.beat);
    owl::TransferEditData(info, m_message, args.message);
    owl::TransferComboBoxData(info, kTrackId, args.tracks);
}

void SysExDlg::Tell(const std::string& text) {
    ::MessageBox(this, text, owl::LoadString(ids::kProductNameString), MB_OK | MB_ICONWARNING);
}

bool SysExDlg::CanClose() {
    // The checks run in order and stop at the first failure, so the message is looked at only once
    // the beat is accepted.
    if (!TTransferDialog::CanClose() || !CheckBeatEdit(this, m_beat)) return false;
    if (ParseSysExText(m_message.GetText())) return true;
    Tell("Message must be bytes 00 to FF in hexadecimal, separated by blanks, commas, semicolons or colons.");
    m_message.SetFocus();
    return false;
}

void SysExDlg::CmLoad() {
    owl::TOpenSaveData data;
    data.flags = owl::OFN_FILEMUSTEXIST | owl::OFN_HIDEREADONLY;
    data.filter = owl::LoadString(ids::kSysExFilterString);
    data.defaultExt = owl::LoadString(ids::kSysExExtensionString);
    data.title = "Open SysEx File";
    if (owl::TFileOpenDialog(this, data).Execute() != IDOK || data.fileName.empty()) return;
    const auto loaded = io::ReadSysExFile(data.fileName);
    if (!loaded.error.empty()) {
        Tell(loaded.error + " The message was not changed.");
        return;
    }
    m_message.SetText(FormatLoadedSysEx(loaded.bytes));
}

void SysExDlg::CmSave() {
    // Parsed before the file dialog opens, so a bad message asks for no file name, and the bytes
    // checked here are the ones written.
    const auto bytes = ParseSysExText(m_message.GetText());
    if (!bytes) {
        Tell(
            "Message must be bytes 00 to FF in hexadecimal, separated by blanks, commas, semicolons or colons; "
            "it was not saved.");
        return;
    }
    owl::TOpenSaveData data;
    data.flags = owl::OFN_OVERWRITEPROMPT | owl::OFN_HIDEREADONLY;
    data.filter = owl::LoadString(ids::kSysExFilterString);
    data.defaultExt = owl::LoadString(ids::kSysExExtensionString);
    data.title = "Save SysEx File";
    if (owl::TFileSaveDialog(this, data).Execute() != IDOK || data.fileName.empty()) return;
    if (const auto error = io::WriteSysExFile(data.fileName, *bytes); !error.empty()) Tell(error);
}

void SysExDlg::CmChecksum() {
    int start = 0;
    int end = 0;
    m_message.GetSelection(start, end);
    int skip = setting::kSysExNumberToSkip.fallback;
    // Without a configuration the setting's fallback is used.
    if (const auto config = m_context.GetConfig()) skip = zt::setting::Get(*config, zt::setting::kSysExNumberToSkip);
    const auto written = WriteSysExChecksum(m_message.GetText(), start, end, skip);
    if (written) m_message.SetText(written->text);
}

bool EditSysEx(IContext& context, const std::shared_ptr<SysEx>& event) {
    const auto song = context.GetSong();
    if (!event || !song || IsSongPlaying(context)) return false;
    SysExArgs args{BeatText(*song, event->GetTick()), FormatSysExText(event->GetData()),
                   TrackNames(*song, event->GetTrack())};
    if (SysExDlg(context.GetMainWindowHandle(), args, context).Execute() != IDOK) return false;
    // The record holds texts, so both are converted again here; if either fails, nothing has been
    // changed yet.
    const auto tick = TickOfBeatText(*song, args.beat);
    const auto bytes = ParseSysExText(args.message);
    if (!tick || !bytes) return false;
    ApplyEventEdit(context, *song, event, "Edit System Exclusive", *tick, args.tracks.GetSelString(), *bytes);
    return true;
}

}  // namespace zt::dlg
