\version "2.24.0"
\language "english"
% A romance: a melody over a held inner voice and a left hand in triplet quavers that strikes the
% keys the right hand holds (bars 8 and 16). The fixture romance-onetrack.mid holds its first
% eight bars, as scripts/one-track-midi writes the MIDI output (romance.midi) on one track and
% one channel.
\header { title = "Romance in A flat" tagline = ##f }
global = { \key af \major \time 4/4 \tempo "Andante espressivo" 4 = 66 s1*16 }
right = \fixed c' {
  << { ef'8.\p df'16 c'8. df'16 ef'2 } \\ { af1 } >> |
  << { f'8. ef'16 df'8. c'16 bf4 af4 } \\ { af2 f2 } >> |
  << { df'8. c'16 bf8. df'16 f'2 } \\ { f2 af2 } >> |
  << { ef'8. df'16 c'8. bf16 bf2 } \\ { g1 } >> |
  << { c'8.\< bf16 af8. c'16 ef'8. af'16 af'4\! } \\ { ef1 } >> |
  << { g'8. f'16 ef'8. df'16 c'4 f'4 } \\ { c'2 af2 } >> |
  << { ef'8.\> df'16 c'8. bf16 af8. g16 af8. bf16\! } \\ { f2 ef2 } >> |
  << { af2. ef8. ef16 } \\ { c1 } >> |
  c''8.\mf bf'16 af'8. g'16 f'4 ef'4 |
  bf'8. af'16 g'8. f'16 e'2 |
  << { f'8.\p ef'16 df'8. c'16 c'4 bf4 } \\ { af2 f2 } >> |
  << { df'8. c'16 bf8. af16 g4 bf4 } \\ { f2 ef2 } >> |
  << { ef'8.\< df'16 c'8. df'16 ef'8. af'16 af'4\! } \\ { af1 } >> |
  << { af'8. f'16 df'8. af16 ff'4 ef'4 } \\ { f2 af2 } >> |
  << { c'8.\> bf16 af8. c'16 bf8. af16 g8. bf16\! } \\ { ef2 df2 } >> |
  << { af1\pp\fermata } \\ { ef1 } >> \bar "|."
}
left = \fixed c {
  \tupletSpan 4
  \tuplet 3/2 {
    af,8 ef af c' af ef af, ef af c' af ef |
    df,8 af, df f df af, df, af, df f df af, |
    bf,8 f bf df' bf f bf, f bf df' bf f |
    ef,8 bf, ef g df' g ef, bf, ef g df' g |
    af,8 ef af c' af ef af, ef af c' af ef |
    f,8 c f af f c f, c f af f c |
    df,8 af, df f df af, ef, bf, ef g df' g |
    af,8 ef af c' af ef af, ef af c' af ef |
    \clef treble
    c'8 f' af' c'' af' f' c' f' af' c'' af' f' |
    c'8 e' g' bf' g' e' c' e' g' bf' g' e' |
    \clef bass
    f,8 c f af f c f, c f af f c |
    bf,8 f bf df' bf f ef, bf, ef g df' g |
    af,8 ef af c' af ef af, ef af c' af ef |
    df,8 af, df f df af, df, af, df ff df af, |
    ef,8 c ef af ef c ef, bf, ef g df' g |
    af,8 ef af c' ef' af'
  }
  <af,, af,>2\fermata \bar "|."
}
music = \new PianoStaff <<
  \new Staff = "rh" << \global \clef treble \right >>
  \new Staff = "lh" << \global \clef bass \left >>
>>
\score { \music \layout { } }
\score { \music \midi { } }
