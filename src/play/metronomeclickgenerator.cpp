/*
 * Walks a tick position from beat to beat and hands out one click at each, comparing it with the
 * current and next bar lines to pick the accented or the plain note. Setup makes the two notes,
 * and the first peek or take then fixes the starting position. PeekClick fills a one-click buffer
 * through NextClick, which empties that buffer before it moves on. In a count-in the position
 * jumps back while an offset grows, so the ticks handed out do not go back.
 */
#include "play/metronomeclickgenerator.h"

#include <utility>

#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/settingkeys.h"
#include "notes/note.h"
#include "song/globallist.h"

MetronomeClickGenerator::MetronomeClickGenerator(zt::IContext* context) : m_context(context) {}

MetronomeClickGenerator::~MetronomeClickGenerator() = default;

void MetronomeClickGenerator::Setup(bool countInWanted) {
    m_countInWanted = countInWanted;
    auto config = m_context->GetConfig();
    m_countInBars = zt::setting::Get(*config, zt::setting::kMetronomeCountIn);
    m_countInDone = 0;
    m_offset = 0;
    const int downPitch = zt::setting::Get(*config, zt::setting::kMetronomeDownPitch);
    const int downVelocity = zt::setting::Get(*config, zt::setting::kMetronomeDownVelocity);
    const int downDuration = zt::setting::Get(*config, zt::setting::kMetronomeDownDuration);
    const int downChannel = zt::setting::Get(*config, zt::setting::kMetronomeDownChannel);
    const int downPatch = zt::setting::Get(*config, zt::setting::kMetronomeDownPatch);
    const int upPitch = zt::setting::Get(*config, zt::setting::kMetronomeUpPitch);
    const int upVelocity = zt::setting::Get(*config, zt::setting::kMetronomeUpVelocity);
    const int upDuration = zt::setting::Get(*config, zt::setting::kMetronomeUpDuration);
    const int upChannel = zt::setting::Get(*config, zt::setting::kMetronomeUpChannel);
    const int upPatch = zt::setting::Get(*config, zt::setting::kMetronomeUpPatch);
    // Clicks belong to no list and have no id: nothing records or announces their changes.
    NoteFlags cleared{0, false, false, false};
    auto song = m_context->GetSong();
    const auto make = [&](int pitch, int velocity, int duration, int patch, int channel) {
        return CreateNote(zt::ModelServices{m_context, song, nullptr, nullptr}, nullptr, nullptr,
                          {.tone = pitch, .flags = cleared, .channel = channel},
                          {.duration = duration, .velocity = velocity, .patch = patch});
    };
    m_downClick = make(downPitch, downVelocity, downDuration, downPatch, downChannel);
    m_upClick = make(upPitch, upVelocity, upDuration, upPatch, upChannel);
    m_pendingClick.reset();
}

void MetronomeClickGenerator::Start(int from) {
    m_started = true;
    m_countInDone = 0;
    m_offset = 0;
    m_position = from;
    auto song = m_context->GetSong();
    const int crotchet = m_context->GetCrotchetDuration();
    const GlobalList* global = song ? song->GetGlobalList() : nullptr;
    if (global) {
        m_barIndex = global->TimeToBar(m_position, crotchet);
        m_barStart = global->BarToTime(m_barIndex, crotchet);
        m_nextBarStart = global->BarToTime(m_barIndex + 1, crotchet);
        m_beatLength = global->GetBeatLengthAt(m_position, crotchet);
    }
    // A beat of no length would never move on.
    if (m_beatLength <= 0) m_beatLength = crotchet > 0 ? crotchet : 1;
    m_pendingClick.reset();
}

// One note object serves all clicks of its kind, so setting the tick here also changes a click
// that a caller still holds from earlier.
std::shared_ptr<Note> MetronomeClickGenerator::Hand(const std::shared_ptr<Note>& click, int tick) {
    if (click) click->SetTick(tick);
    return click;
}

std::shared_ptr<Note> MetronomeClickGenerator::NextClick(int from, int to) {
    if (!m_started) Start(from);
    // A peeked click goes out whatever `to` is now; the position was already moved on when it was
    // peeked.
    if (m_pendingClick) return std::exchange(m_pendingClick, nullptr);
    // A click exactly on `to` still counts. The position stays put here, so a later call with a
    // larger `to` finds this click.
    if (to > from && m_position > to) return nullptr;
    std::shared_ptr<Note> click;
    // The bar values still describe the old bar here and move on only with the following beat.
    // With beats of 480 and a bar line at 1920, tick 1920 gets the down click; 2400 then lies past
    // the line and makes 1920 the bar start.
    if (m_position == m_nextBarStart) {
        click = Hand(m_downClick, m_position + m_offset);
        if (m_countInWanted && m_countInDone < m_countInBars) {
            // The first bar again, one bar later; the bar values stay as they are.
            m_position = from;
            // With a bar of 1920 ticks, the beat at 480 comes out at 2400 in the second round;
            // what follows the count-in stays shifted by the whole sum.
            m_offset += m_nextBarStart - m_barStart;
            ++m_countInDone;
        } else {
            m_position += m_beatLength;
        }
    } else if (m_position > m_nextBarStart) {
        auto song = m_context->GetSong();
        const int crotchet = m_context->GetCrotchetDuration();
        m_barStart = m_nextBarStart;
        ++m_barIndex;
        if (song) {
            m_nextBarStart = song->GetGlobalList()->BarToTime(m_barIndex + 1, crotchet);
            const int beat = song->GetGlobalList()->GetBeatLengthAt(m_position, crotchet);
            if (beat > 0) m_beatLength = beat;
        }
        click = Hand(m_upClick, m_position + m_offset);
        m_position += m_beatLength;
    } else {
        // The bar start is met here only at the beginning or when a count-in returns to it; later
        // bar lines take the first branch.
        click = Hand(m_position == m_barStart ? m_downClick : m_upClick, m_position + m_offset);
        m_position += m_beatLength;
    }
    m_pendingClick.reset();
    return click;
}

std::shared_ptr<Note> MetronomeClickGenerator::PeekClick(int from, int to) {
    // An empty answer is not kept, so the next peek tries again with its own range.
    if (!m_pendingClick) m_pendingClick = NextClick(from, to);
    return m_pendingClick;
}

// The notes go too, so Setup has to run again before the next click, which then starts anew from
// its own `from`.
void MetronomeClickGenerator::Reset() {
    m_pendingClick.reset();
    m_downClick.reset();
    m_upClick.reset();
    m_started = false;
}
