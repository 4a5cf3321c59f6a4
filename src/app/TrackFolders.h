#pragma once
// Where the track files are: the sample tracks that come with the program.
#include <QString>

// The sample tracks' folder for a program in ProgramDir: installed beside it under the data folder, or in
// tracks/ beside it (the build tree); empty when neither exists.
QString SampleTracksDir(const QString& programDir);
