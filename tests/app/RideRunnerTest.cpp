// The headless ride runner against the window: the same rides give the same rows and run values.
#include "FormFixture.h"
#include "ProcessRun.h"
#include "app/RunReports.h"
#include "files/TrackFiles.h"
#include "platform/Commands.h"
#include "platform/Numbers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <charconv>
#include <csignal>
#include <sys/resource.h>

namespace {

struct TRide : TProcessRun {
    // The data rows, split into their fields; the heading line left out.
    std::vector<QStringList> Rows() const {
        std::vector<QStringList> rows;
        for (const QString& line : Out.split('\n', Qt::SkipEmptyParts).mid(1))
            rows.push_back(line.split(','));
        return rows;
    }
};

// In a locale with a decimal comma, so that numbers written in the user's format would show.
TRide Ride(const QStringList& args) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "de_DE.UTF-8");
    environment.insert("LANG", "de_DE.UTF-8");
    return {RunProcess(ZEPHYRANT_RIDE, args, environment, 120000)};
}

// "%.9g" gives every float back exactly.
float ToFloat(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    float value = NAN;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    EXPECT_TRUE(error == std::errc() && end == bytes.data() + bytes.size()) << text.toStdString();
    return value;
}

constexpr char Heading[] = "Time,Xval,Yval,Theta,V,Vx,Vy,a(tang.),a(norm.),g,Dist,Index,Fly,OnChain,Flying";
constexpr int IndexColumn = 11;

QStringList ViewArgs(QSize view) {
    return {"--view", QStringLiteral("%1x%2").arg(view.width()).arg(view.height())};
}

// The values of one line of the summary: "Caption: current C minimum A maximum B", or "Caption: V".
std::vector<float> SummaryValues(const QString& summary, const QString& caption) {
    for (const QString& line : summary.split('\n')) {
        if (!line.startsWith(caption + ": ")) continue;
        std::vector<float> values;
        const QStringList words = line.mid(caption.size() + 2).split(' ');
        for (int i = words.size() == 1 ? 0 : 1; i < words.size(); i += 2)
            values.push_back(ToFloat(words[i]));
        return values;
    }
    ADD_FAILURE() << "no line " << caption.toStdString();
    return {};
}

} // namespace

struct RideCase {
    const char* Name;
    QSize View;
    int MaxFly;
    bool SavedTrack; // the built-in track saved by the runner and loaded back
};

void PrintTo(const RideCase& c, std::ostream* os) {
    *os << c.Name;
}

class RunnerMatchesWindow : public FormTest, public ::testing::WithParamInterface<RideCase> {};

// The window's start-up ride with the debug rows on, and the runner's ride of the same track.
TEST_P(RunnerMatchesWindow, RowsAndRunValues) {
    const RideCase& c = GetParam();
    QStringList args = ViewArgs(c.View) + QStringList{"--max-fly", QString::number(c.MaxFly)};
    if (c.SavedTrack) {
        const QString track = EmptyDir.filePath("default.coaster");
        const TRide save = Ride(ViewArgs(c.View) + QStringList{"--save", track});
        ASSERT_EQ(save.ExitCode, 0) << save.Err.toStdString();
        args << track;
    }
    Form.resize(c.View + (Form.size() - ui.Image1->size()));
    ASSERT_EQ(ui.Image1->size(), c.View);
    ui.MaxflyUD->SetPosition(c.MaxFly);
    ui.DebugBox->setChecked(true);
    StartUp();
    ASSERT_FALSE(Coaster().Running);

    const TRide ride = Ride(args);
    ASSERT_EQ(ride.ExitCode, 0) << ride.Err.toStdString();
    EXPECT_EQ(ride.Out.section('\n', 0, 0), Heading);
    const std::vector<QStringList> rows = ride.Rows();
    const QAbstractItemModel& grid = ShownGrid(ui.DebugGrid);
    // The reset's row, then one for each step; Start's grid holds the steps' rows alone.
    ASSERT_EQ(rows.size(), size_t(Form.StepCount) + 1);
    EXPECT_EQ(ToFloat(rows[0][0]), 0.0f);
    for (int step = 1; step <= Form.StepCount; ++step) {
        SCOPED_TRACE(step);
        const QStringList& row = rows[step];
        ASSERT_EQ(row.size(), 15);
        for (int column = 0; column < IndexColumn; ++column)
            EXPECT_EQ(FormatF(ToFloat(row[column]), 5, 2), CellText(grid, step - 1, column)) << column;
        EXPECT_EQ(FormatD(row[IndexColumn].toInt(), 5), CellText(grid, step - 1, IndexColumn));
    }
    // The columns the grid does not show, row by row against what the window recorded, the reset's row first.
    const std::vector<TRunReport>& recorded = Form.Ride.Rows();
    ASSERT_EQ(recorded.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ToFloat(rows[i][12]), recorded[i].FlyHeight);
        EXPECT_EQ(rows[i][13].toInt(), recorded[i].OnChain);
        EXPECT_EQ(rows[i][14].toInt(), recorded[i].Flying);
    }

    const TRide summary = Ride(args + QStringList{"--summary"});
    ASSERT_EQ(summary.ExitCode, 0) << summary.Err.toStdString();
    const TRunReport r = MakeRunReport(Coaster());
    const std::pair<const char*, std::vector<float>> expected[] = {
        {"Angle above horizon", {r.Angle, Form.ThetaMin, Form.ThetaMax}},
        {"Acceleration", {r.AccelTang, Form.AMin, Form.AMax}},
        {"G-force", {r.GForce, Form.GMin, Form.GMax}},
        {"Velocity", {r.Velocity, Form.VMin, Form.VMax}},
        {"Car height off track", {r.FlyHeight, Form.FlyMin, Form.FlyMax}},
        {"Run time", {r.RunTime}},
        {"Steps", {float(Form.StepCount)}},
    };
    for (const auto& [caption, values] : expected)
        EXPECT_EQ(SummaryValues(summary.Out, caption), values) << caption;
}

