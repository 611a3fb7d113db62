\version "2.24.0"
\header { title = "Crotchet triplets" tagline = ##f }
% Three crotchets in the time of two: opening with a rest over a held bass note, in 3/4 and
% 4/4, and whole ones over a held note and in a silent voice.
upper = \relative c'' {
  \clef treble \key c \major \time 3/4 \tempo 4 = 72
  a2. | g2 f4 | e2. |
  \time 4/4
  f2 e2 | d1 | c2 \tuplet 3/2 { e4 d4 c4 } | c1 \bar "|."
}
lower = \relative c {
  \clef bass \key c \major \time 3/4
  << { \tuplet 3/2 { r4 f4 a4 } gis4 } \\ { d2. } >> |
  << { \tuplet 3/2 { r4 e4 g4 } f4 } \\ { c2. } >> |
  a4 \tuplet 3/2 { r4 e'4 c4 } |
  \time 4/4
  << { a'4 b4 \tuplet 3/2 { r4 c4 b4 } } \\ { d,2 d2 } >> |
  << { \tuplet 3/2 { f4 a4 g4 } f2 } \\ { g,1 } >> |
  c2 r2 | c,1 \bar "|."
}
\score {
  \new PianoStaff << \new Staff = "up" \upper \new Staff = "down" \lower >>
  \layout { }
  \midi { }
}
