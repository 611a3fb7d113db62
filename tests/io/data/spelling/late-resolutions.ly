% Augmented sixths and diminished sevenths that resolve one chord late, in C major, G minor and
% E flat major: a German sixth whose F sharp reaches G through an appoggiatura A (bars 1-2), a
% German sixth going to the cadential six-four and then the dominant, written with E flat (3-4),
% a diminished seventh whose B flat falls to A while its C sharp is struck again (5-6), an
% Italian sixth whose C sharp reaches D through an appoggiatura E (7-8), and a diminished
% seventh over C flat going to B flat 7, its D leaping down and its A flat falling only after
% (9-10). The import's reference (late-resolutions.mid is its \midi output).
\version "2.24.0"
\header { tagline = ##f }
upper = {
  \clef treble \time 4/4
  \key c \major
  <c' e' g'>2 <c' ees' fis'>2 | <b d' a'>4 <b d' g'>4 <c' e' g'>2 |
  <c' ees' fis'>2 <c' e' g'>2 | <b d' g'>2 <c' e' c''>2 |
  \key g \minor
  <bes d' g'>2 <e' g' bes'>2 | <e' g' a'>2 <d' fis' a'>2 |
  <g' bes' d''>2 <g' cis''>2 | <fis' a' e''>4 <fis' a' d''>4 <fis' a' d''>2 |
  <g' bes' d''>1 |
  \key ees \major
  <f' aes' bes'>2 <f' aes' d''>2 | <f' aes' d''>2 <ees' g' bes'>2 |
  <ees' g' bes'>1 \bar "|."
}
lower = {
  \clef bass \time 4/4
  \key c \major
  c2 aes,2 | g,2 c2 | aes,2 g,2 | g,2 c2 |
  \key g \minor
  g,2 cis2 | cis2 d2 | g2 ees2 | d2 d2 | g,1 |
  \key ees \major
  d2 ces2 | bes,2 ees2 | ees1 \bar "|."
}
\score {
  \new PianoStaff << \new Staff = "up" \upper \new Staff = "down" \lower >>
  \layout { }
  \midi { \tempo 4 = 80 }
}
