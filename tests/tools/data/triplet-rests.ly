\version "2.24.0"
\header { title = "Triplets with rests" tagline = ##f }
% Triplets whose first one or two places are rests, beside full ones, over a plain bass.
upper = \relative c'' {
  \clef treble \key c \major \time 4/4 \tempo 4 = 80
  \tuplet 3/2 { r8 r8 g8 } c4 \tuplet 3/2 { r8 e8 d8 } c4 |
  \tuplet 3/2 { c8 d8 e8 } \tuplet 3/2 { r8 r8 f8 } g2 |
  \tuplet 3/2 { r8 a8 g8 } \tuplet 3/2 { f8 r8 e8 } \tuplet 3/2 { r8 r8 d8 } c4 |
  \tuplet 3/2 { r8 r8 b8 } \tuplet 3/2 { c8 d8 b8 } c2 \bar "|."
}
lower = \relative c {
  \clef bass \key c \major \time 4/4
  c2 g'2 | c,2 e2 | f2 g2 | g2 c,2 \bar "|."
}
\score {
  \new PianoStaff << \new Staff = "up" \upper \new Staff = "down" \lower >>
  \layout { }
  \midi { }
}
