\version "2.24.0"
\language "english"
% Double-dotted quavers and dotted semiquavers, each with a 32nd after it: figures of the
% rhythm, not grace notes.
% The played copy: scripts/played-midi dotted-figures.mid dotted-figures-played.mid
global = { \key c \major \time 4/4 \tempo 4 = 60 s1*2 \bar "|." }
right = {
  c''8.. d''32 e''4 e''16. f''32 g''8 e''4 |
  d''8.. e''32 f''8.. d''32 c''2 |
}
left = {
  c2 g2 |
  g,2 c2 |
}
\score {
  \new PianoStaff <<
    \new Staff = "rh" << \global \clef treble \right >>
    \new Staff = "lh" << \global \clef bass \left >>
  >>
  \midi { }
}
