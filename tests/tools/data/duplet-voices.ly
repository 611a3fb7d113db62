\version "2.24.0"
\language "english"
% A left hand in two voices in 6/8: a melody in the thumb (a dotted crotchet, then a duplet)
% over quavers, the duplet's second note struck between two of them.
% The played copy: scripts/played-midi duplet-voices.mid duplet-voices-played.mid
global = { \key ef \major \time 6/8 \tempo 4. = 58 s2.*2 \bar "|." }
right = {
  r8 <g' bf'>8 <g' bf'> r8 <g' c''> <g' c''> |
  <g' bf' ef''>2. |
}
left = {
  << { g4. \tuplet 2/3 { c'8 bf } } \\ { ef,8 bf, ef c, g, c } >> |
  << { af4. f4. } \\ { f,8 c f bf,, f, bf, } >> |
}
\score {
  \new PianoStaff <<
    \new Staff = "rh" << \global \clef treble \right >>
    \new Staff = "lh" << \global \clef bass \left >>
  >>
  \midi { }
}
