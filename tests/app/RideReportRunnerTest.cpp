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

TEST_F(RideReportRunner, AFailingWorkerGivesAnErrorRowAndTheSweepGoesOn) {
    // A worker that crashes on one combination and rides the others.
    const QString worker = EmptyDir.filePath("worker.sh");
    QFile script(worker);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        QStringLiteral("#!/bin/sh\ncase \"$*\" in *Friction=0.05*) kill -SEGV $$;; esac\nexec '%1' \"$@\"\n")
            .arg(ZEPHYRANT_RIDE)
            .toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZEPHYRANT_RIDE_WORKER", worker);
    const TRun sweep = Runner({"--isolate", "--sweep", "Friction=0:0.1:0.05"}, environment);
    EXPECT_EQ(sweep.ExitCode, 1);
    const QStringList lines = sweep.Lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].endsWith(",")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("2,0.05,,")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(",the ride's worker crashed")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("3,0.1,") && lines[3].endsWith(",")) << lines[3].toStdString();

    const TRun unreadable = Runner({"--sweep", "Friction=0:0.1:0.1", EmptyDir.filePath("missing.coaster")});
    EXPECT_EQ(unreadable.ExitCode, 1);
    ASSERT_EQ(unreadable.Lines().size(), 3);
    EXPECT_TRUE(unreadable.Lines()[1].endsWith("missing.coaster")) << unreadable.Lines()[1].toStdString();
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

// Ctrl+C on a terminal signals the sweep's process group; the workers have groups of their own, and
// the sweep ends them and prints the rows that are done, each as the whole sweep has it.
TEST_F(RideReportRunner, CtrlCStopsASweepWithTheRowsSoFar) {
    const QStringList args = {"--sweep", "VZero=0:100:1", "--jobs", "2"};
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
    const QStringList whole = Runner({"--sweep", "VZero=0:100:1"}).Lines();
    ASSERT_EQ(whole.size(), 102);
    EXPECT_EQ(stopped[0], whole[0]);
    for (const QString& row : stopped.mid(1)) {
        EXPECT_TRUE(row.endsWith(',')) << row.toStdString(); // no error
        EXPECT_EQ(row, whole.value(row.section(',', 0, 0).toInt()));
    }
}
