// Writes the sample tracks into a folder (tracks/ of the source tree is where they are kept), each built
// on a coaster of the designed view size and written as "Save a track" writes it.
#include "tools/SampleTracks.h"

#include "files/Exceptions.h"

#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zephyrant-tracks FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    try {
        for (const TSampleTrack& track : SampleTracks())
            WriteSampleTrack(track, folder.filePath(track.FileName));
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message));
        return 1;
    }
    return 0;
}
