\version "2.24.0"
\language "english"
% A mazurka's figures in F minor: three semiquavers in the time of two through the first half
% of the beat, and the key's leading tone E in a diminished seventh whose G rises to A flat.
% The played copy: scripts/played-midi mazurka-figures.mid mazurka-figures-played.mid
global = { \key f \minor \time 3/4 \tempo 4 = 126 s2.*4 \bar "|." }
right = {
  \tuplet 3/2 { c''16( df'' c'' } af'8) c''8.( bf'16 af'8 f'8) |
  e'8.( f'16 g'4 c''4) |
  df''8.( c''16 bf'4) e'4 |
  \tuplet 3/2 { c''16( df'' c'' } af'8) f'2 |
}
left = {
  f,4 <af c'> <af c'> |
  c4 <g bf e'> <g bf e'> |
  bf,4 <f bf df'> <g bf df'> |
  f,4 <af c'>2 |
}
\score {
  \new PianoStaff <<
    \new Staff = "rh" << \global \clef treble \right >>
    \new Staff = "lh" << \global \clef bass \left >>
  >>
  \midi { }
}
