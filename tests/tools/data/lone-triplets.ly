\version "2.24.0"
\header { title = "Triplets with a lone note" tagline = ##f }
% Triplets that hold one note among rests (one tied over into the next bar), or a rest or a
% held note in the middle, beside straight rhythms at nearby places. The played copy:
% scripts/played-midi lone-triplets.mid lone-triplets-played.mid --held 0.8 0.9 --seed 1
upper = \relative c'' {
  \clef treble \key c \major \time 4/4 \tempo 4 = 80
  \tuplet 3/2 { r4 r4 e4 } c2 | c2 \tuplet 3/2 { r4 r4 d4 } |
  \tuplet 3/2 { c2 r2 d2 } | \tuplet 3/2 { e1 d2 } |
  r4. e8 d2 | r4 \tuplet 3/2 { r4 e4 r4 } c4 | \tuplet 3/2 { r2 e2 r2 } |
  c2. \tuplet 3/2 { r8 r8 e8~ } |
  \time 3/2
  e2 \tuplet 3/2 { a2 r2 f2 } | \tuplet 3/2 { e1 d2 } c2 | c1. \bar "|."
}
lower = \relative c {
  \clef bass \key c \major \time 4/4
  c4 e g e | c4 e g e | c2 g'2 | c,4 e g e | c2 g'2 | f4 a g b | c,1 | c4 e g e |
  \time 3/2
  c2 e2 g2 | c,2 g'2 e2 | c1. \bar "|."
}
\score {
  \new PianoStaff << \new Staff = "up" \upper \new Staff = "down" \lower >>
  \layout { }
  \midi { }
}
