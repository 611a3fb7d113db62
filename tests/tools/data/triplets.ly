\version "2.24.0"
upper = \relative c'' { \clef treble \time 4/4
  \tuplet 3/2 { c8 e g } \tuplet 3/2 { c g e } \tuplet 3/2 { d f a } \tuplet 3/2 { d a f } |
  e4 \tuplet 3/2 { g8 f e } d2 |
  \tuplet 3/2 { c8 d c } b8 c8 d2 | c1 }
lower = \relative c { \clef bass \time 4/4
  c8 g' c g d a' d a | c,2 g' | c,4 g c2 | c1 }
\score { \new PianoStaff << \new Staff \upper \new Staff \lower >> \layout {} \midi { \tempo 4 = 80 } }
