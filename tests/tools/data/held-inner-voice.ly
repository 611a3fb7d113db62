\version "2.24.0"
\language "english"
% A melody over an inner voice held through each bar, and a last chord held whole. The played
% copy: scripts/played-midi held-inner-voice.mid held-inner-voice-played.mid --ticks 10
% --held 0.85 0.85 --seed 4
\score {
  \new PianoStaff <<
    \new Staff = "up" { \key ef \major \time 3/4
      << { \voiceOne g''4. f''8 ef''4 | c'''4. bf''8 af''4 | f''4. ef''16 d'' c''8 bf' }
         \new Voice { \voiceTwo bf'2. | ef''2. | af'2. } >> \oneVoice
      <g' bf' ef''>2. \bar "|." }
    \new Staff = "down" { \clef bass \key ef \major \time 3/4
      ef,8 bf, ef g bf g | af,8 ef af c' ef' c' | bf,,8 f, af, d f af | <ef, bf,>2. }
  >>
  \midi { \tempo 4 = 56 }
}
