#pragma once
// An acceleration-against-duration envelope: how strong a G-force riders may feel for how long, as ride
// design standards give it. Each row says that a G-force held for at least Duration seconds (steps
// whose durations add up to Duration or more) must stay within [Lowest, Highest]; a row of duration 0
// bounds every single moment. Each bound says whether it was checked against the table's source.
#include <QString>
#include <vector>

struct TEnvelopeRow {
    double Duration = 0;            // seconds
    double Lowest = 0, Highest = 0; // multiples of gravity
    bool LowestChecked = false, HighestChecked = false;
};

struct TEnvelope {
    std::vector<TEnvelopeRow> Rows;
    // Where the limits come from, as the table states it.
    QString Source;
};

// Reads the table's text: "#" comment lines, one "source,TEXT" line, the heading
// "duration_s,lowest_g,highest_g,checked" and rows of three numbers with durations growing, each with
// which of its bounds were checked: yes, no, lowest or highest. Under the heading without "checked"
// the rows are three numbers, none of them checked. Throws std::runtime_error naming the line that is
// wrong.
TEnvelope ParseEnvelope(const QString& text);

// The table shipped with the program (data/acceleration-envelope.csv, built in as a resource).
const TEnvelope& DefaultEnvelope();

// The table of a file; throws std::runtime_error with the file's name when it cannot be read or parsed.
TEnvelope ReadEnvelope(const QString& path);
