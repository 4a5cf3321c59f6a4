// The runner's ride report and sweeps: the report is the window's, a sweep's rows are single rides.
#include "FormFixture.h"
#include "ProcessRun.h"
#include "analysis/RideReportFormat.h"
#include "files/TrackFiles.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <csignal>
#include <unistd.h>

namespace {

using TRun = TProcessRun;

TRun Runner(const QStringList& args,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcessEnvironment env = environment;
    env.insert("LC_ALL", "de_DE.UTF-8");
    return RunProcess(ZEPHYRANT_RIDE, args, env);
}

// The sweep row's fields after its index and its parameters' values, less the error.
QString FiguresOf(const QString& row, int parameters) {
    QStringList fields = row.split(',');
    return fields.mid(1 + parameters, fields.size() - 2 - parameters).join(',');
}

// The number of fields of a CSV row, a quoted field's commas not counted.
int FieldCount(const QString& row) {
    int fields = 1;
    bool quoted = false;
    for (const QChar c : row) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) ++fields;
    }
    return fields;
}

// A worker that crashes on the combinations with Friction=0.05 and rides the others.
QProcessEnvironment CrashingWorker(const QString& path) {
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        QStringLiteral("#!/bin/sh\ncase \"$*\" in *Friction=0.05*) kill -SEGV $$;; esac\nexec '%1' \"$@\"\n")
            .arg(ZEPHYRANT_RIDE)
            .toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZEPHYRANT_RIDE_WORKER", path);
    return environment;
}

} // namespace

using RideReportRunner = FormTest;

TEST_F(RideReportRunner, TheReportIsTheWindowsInEveryForm) {
    StartUp();
    const TRideReport report = MakeRideReport(Form.Ride.Rows(), {Coaster().Scale, false}, DefaultEnvelope());
    const TRun json = Runner({"--report"});
    ASSERT_EQ(json.ExitCode, 0) << json.Err.toStdString();
    EXPECT_EQ(json.Out.toStdString(), RideReportJson(report));
    const TRun text = Runner({"--report=text"});
    EXPECT_EQ(text.Out, RideReportText(report));
    const TRun csv = Runner({"--report=csv"});
    EXPECT_EQ(csv.Lines(), QStringList({QString::fromStdString(RideFiguresHeading()),
                                        QString::fromStdString(RideFiguresRow(report))}));
}

