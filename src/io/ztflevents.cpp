// The song file's MIDI event records: control change, channel pressure, pitch wheel and system
// exclusive. Each is a fixed record; a system-exclusive record is followed in the stream by its
// data bytes.

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/midifilter.h"
#include "core/resourceids.h"
#include "io/bytereader.h"
#include "io/zt2file.h"
#include "notes/channelpressure.h"
#include "notes/event.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "song/song.h"

namespace zt::io {

namespace {

// Status bytes with the low four bits zero. The channel is handed to the create calls as a value
// of its own and is not merged in here.
constexpr std::uint8_t kControlChangeStatus = 0xB0;
constexpr std::uint8_t kChannelPressureStatus = 0xD0;
constexpr std::uint8_t kPitchWheelStatus = 0xE0;
constexpr std::uint8_t kSysExStatus = 0xF0;

}  // namespace

// Builds one event from a fixed body that the caller has already taken from the stream. Only a
// system-exclusive record reads on from the stream. The order is decode, take trailing bytes,
// filter, place, create, so nothing enters the song until each check has passed.
void ZT2File::ReadEventRecord(ByteReader& in, const RecordBody& body, int kind, const std::shared_ptr<Track>& track) {
    // Offsets count from the record's two-byte code, so the first field after it is at 2.
    std::size_t at = 2;
    int tick = ReadTickField(body, at);
    int staveIndex = body.U16(at);
    int channel = body.U8(at + 2);
    // This word has two meanings: for system exclusive it is the number of data bytes that follow,
    // for the other kinds its low byte is the first data byte. A control change of controller 7 to
    // value 100 has 7 here and 100 in the next field, and becomes the data {7, 100}.
    std::uint16_t first = body.U16(at + 4);
    std::uint8_t second = body.U8(at + 6);
    EventImpl::Data data;
    if (kind == SysEx::ObjectType) {
        // Taken whatever becomes of the record, so that the next record starts where it should.
        auto bytes = in.Take(first);
        data.assign(bytes.begin(), bytes.end());
    }
    bool passes = true;
    if (m_filter) {
        switch (kind) {
        case Event::ObjectType:
            passes = m_filter->PassesControlChange(first & 0xFF);
            break;
        case ChannelPressure::ObjectType:
            passes = m_filter->PassesChannelPressure();
            break;
        case PitchWheel::ObjectType:
            passes = m_filter->PassesPitchBend();
            break;
        default:
            passes = m_filter->Test(MidiFilterFlag::SystemExclusive);
            break;
        }
    }
    // A filtered event is left out on purpose and is not reported as lost, unlike one without a
    // stave or track below.
    if (!passes) return;
    auto stave = StaveAt(staveIndex);
    if (!stave || !track) return LoseUnplaced(ids::kLostEventString, !stave, !track);

    auto* undo = m_context->GetUndoManager();
    auto low = static_cast<std::uint8_t>(first & 0xFF);
    std::shared_ptr<EventImpl> event;
    switch (kind) {
    case Event::ObjectType:
        event = CreateEvent(zt::ModelServices{m_context, m_song, m_notifier, undo}, track, stave, tick, channel,
                            kControlChangeStatus, {low, second});
        Count("ControlChange");
        break;
    case ChannelPressure::ObjectType:
        event = CreateChannelPressure(zt::ModelServices{m_context, m_song, m_notifier, undo}, track, stave, tick,
                                      channel, kChannelPressureStatus, {low});
        Count("ChannelPressure");
        break;
    case PitchWheel::ObjectType:
        event = CreatePitchWheel(zt::ModelServices{m_context, m_song, m_notifier, undo}, track, stave, tick, channel,
                                 kPitchWheelStatus, {low, second});
        Count("PitchWheel");
        break;
    default:
        // An empty message is only logged; the event is still created and counted.
        if (data.empty()) BOOST_LOG_TRIVIAL(error) << "zt2file found zero length sysex while reading file";
        event = CreateSysEx(zt::ModelServices{m_context, m_song, m_notifier, undo}, track, stave, tick, channel,
                            kSysExStatus, data);
        Count("SysExe");
        break;
    }
    event->AddToSongList(0);
}

// The counterpart of ReadEventRecord. Each check that can refuse the event comes before the first
// write, so a refused one leaves no partial record in the stream.
void ZT2File::WriteEventRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) {
    auto event = std::dynamic_pointer_cast<EventImpl>(object);
    if (!event || !IsWritten(*event)) return;
    const auto& data = event->GetData();
    int type = event->GetObjectType();
    bool passes = true;
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    switch (type) {
    case Event::ObjectType:
    case PitchWheel::ObjectType:
        // Both bytes are read below, so shorter data is skipped without a record.
        if (data.size() < 2) return;
        first = data[0];
        second = data[1];
        if (m_filter)
            passes = type == Event::ObjectType ? m_filter->PassesControlChange(data[0]) : m_filter->PassesPitchBend();
        break;
    case ChannelPressure::ObjectType:
        if (data.empty()) return;
        first = data[0];
        passes = !m_filter || m_filter->PassesChannelPressure();
        break;
    case SysEx::ObjectType:
        // The length word counts 16 bits; a longer message cannot be stored whole.
        if (data.size() > 0xFFFF) {
            BOOST_LOG_TRIVIAL(error) << "ztflsave sysex of " << data.size() << " bytes is too long for the file";
            return;
        }
        // The check above keeps this cast exact: 65535 fits, while 65536 would become 0 and a
        // reader would take the data bytes for the next records.
        first = static_cast<std::uint16_t>(data.size());
        passes = Passes(MidiFilterFlag::SystemExclusive);
        break;
    default:
        return;
    }
    if (!passes) return;
    // Written in place, then zeros to the fixed size.
    const std::size_t start = out.Size();
    out.U16(static_cast<std::uint16_t>(type));
    WriteTick(out, event->GetTick());
    out.U16(static_cast<std::uint16_t>(StaveNumberOf(*event)));
    // Written as a whole word, of which the reader takes the low byte.
    out.U16(event->GetChannel());
    out.U16(first);
    // Stays zero for channel pressure and system exclusive, which have no second value.
    out.U16(second);
    PadFixedRecord(out, start);
    if (type != SysEx::ObjectType) return;
    // Must come after the padding: the reader takes the whole fixed body first, then as many bytes
    // as the length word says.
    out.Append(data);
    if (data.empty()) BOOST_LOG_TRIVIAL(error) << "ztflsave found zero length sysex while writing file";
}

}  // namespace zt::io
