\version "2.24.0"
\language "english"
% Chords held over the bar line, stems up and down, of two, three and four notes, single notes
% held over it on either side of the middle line, and a flagged chord with its stem up.
\score {
  \new Staff { \time 4/4
    c'4 d'4 <e' g'>2~ | <e' g'>2 <c' e' g'>2~ | <c' e' g'>2 <c'' e'' g''>2~ | <c'' e'' g''>2 <a' c'' e'' g''>2~ |
    <a' c'' e'' g''>2 e'2~ | e'2 a''2~ | a''2 r2 |
    r2 r4 r8 <e' g'>8~ | <e' g'>8 r8 r4 r2 \bar "|." }
  \layout { }
  \midi { \tempo 4 = 80 }
}