// Every key the schema requires is there with its type, and no other; the sample rides give hops and
// a verdict, so the intervals' and the exit's fields are there too.
TEST_F(RideReportRunner, TheJsonReportFollowsItsSchema) {
    QFile file(ZEPHYRANT_DATA_DIR "/ride-report.schema.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject schema = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject properties = schema["properties"].toObject();
    const TRun run = Runner({"--report", "--max-fly", "50", ZEPHYRANT_TRACKS_DIR "/camelback.coaster"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(run.Out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    QStringList required;
    for (const QJsonValue& key : schema["required"].toArray())
        required << key.toString();
    EXPECT_EQ(QStringList(report.keys()).join(','), QStringList(properties.keys()).join(','));
    required.sort();
    EXPECT_EQ(required, QStringList(properties.keys()));
    const auto typeOf = [](const QJsonValue& v) {
        return v.isBool()     ? "boolean"
               : v.isDouble() ? "number"
               : v.isString() ? "string"
               : v.isArray()  ? "array"
               : v.isObject() ? "object"
                              : "null";
    };
    for (const QString& key : report.keys()) {
        SCOPED_TRACE(key.toStdString());
        const QJsonValue type = properties[key].toObject()["type"];
        const QString actual = typeOf(report[key]);
        const QStringList allowed =
            type.isArray() ? type.toVariant().toStringList() : QStringList{type.toString()};
        EXPECT_TRUE(allowed.contains(actual) || (actual == "number" && allowed.contains("integer")))
            << actual.toStdString();
    }
    ASSERT_FALSE(report["hops"].toArray().isEmpty());
    EXPECT_EQ(report["hops"].toArray()[0].toObject().keys(), QStringList({"end", "height", "start"}));
    EXPECT_FALSE(report["withinEnvelope"].toBool());
    EXPECT_TRUE(report["envelopeExitTime"].isDouble());
}

TEST_F(RideReportRunner, AnEnvelopeOfTheUsersJudgesTheRideOrIsRefused) {
    const QString table = EmptyDir.filePath("strict.csv");
    ASSERT_TRUE(
        WriteWholeFile(table, "source,a strict test table\nduration_s,lowest_g,highest_g\n0,0.5,1.5\n"));
    const TRun strict = Runner({"--report=text", "--envelope", table});
    ASSERT_EQ(strict.ExitCode, 0) << strict.Err.toStdString();
    EXPECT_TRUE(strict.Out.contains("Verdict: leaves the envelope at ")) << strict.Out.toStdString();
    EXPECT_TRUE(strict.Out.contains("Envelope: a strict test table"));
    const TRun missing = Runner({"--report", "--envelope", EmptyDir.filePath("missing.csv")});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_TRUE(missing.Err.contains("cannot read the envelope")) << missing.Err.toStdString();
    EXPECT_EQ(missing.Out, "");
}

// In a view of 940 x 358 the built-in train rocks in a valley until the step limit stops it: the
// report says the ride had not ended, in every form, as the exit status does.
TEST_F(RideReportRunner, ARideCutByTheStepLimitIsNotReportedAsEnded) {
    const QStringList cut = {"--view", "940x358", "--max-steps", "3000"};
    const TRun json = Runner(QStringList{"--report"} + cut);
    EXPECT_EQ(json.ExitCode, 3) << json.Err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(json.Out.toUtf8()).object()["ended"], false) << json.Out.toStdString();
    const TRun text = Runner(QStringList{"--report=text"} + cut);
    ASSERT_GE(text.Lines().size(), 2);
    EXPECT_TRUE(text.Lines()[0].endsWith(" s (3000 steps)")) << text.Lines()[0].toStdString();
    EXPECT_EQ(text.Lines()[1],
              "End: cut by the step limit before the ride ended: the figures cover the steps ridden");
    const TRun csv = Runner(QStringList{"--report=csv"} + cut);
    ASSERT_EQ(csv.Lines().size(), 2);
    const int ended = int(csv.Lines()[0].split(',').indexOf("ended"));
    ASSERT_GE(ended, 0);
    EXPECT_EQ(csv.Lines()[1].split(',')[ended], "0");

    const TRun whole = Runner({"--report"});
    EXPECT_EQ(whole.ExitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(whole.Out.toUtf8()).object()["ended"], true);
}

// On the sample that flies off, the hops are the lift-offs that landed, all before the fly-off, and
// the greatest height is theirs.
TEST_F(RideReportRunner, TheFlyOffIsNoHop) {
    const TRun run = Runner({"--report", ZEPHYRANT_TRACKS_DIR "/flyoff.coaster"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(run.Out.toUtf8()).object();
    ASSERT_EQ(report["flyOff"], true);
    const double flyOffTime = report["flyOffTime"].toDouble();
    double greatest = 0;
    for (const QJsonValue& hop : report["hops"].toArray()) {
        EXPECT_LT(hop["end"].toDouble(), flyOffTime);
        greatest = std::max(greatest, hop["height"].toDouble());
    }
    EXPECT_EQ(report["hopGreatestHeight"].toDouble(), greatest);
    EXPECT_GT(report["hopCount"].toInt(), 0);
    EXPECT_LT(greatest, 1);
    EXPECT_GT(report["flyOffHeight"].toDouble(), 5);
}

// The text says which axis the verdict judges and which of the table's bounds nobody checked.
TEST_F(RideReportRunner, TheTextReportStatesTheVerdictsScope) {
    const QString scope =
        "Scope: the vertical G-force (Gz) alone; not judged: the limits across and along the "
        "rider (Gx, Gy), the restraint's and the onset's; ";
    const TRun builtIn = Runner({"--report=text"});
    EXPECT_TRUE(builtIn.Lines().contains(scope + "rows not checked against the source: 0 s lowest, 1 s, 4 s, "
                                                 "12 s, 40 s"))
        << builtIn.Out.toStdString();
    const QString table = EmptyDir.filePath("checked.csv");
    ASSERT_TRUE(WriteWholeFile(
        table, "source,a checked table\nduration_s,lowest_g,highest_g,checked\n0,-2,6,yes\n2,-1,4,lowest\n"));
    const TRun users = Runner({"--report=text", "--envelope", table});
    ASSERT_EQ(users.ExitCode, 0) << users.Err.toStdString();
    EXPECT_TRUE(users.Lines().contains(scope + "rows not checked against the source: 2 s highest"))
        << users.Out.toStdString();
}

// Every row of a sweep, in any order of finishing, is the single ride of its values.
TEST_F(RideReportRunner, SweepRowsAreSingleRidesInTheOrderOfTheCombinations) {
    const TRun sweep = Runner({"--sweep", "Friction=0:0.1:0.05", "--sweep", "MaxFly=0:5:5", "--jobs", "4"});
    ASSERT_EQ(sweep.ExitCode, 0) << sweep.Err.toStdString();
    const QStringList lines = sweep.Lines();
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QString::fromStdString("index,Friction,MaxFly," + RideFiguresHeading() + ",error"));
    const char* combinations[][2] = {{"0", "0"},    {"0", "5"},   {"0.05", "0"},
                                     {"0.05", "5"}, {"0.1", "0"}, {"0.1", "5"}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QStringList fields = lines[i + 1].split(',');
        EXPECT_EQ(fields[0], QString::number(i + 1));
        EXPECT_EQ(fields[1], combinations[i][0]);
        EXPECT_EQ(fields[2], combinations[i][1]);
        EXPECT_EQ(fields.last(), "");
        const TRun single =
            Runner({"--report=csv", "--set", QStringLiteral("Friction=%1").arg(combinations[i][0]),
                    "--max-fly", combinations[i][1]});
        ASSERT_EQ(single.Lines().size(), 2);
        EXPECT_EQ(FiguresOf(lines[i + 1], 2), single.Lines()[1]);
    }
    // The shares of the combinations together are the whole sweep, the heading in the first.
    QStringList merged;
    for (const char* part : {"1/4", "2/4", "3/4", "4/4"})
        merged +=
            Runner({"--sweep", "Friction=0:0.1:0.05", "--sweep", "MaxFly=0:5:5", "--part", part}).Lines();
    EXPECT_EQ(merged, lines);
}

// Every row has the heading's number of fields, a failed one's figures empty.
TEST_F(RideReportRunner, AFailingWorkerGivesAnErrorRowAndTheSweepGoesOn) {
    const QProcessEnvironment environment = CrashingWorker(EmptyDir.filePath("worker.sh"));
    const TRun sweep = Runner({"--isolate", "--sweep", "Friction=0:0.1:0.05"}, environment);
    EXPECT_EQ(sweep.ExitCode, 1);
    const QStringList lines = sweep.Lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].endsWith(",")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("2,0.05,,")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(",the ride's worker crashed")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("3,0.1,") && lines[3].endsWith(",")) << lines[3].toStdString();

    const TRun unreadable =
        Runner({"--sweep", "Friction=0:0.1:0.1", EmptyDir.filePath("missing, or gone.coaster")});
    EXPECT_EQ(unreadable.ExitCode, 1);
    ASSERT_EQ(unreadable.Lines().size(), 3);
    EXPECT_TRUE(unreadable.Lines()[1].endsWith("missing, or gone.coaster\""))
        << unreadable.Lines()[1].toStdString();
    for (const QString& row : lines.mid(1) + unreadable.Lines().mid(1)) {
        SCOPED_TRACE(row.toStdString());
        EXPECT_EQ(FieldCount(row), FieldCount(lines[0]));
    }
}

// A ride that --max-steps cuts is no failure: its row keeps the figures of the single ride cut alike and
// says it was cut, and the sweep ends with 3, as the single ride does; one that ends by itself beside it
// keeps its empty error.
TEST_F(RideReportRunner, ACombinationCutByMaxStepsKeepsItsFiguresAndGivesThree) {
    const QRegularExpressionMatch match =
        QRegularExpression("\nSteps: (\\d+)\n").match(Runner({"--summary", "--set", "TimeStep=0.1"}).Out);
    ASSERT_TRUE(match.hasMatch());
    // The ride of 0.1 s steps ends within them; that of 0.05 s steps does not.
    const QString maxSteps = match.captured(1);
    const TRun sweep = Runner({"--sweep", "TimeStep=0.05:0.1:0.05", "--max-steps", maxSteps});
    EXPECT_EQ(sweep.ExitCode, 3) << sweep.Err.toStdString();
    const QStringList lines = sweep.Lines();
    ASSERT_EQ(lines.size(), 3);
    const struct {
        const char* TimeStep;
        int ExitCode;
        const char* Error;
    } cases[] = {{"0.05", 3, "--max-steps cut the ride"}, {"0.1", 0, ""}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].TimeStep);
        const QString& row = lines[i + 1];
        EXPECT_EQ(row.section(',', 1, 1), cases[i].TimeStep);
        EXPECT_EQ(row.section(',', -1), cases[i].Error);
        EXPECT_EQ(FieldCount(row), FieldCount(lines[0]));
        const TRun single =
            Runner({"--report=csv", "--set", QStringLiteral("TimeStep=%1").arg(cases[i].TimeStep),
                    "--max-steps", maxSteps});
        EXPECT_EQ(single.ExitCode, cases[i].ExitCode);
        ASSERT_EQ(single.Lines().size(), 2);
        EXPECT_EQ(FiguresOf(row, 1), single.Lines()[1]);
    }
}

