\version "2.24.0"
\language "english"
% A sarabande's bar in two voices: the upper voice's dotted minim opens with a mordent,
% played (by articulate.ly) as two quick notes and the held note, while the lower voice holds
% a minim under it and strikes the next.
% The played copy: scripts/played-midi mordent-voices.mid mordent-voices-played.mid
\include "articulate.ly"
#(set! ac:normalFactor '(1 . 1))
global = { \key d \minor \time 3/2 \tempo 2 = 50 s1.*2 \bar "|." }
right = {
  << { g''2 f''2.\mordent e''4 } \\ { bf'2 a'2 cs''2 } >> |
  << { d''1. } \\ { a'1. } >> |
}
left = {
  g,2 d2 a,2 |
  d1. |
}
\score { \articulate \new PianoStaff <<
    \new Staff = "rh" << \global \clef treble \right >>
    \new Staff = "lh" << \global \clef bass \left >>
  >>
  \midi { }
}
