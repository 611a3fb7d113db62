\version "2.24.0"
\language "english"
upper = \fixed c'' { \clef treble \time 2,2,3 7/8
  <d e>8 a, <d e> a, <c d> g, a, | <d e>8 a, <d e> a, <fs g>4. | }
lower = \fixed c' { \clef bass \time 2,2,3 7/8
  d,8 a, d, a, d, a, d | d,8 a, d, a, <d, a,>4. | }
\score { \new PianoStaff << \new Staff \upper \new Staff \lower >> \midi { \tempo 8 = 240 } }