// A failure outweighs a cut, whichever of them ends last: the sweep ends with 1.
TEST_F(RideReportRunner, AFailureAmongCutRidesGivesOne) {
    const QProcessEnvironment environment = CrashingWorker(EmptyDir.filePath("worker.sh"));
    for (const char* frictions : {"Friction=0:0.05:0.05", "Friction=0.05:0.1:0.05"}) {
        SCOPED_TRACE(frictions);
        const TRun sweep =
            Runner({"--isolate", "--sweep", frictions, "--max-steps", "20", "--jobs", "1"}, environment);
        EXPECT_EQ(sweep.ExitCode, 1);
        const QStringList lines = sweep.Lines();
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines.filter(",the ride's worker crashed").size(), 1);
        EXPECT_EQ(lines.filter(",--max-steps cut the ride").size(), 1);
    }
}

// Each parameter's range is its control's: both ends are swept and printed as given, and a value just
// beyond either end is refused.
TEST_F(RideReportRunner, EachParameterTakesBothEndsOfItsRangeAndNothingBeyond) {
    const struct {
        const char* Name;
        const char* Least;
        const char* Most;
        const char* Below;
        const char* Above;
    } cases[] = {
        {"VZero", "0", "100", "-0.001", "100.001"},
        {"Friction", "0", "0.5", "-0.001", "0.501"},
        {"NbrCarts", "1", "4", "0", "5"},
        {"CartLength", "5", "50", "4.999", "50.001"},
        {"CartHeight", "2", "20", "1.999", "20.001"},
        {"MaxFly", "0", "50", "-1", "51"},
        {"Gravity", "0", "1000", "-0.001", "1000.001"},
        {"TimeStep", "0.01", "1", "0.009", "1.001"},
        {"TimeScale", "1", "10", "0", "11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = c.Name;
        const double span = QString(c.Most).toDouble() - QString(c.Least).toDouble();
        const QString range = QStringLiteral("%1=%2:%3:%4").arg(name, c.Least, c.Most).arg(span);
        const TRun sweep = Runner({"--sweep", range, "--max-steps", "20"});
        EXPECT_EQ(sweep.ExitCode, 3) << sweep.Err.toStdString();
        const QStringList lines = sweep.Lines();
        ASSERT_EQ(lines.size(), 3) << sweep.Err.toStdString();
        EXPECT_EQ(lines[0].section(',', 1, 1), name);
        EXPECT_EQ(lines[1].section(',', 0, 1), QStringLiteral("1,%1").arg(c.Least));
        EXPECT_EQ(lines[2].section(',', 0, 1), QStringLiteral("2,%1").arg(c.Most));
        for (const char* beyond : {c.Below, c.Above}) {
            SCOPED_TRACE(beyond);
            const TRun refused = Runner({"--set", name + '=' + beyond});
            EXPECT_EQ(refused.ExitCode, 2);
            EXPECT_TRUE(
                refused.Err.contains(QStringLiteral("%1 must be from %2 to %3").arg(name, c.Least, c.Most)))
                << refused.Err.toStdString();
        }
    }
}

TEST_F(RideReportRunner, BadSweepArgumentsNameTheirFault) {
    const struct {
        QStringList Args;
        const char* Fault;
    } cases[] = {
        {{"--sweep", "Speed=0:1:1"}, "no parameter is called 'Speed'"},
        {{"--sweep", "Friction=0.3:0.1:0.1"}, "gives no values"},
        {{"--sweep", "Friction=0:0.1:0"}, "step must be above 0"},
        {{"--sweep", "Friction=0:0.1"}, "is not of the form NAME=FROM:TO:STEP"},
        {{"--sweep", "Friction=0:0.6:0.1"}, "Friction must be from 0 to 0.5"},
        {{"--sweep", "NbrCarts=1:2:0.5"}, "NbrCarts takes whole numbers"},
        {{"--sweep", "Gravity=0:1000:0.001"}, "more than 100000 values"},
        {{"--sweep", "Gravity=1:1000:1", "--sweep", "VZero=0:100:1"}, "more than 100000 combinations"},
        {{"--sweep", "VZero=0:1:1", "--sweep", "VZero=0:1:1"}, "VZero is set or swept twice"},
        {{"--sweep", "VZero=0:1:1", "--report"}, "--sweep prints its own rows"},
        {{"--sweep", "VZero=0:1:1", "--part", "3/2"}, "--part's K"},
        {{"--sweep", "VZero=0:1:1", "--jobs", "0"}, "--jobs takes a whole number"},
        {{"--sweep", "VZero=0:1:1", "--plot", "out.png"}, "--plot and --y go together"},
        {{"--sweep", "VZero=0:1:1", "--plot", "out.png", "--y", "fun"}, "--y takes a figure"},
        {{"--jobs", "2"}, "go with --sweep"},
        {{"--part", "1/2"}, "go with --sweep"},
        {{"--part", "1/1"}, "go with --sweep"},
        {{"--plot", "out.png", "--y", "topSpeed"}, "go with --sweep"},
        {{"--report=xml"}, "--report takes json, text or csv"},
        {{"--set", "TimeScale=11"}, "TimeScale must be from 1 to 10"},
        {{"--set", "VZero=5", "--save", "out.coaster"}, "no --set with it"},
        {{"--report", "--summary"}, "--report goes with neither"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const TRun run = Runner(c.Args);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.contains(c.Fault)) << run.Err.toStdString();
        EXPECT_EQ(run.Out, "");
    }
}

TEST_F(RideReportRunner, APlotDrawsTheFigureAgainstTheFirstParameter) {
    const QString plot = EmptyDir.filePath("plot.png");
    const TRun sweep =
        Runner({"--sweep", "VZero=5:15:5", "--sweep", "NbrCarts=1:2:1", "--plot", plot, "--y", "topSpeed"});
    ASSERT_EQ(sweep.ExitCode, 0) << sweep.Err.toStdString();
    EXPECT_EQ(sweep.Lines().size(), 7);
    const QImage image(plot);
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 400);
}

