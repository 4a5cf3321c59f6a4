#pragma once
// The track file's memory of the file a coaster last read (TCoaster::FileValues).

class TCoaster;

// What the coaster holds now counts as what the load made of the file: a save writes the file's own
// value for each value that is still so. A load command calls it once its reset has run.
void HoldLoadedValues(TCoaster& coaster);
