% The chromatic chords of common practice, each resolving as it should, in E flat major, G minor
% and A major: the reference of the import's spelling (chromatic-chords.mid is its \midi output).
\version "2.24.0"
\header { title = "Chromatic chords" tagline = ##f }
upper = {
  \clef treble \time 4/4
  \key ees \major
  <g bes ees'>2 <g bes des'>2 | <c' ees' aes'>2 <ees' a' ees''>2 | <d' bes' d''>2 <f' aes' ces''>2 |
  <ees' g' bes'>2 <ees' ges' a'>2 | <d' f' bes'>2 <c' ees' ges'>2 | <bes d' f'>2 <aes d' f'>2 |
  ees'4 f'4 fis'4 g'4 |
  \key g \minor
  <bes d' g'>2 <c' ees' g'>2 | <c' ees' aes'>2 <bes d' g'>2 | <a d' fis'>2 <bes d' g'>2 |
  <a c' ees'>2 <g bes d'>2 | <g cis' g'>2 <fis d' a'>2 | <g a cis'>2 <fis a d'>2 |
  <e g bes>2 <fis a d'>2 | <g bes cis'>2 <g bes d'>2 | <fis a d'>2 <g bes d'>2 |
  \key a \major
  <cis' e' a'>2 <dis' fis' a'>2 | <e' gis' b'>2 <e' a' cis''>2 | <d' fis' a'>4 <d' fis' ais'>4 <d' fis' b'>2 |
  <a c' dis'>2 <gis b e'>2 | <a cis' e'>2 <b d' f'>2 | <a cis' e'>2 <d' fis' b'>8 <d' fis' bes'>8 <d' fis' a'>4 |
  <a b dis'>2 <a cis' e'>2 | <gis b d'>2 <a cis' e'>2 \bar "|."
}
lower = {
  \clef bass \time 4/4
  \key ees \major
  ees2 ees2 | aes,2 ces2 | bes,2 d2 | ees2 ces2 | bes,2 a,2 | bes,2 bes,2 | <ees bes>1 |
  \key g \minor
  g,2 c2 | c2 d2 | d2 g,2 | fis,2 g,2 | ees2 d2 | ees2 d2 | cis2 d2 | ees2 d2 | d2 g,2 |
  \key a \major
  a,2 b,2 | e2 a,2 | d2 b,2 | f2 e2 | a,2 gis,2 | a,2 d2 | f2 e2 | e2 a,2 \bar "|."
}
\score {
  \new PianoStaff << \new Staff = "up" \upper \new Staff = "down" \lower >>
  \layout { }
  \midi { \tempo 4 = 80 }
}