// Ctrl+C on a terminal signals the sweep's process group; the sweep stops its rides and prints the rows
// that are done, each as the whole sweep has it. Rides of ten steps in real time take 70 ms.
TEST_F(RideReportRunner, CtrlCStopsASweepWithTheRowsSoFar) {
    const QStringList ride = {"--sweep", "VZero=0:100:1", "--jobs", "2", "--max-steps", "10", "--time-scale", "10"};
    const QStringList args = ride + QStringList{"--realtime"};
    // setsid makes the runner the leader of a group of its own, as a shell makes a foreground job.
    QProcess process;
    process.start("setsid", QStringList{ZEPHYRANT_RIDE} + args);
    ASSERT_TRUE(process.waitForStarted());
    QByteArray out;
    while (out.count('\n') < 4 && process.waitForReadyRead(60000))
        out += process.readAllStandardOutput();
    ::kill(-pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    out += process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(process.exitCode(), 130) << err.toStdString();
    const QStringList stopped = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(stopped.size(), 4);
    EXPECT_LT(stopped.size(), 102);
    const QStringList whole = Runner(ride).Lines();
    ASSERT_EQ(whole.size(), 102);
    EXPECT_EQ(stopped[0], whole[0]);
    for (const QString& row : stopped.mid(1))
        EXPECT_EQ(row, whole.value(row.section(',', 0, 0).toInt()));
}
