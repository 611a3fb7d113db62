\version "2.24.0"
\language "english"
% A cakewalk's syncopations in 2/4: semiquaver, quaver, semiquaver tied over the middle of the
% bar and over the bar line, a chord tied over the beat, a break. The played copy:
% scripts/played-midi cakewalk.mid cakewalk-played.mid --ticks 6 --held 0.85 0.85 --seed 3
\score {
  \new PianoStaff <<
    \new Staff = "rh" { \time 2/4
      c''16 d''8 e''16~ e''16 d''8 c''16 | e''16 g''8 e''16 a''8 g''8~ | g''8 e''16 c''16~ c''8 r8 |
      <d'' f''>16 <e'' g''>8 <d'' f''>16~ <d'' f''>4 | <g' c'' e''>8 r8 r4 \bar "|." }
    \new Staff = "lh" { \clef bass \time 2/4
      <c, c>8 <e g c'>8 <g,, g,>8 <e g c'>8 | <c, c>8 <e g c'>8 <g,, g,>8 <e g c'>8 |
      <c, c>8 <e g c'>8 <e, e>8 <g bf c'>8 | <g,, g,>8 <f g b>8 <d, d>8 <f g b>8 | <c, c>8 r8 r4 }
  >>
  \midi { \tempo 4 = 76 }
}