INSTANTIATE_TEST_SUITE_P(Rides, RunnerMatchesWindow,
                         ::testing::Values(RideCase{"DesignedView", {800, 305}, 5, false},
                                           RideCase{"LargerView", {1000, 400}, 5, false},
                                           RideCase{"NoHops", {800, 305}, 0, false},
                                           RideCase{"SavedTrack", {800, 305}, 5, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

using RideRunnerTest = FormTest;

TEST_F(RideRunnerTest, MaxStepsCutsTheRideAfterThatManyStepRows) {
    const std::vector<QStringList> whole = Ride({}).Rows();
    ASSERT_GT(whole.size(), 6u);
    const int steps = int(whole.size()) - 1;
    const struct {
        int MaxSteps;
        int ExitCode;
    } cases[] = {{0, 3}, {5, 3}, {steps - 1, 3}, {steps, 0}, {steps + 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.MaxSteps);
        const TRide cut = Ride({"--max-steps", QString::number(c.MaxSteps)});
        EXPECT_EQ(cut.ExitCode, c.ExitCode);
        const size_t rows = size_t(std::min(c.MaxSteps, steps)) + 1;
        EXPECT_EQ(cut.Rows(), std::vector<QStringList>(whole.begin(), whole.begin() + rows));
    }
}

// The time ratio 1 makes a step of the default 0.07 s last 70 ms, less the millisecond the step's
// own time of day may be rounded by; the reset waits 100 ms first.
TEST_F(RideRunnerTest, RealtimePacesTheStepsWithTheTimeScaleAndRidesTheSame) {
    const QStringList args = {"--time-scale", "1", "--max-steps", "5"};
    QElapsedTimer timer;
    timer.start();
    const TRide paced = Ride(args + QStringList{"--realtime"});
    // Five steps of 70 ms at real time; the runner has no run loop to wait for at its reset.
    EXPECT_GE(timer.elapsed(), 5 * 69);
    EXPECT_EQ(paced.ExitCode, 3);
    EXPECT_EQ(paced.Rows(), Ride(args).Rows());
}

TEST_F(RideRunnerTest, ASavedTrackIsWhatTheWindowsSaveWrites) {
    const QString byRunner = EmptyDir.filePath("runner.coaster");
    const QString byWindow = EmptyDir.filePath("window.coaster");
    ASSERT_EQ(Ride({"--save", byRunner}).ExitCode, 0);
    StartUp();
    Dialogs.SaveAnswers = {byWindow};
    Form.SaveTrackBtnClick();
    QFile runnerFile(byRunner), windowFile(byWindow);
    ASSERT_TRUE(runnerFile.open(QIODevice::ReadOnly) && windowFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(runnerFile.readAll(), windowFile.readAll());
}

TEST_F(RideRunnerTest, AnUnreadableTrackIsReportedInTheWindowsWords) {
    const QString truncated = EmptyDir.filePath("truncated.coaster");
    ASSERT_EQ(Ride({"--save", truncated}).ExitCode, 0);
    QFile file(truncated);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    const QString empty = EmptyDir.filePath("empty.coaster");
    QFile(empty).open(QIODevice::WriteOnly);
    Form.CreateCoaster();
    for (const QString& track : {EmptyDir.filePath("missing.coaster"), empty, truncated}) {
        SCOPED_TRACE(track.toStdString());
        Dialogs.Errors.clear();
        RunCommand([&] { Form.LoadTrackFile(track); });
        ASSERT_EQ(Dialogs.Errors.size(), 1);
        const TRide ride = Ride({track});
        EXPECT_EQ(ride.ExitCode, 1);
        EXPECT_EQ(ride.Err, Dialogs.Errors[0] + '\n');
        EXPECT_EQ(ride.Out, "");
    }
}

TEST_F(RideRunnerTest, BadArgumentsGiveTheUsage) {
    const QStringList cases[] = {
        {"--bogus"},
        {"--view"},
        {"--view", "800"},
        {"--view", "800x"},
        {"--view", "19x305"},
        {"--view", "800x305x2"},
        {"--view", "10001x305"},
        {"--max-fly", "-1"},
        {"--max-fly", "51"},
        {"--max-fly", "5.5"},
        {"--time-scale", "0"},
        {"--time-scale", "11"},
        {"--max-steps", "-1"},
        {"--max-steps", "ten"},
        {"--max-steps", "99999999999"},
        {"one.coaster", "two.coaster"},
        {"--save", ""},
        {""},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const TRide ride = Ride(args);
        EXPECT_EQ(ride.ExitCode, 2);
        EXPECT_TRUE(ride.Err.startsWith("zephyrant-ride: ")) << ride.Err.toStdString();
        EXPECT_TRUE(ride.Err.contains("\nusage: zephyrant-ride [--view WxH]")) << ride.Err.toStdString();
        EXPECT_EQ(ride.Out, "");
    }
}

// Each limit itself is taken; one step is enough to show it (the ride is then cut, exit code 3).
TEST_F(RideRunnerTest, ArgumentsAtTheirLimitsAreTaken) {
    const struct {
        QStringList Args;
        int ExitCode;
    } cases[] = {
        {{"--view", "20x20", "--max-steps", "1"}, 3},
        {{"--view", "10000x20", "--max-steps", "1"}, 3},
        {{"--view", "20x10000", "--max-steps", "1"}, 3},
        {{"--max-fly", "0", "--max-steps", "1"}, 3},
        {{"--max-fly", "50", "--max-steps", "1"}, 3},
        {{"--time-scale", "1", "--max-steps", "1"}, 3},
        {{"--time-scale", "10", "--max-steps", "1"}, 3},
        {{"--max-steps", "0"}, 3},
        {{"--max-steps", "2147483647"}, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Args.join(' ').toStdString());
        const TRide ride = Ride(k.Args + QStringList{"--summary"});
        EXPECT_EQ(ride.ExitCode, k.ExitCode) << ride.Err.toStdString();
        EXPECT_TRUE(ride.Out.contains("\nSteps: ")) << ride.Out.toStdString();
    }
}

// A file-size limit below the track's 223 bytes stands for a full disk.
TEST_F(RideRunnerTest, ASaveThatCannotBeWrittenFailsAndKeepsTheOldFile) {
    const QString path = EmptyDir.filePath("old.coaster");
    ASSERT_TRUE(WriteWholeFile(path, "old contents"));

    QProcess process;
    process.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(ZEPHYRANT_RIDE, {"--save", path});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
              FileErrorText("Stream write error", path, "File too large") + '\n');
    EXPECT_EQ(ReadWholeFile(path), "old contents");
    EXPECT_EQ(QDir(EmptyDir.path()).entryList(QDir::Files), QStringList{"old.coaster"});
}

// A name's bytes that are not UTF-8 would come out as another name: refused, and nothing is written.
TEST_F(RideRunnerTest, ANameThatIsNotUtf8IsABadArgument) {
    for (const char* option : {"--save", ""}) {
        SCOPED_TRACE(option);
        QProcess process;
        process.setWorkingDirectory(EmptyDir.path());
        process.start("/bin/sh",
                      {"-c", QStringLiteral("exec \"$0\" %1 \"$(printf 'caf\\351.coaster')\"").arg(option),
                       ZEPHYRANT_RIDE});
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(process.readAllStandardError().contains("is not a UTF-8 file name"));
        EXPECT_TRUE(QDir(EmptyDir.path()).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(RideRunnerTest, HelpGivesTheUsageAndTheOptions) {
    const TRide ride = Ride({"--help"});
    EXPECT_EQ(ride.ExitCode, 0);
    EXPECT_TRUE(ride.Out.startsWith("usage: zephyrant-ride [--view WxH]"));
    for (const char* option :
         {"--view", "--max-fly", "--time-scale", "--max-steps", "--realtime", "--summary", "--save"})
        EXPECT_TRUE(ride.Out.contains(QStringLiteral("\n  %1 ").arg(option))) << option;
}
