/*
 * Builds one line of the text dump from values the caller has already looked up, turning the
 * written tone into a MIDI pitch under the key in force.
 */
#include "notes/endnotedump.h"

#include <ostream>
#include <string>

#include "core/enumnames.h"

namespace {

constexpr std::uint8_t kTrackChannel = 255;

// A stored 255 gives way to the track's channel; with no track channel, 255 itself is written.
int DumpedChannel(const EndNoteDumpFields& fields) {
    if (fields.channel == kTrackChannel && fields.trackChannel) {
        return *fields.trackChannel;
    }
    return fields.channel;
}

}  // namespace

void WriteEndNoteDump(std::ostream& out, const EndNoteDumpFields& fields) {
    WriteIntWidth6(out, fields.tick);
    if (!fields.hasContext) {
        return;
    }
    const int pitch = KeySpelling::ToneToPitch(fields.keyInForce, ToneAndSharpOrFlat(fields.tone, fields.sharpOrFlat));
    // Written through to_string so the stream's base (often hex in dumps) cannot apply.
    out << "\tnoteoff\t\tchan\t" << std::to_string(DumpedChannel(fields)) << "\tpitch\t" << std::to_string(pitch)
        << "\tvel\t" << std::to_string(fields.velocity) << "\n";
}
