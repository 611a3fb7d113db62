\version "2.24.0"
\language "english"
% A song's voice in 12/8 over dotted crotchets: long notes from the bar's start held over its
% third beat (nine quavers, eight quavers), a syncopated crotchet tied over a beat, and a note
% tied over the bar line. The played copy:
% scripts/played-midi twelve-eight-song.mid twelve-eight-song-played.mid
global = { \key b \minor \time 12/8 \tempo 4. = 50 s1.*4 \bar "|." }
voice = {
  b'2. ~ b'4. cs''4 d''8 |
  as'4. b'8 cs''4 ~ cs''4 b'8 r4. |
  cs''2. ~ cs''4 b'8 as'4. ~ |
  as'4. r4. b'2. |
}
left = {
  <b,, b,>4. fs,4. <g,, g,>4. d,4. |
  <fs,, fs,>4. cs,4. <fs,, fs,>4. as,,4. |
  <fs,, fs,>4. cs,4. <fs,, fs,>4. e,4. |
  <fs,, fs,>4. cs,4. <b,, b,>2. |
}
\score {
  <<
    \new Staff = "voice" << \global \clef treble \voice >>
    \new Staff = "lh" << \global \clef bass \left >>
  >>
  \midi { }
}
