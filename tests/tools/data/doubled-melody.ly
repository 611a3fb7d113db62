\version "2.24.0"
\language "english"
% A song's melody and the right hand's repeated chords under it, as a one-track copy holds
% them on one channel: the melody's held notes doubled by a key of each chord (struck with the
% first, or taken up by the chords after the melody's note), and a held note over the chords.
% The one-track copy (lilypond writes doubled-melody.midi):
% scripts/one-track-midi doubled-melody.midi doubled-melody-onetrack.mid
% The played copy: scripts/played-midi doubled-melody-onetrack.mid doubled-melody-onetrack-played.mid
global = { \key b \minor \time 12/8 \tempo 4. = 50 s1.*3 \bar "|." }
voice = {
  b'2. ~ b'4. cs''4 d''8 |
  e''4. d''4 cs''8 b'2. |
  d''4. cs''8 b'4 ~ b'4 a'8 g'4. |
}
right = {
  <d' fs' b'>8 q q q q q <d' g' b'> q q q q q |
  <e' g' b'>8 q q q q q <d' fs' b'> q q q q q |
  <d' fs' a'>8 q q q q q <e' g' b'> q q q q q |
}
\score {
  <<
    \new Staff = "voice" << \global \clef treble \voice >>
    \new Staff = "rh" << \global \clef treble \right >>
  >>
  \midi { }
}
