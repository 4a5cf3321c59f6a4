#include "analysis/Envelope.h"

#include <QFile>
#include <QStringList>
#include <stdexcept>

namespace {

constexpr char Heading[] = "duration_s,lowest_g,highest_g,checked";
// The heading of tables written before the rows said what was checked.
constexpr char UncheckedHeading[] = "duration_s,lowest_g,highest_g";
constexpr char SourceKey[] = "source,";

[[noreturn]] void Refuse(int line, const QString& what) {
    throw std::runtime_error(QStringLiteral("line %1: %2").arg(line).arg(what).toStdString());
}

double ParseNumber(const QString& text, int line) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) Refuse(line, QStringLiteral("'%1' is not a number").arg(text.trimmed()));
    return value;
}

void ParseChecked(const QString& text, int line, TEnvelopeRow& row) {
    const QString checked = text.trimmed();
    if (checked != "yes" && checked != "no" && checked != "lowest" && checked != "highest")
        Refuse(line, QStringLiteral("checked is yes, no, lowest or highest, not '%1'").arg(checked));
    row.LowestChecked = checked == "yes" || checked == "lowest";
    row.HighestChecked = checked == "yes" || checked == "highest";
}

TEnvelopeRow ParseRow(const QString& text, int line, bool withChecked) {
    const QStringList fields = text.split(',');
    if (fields.size() != (withChecked ? 4 : 3))
        Refuse(line, withChecked ? QStringLiteral("a row has three numbers and checked: duration, lowest, "
                                                  "highest, checked")
                                 : QStringLiteral("a row has three numbers: duration, lowest, highest"));
    TEnvelopeRow row{ParseNumber(fields[0], line), ParseNumber(fields[1], line),
                     ParseNumber(fields[2], line)};
    if (withChecked) ParseChecked(fields[3], line, row);
    if (row.Duration < 0) Refuse(line, QStringLiteral("a duration is never negative"));
    if (row.Lowest >= row.Highest) Refuse(line, QStringLiteral("the lowest G must lie below the highest"));
    return row;
}

} // namespace

TEnvelope ParseEnvelope(const QString& text) {
    TEnvelope envelope;
    bool headingSeen = false, withChecked = false;
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const int number = i + 1;
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith(SourceKey)) {
            envelope.Source = line.mid(int(sizeof SourceKey) - 1).trimmed();
        } else if (line == Heading || line == UncheckedHeading) {
            headingSeen = true;
            withChecked = line == Heading;
        } else if (!headingSeen) {
            Refuse(number, QStringLiteral("the rows come under the heading %1").arg(Heading));
        } else {
            const TEnvelopeRow row = ParseRow(line, number, withChecked);
            if (!envelope.Rows.empty() && row.Duration <= envelope.Rows.back().Duration)
                Refuse(number, QStringLiteral("the durations must grow from row to row"));
            envelope.Rows.push_back(row);
        }
    }
    if (envelope.Source.isEmpty()) Refuse(lines.size(), QStringLiteral("the table states no source"));
    if (envelope.Rows.empty()) Refuse(lines.size(), QStringLiteral("the table has no rows"));
    return envelope;
}

TEnvelope ReadEnvelope(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read the envelope %1").arg(path).toStdString());
    try {
        return ParseEnvelope(QString::fromUtf8(file.readAll()));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(QStringLiteral("envelope %1: %2").arg(path, e.what()).toStdString());
    }
}

// The resources of a static library must be registered by name, outside any namespace.
static void RegisterAnalysisResources() {
    Q_INIT_RESOURCE(analysis);
}

const TEnvelope& DefaultEnvelope() {
    static const TEnvelope envelope = [] {
        RegisterAnalysisResources();
        return ReadEnvelope(QStringLiteral(":/data/acceleration-envelope.csv"));
    }();
    return envelope;
}
