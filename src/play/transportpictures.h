#pragma once
// The pictures of the transport buttons, drawn once when the first play window is made:
// rewind, play, pause, stop and record, with the lit forms of play, pause and record.

void AddTransportPictures();
