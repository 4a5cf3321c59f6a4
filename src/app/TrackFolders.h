#pragma once
// Where the track files are: the sample tracks that come with the program.
#include <QString>

// The folder Name of the data that comes with a program in ProgramDir: installed beside it under the data
// folder, or beside it (the build tree); empty when neither exists.
QString ProgramDataDir(const QString& programDir, const QString& name);
// The sample tracks' folder, tracks/ of the program's data.
QString SampleTracksDir(const QString& programDir);
