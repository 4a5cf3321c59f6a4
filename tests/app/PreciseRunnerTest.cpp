// The runner's precise rides: the same track and parameters give the same rows, bit for bit, at every
// view size and after a save and read-back; the default stays the window's model.
#include "ProcessRun.h"

#include <QDir>
#include <QSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each call is a process of its own, so two rides share nothing but the files that a test passes
// between them.
TProcessRun Ride(const QStringList& args) {
    return RunProcess(ZEPHYRANT_RIDE, args, QProcessEnvironment::systemEnvironment(), 120000);
}

// A size of 200 by 76 becomes the two arguments "--view" and "200x76".
QStringList ViewArgs(QSize view) {
    return {"--view", QStringLiteral("%1x%2").arg(view.width()).arg(view.height())};
}

// A sample of tracks/, or the built-in track for an empty name.
QStringList TrackArgs(const QString& name) {
    // With no track argument the runner rides its built-in track; "loop" becomes the path of
    // loop.coaster in the tracks folder.
    if (name.isEmpty()) return {};
    return {QDir(ZEPHYRANT_TRACKS_DIR).filePath(name + ".coaster")};
}

// The parameter is a track's name as TrackArgs takes it, so each test below runs once for each of
// the listed tracks.
class PreciseRunnerTest : public testing::TestWithParam<const char*> {
  protected:
    QString Track() const { return QString::fromLatin1(GetParam()); }
    // The rows of the precise ride, checked to have ended by themselves.
    QString Rows(const QStringList& args) const {
        // An exit code of 0 rules out a ride cut by the step limit, which gives 3. More than 100
        // lines rules out a comparison of two empty outputs, which would be equal too.
        const TProcessRun ride = Ride(QStringList{"--physics", "precise"} + args);
        EXPECT_EQ(ride.ExitCode, 0) << ride.Err.toStdString();
        EXPECT_GT(ride.Lines().size(), 100);
        return ride.Out;
    }
};

} // namespace

TEST_P(PreciseRunnerTest, EveryViewSizeGivesTheSameRows) {
    const QString rows = Rows(TrackArgs(Track()));
    // The sizes differ in shape as well as in scale, 640 by 480 being much taller for its width
    // than 200 by 76. Rows that depended on pixels would differ in some digit.
    for (const QSize view : {QSize(200, 76), QSize(640, 480), QSize(1000, 600), QSize(3200, 1220)}) {
        SCOPED_TRACE(view.width());
        EXPECT_EQ(Rows(ViewArgs(view) + TrackArgs(Track())), rows);
    }
}

TEST_P(PreciseRunnerTest, ASavedAndReadBackTrackGivesTheSameRows) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString small = dir.filePath("small.coaster"), large = dir.filePath("large.coaster");
    ASSERT_EQ(Ride(ViewArgs({200, 76}) + QStringList{"--save", small} + TrackArgs(Track())).ExitCode, 0);
    // The second file is made from the first, so it has been through two saves and a read-back, at
    // the smallest and the largest view. Here large is the value of --save and small is the track
    // to ride.
    ASSERT_EQ(Ride(ViewArgs({3200, 1220}) + QStringList{"--save", large, small}).ExitCode, 0);
    const QString rows = Rows(TrackArgs(Track()));
    EXPECT_EQ(Rows(ViewArgs({1000, 600}) + QStringList{small}), rows);
    // Each file is ridden at a view other than the one it was saved in, so a size left behind in
    // the file would show.
    EXPECT_EQ(Rows(ViewArgs({200, 76}) + QStringList{large}), rows);
}

TEST_P(PreciseRunnerTest, TheDefaultIsTheWindowsModelAndPreciseIsAnother) {
    const TProcessRun byDefault = Ride(TrackArgs(Track()));
    const TProcessRun specified = Ride(QStringList{"--physics", "specified"} + TrackArgs(Track()));
    ASSERT_EQ(byDefault.ExitCode, 0);
    EXPECT_EQ(specified.Out, byDefault.Out);
    const QString precise = Rows(TrackArgs(Track()));
    // The first line is the heading, which both models share; the outputs as a whole must differ,
    // or the option would have no effect.
    EXPECT_EQ(precise.section('\n', 0, 0), byDefault.Out.section('\n', 0, 0));
    EXPECT_NE(precise, byDefault.Out);
}

// A test name cannot have an empty part, so the empty track name is shown as "builtin".
INSTANTIATE_TEST_SUITE_P(Tracks, PreciseRunnerTest, testing::Values("", "loop", "camelback", "flyoff"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "builtin"); });

TEST(PreciseRunnerOptions, AnUnknownModelIsABadArgument) {
    const TProcessRun ride = Ride({"--physics", "exact"});
    // Exit code 2 stands for bad arguments, 3 for a ride cut by the step limit.
    EXPECT_EQ(ride.ExitCode, 2);
    EXPECT_TRUE(ride.Err.contains("--physics takes specified or precise")) << ride.Err.toStdString();
}

TEST(PreciseRunnerOptions, TheStepLimitCutsAPreciseRide) {
    const TProcessRun ride = Ride({"--physics", "precise", "--max-steps", "10"});
    EXPECT_EQ(ride.ExitCode, 3);
    // The heading, the start's row and ten steps.
    EXPECT_EQ(ride.Lines().size(), 12);
}

TEST(PreciseRunnerReport, TheReportNamesTheModelThatRode) {
    for (const char* physics : {"specified", "precise"}) {
        SCOPED_TRACE(physics);
        const TProcessRun ride = Ride({"--report", "--physics", physics});
        ASSERT_EQ(ride.ExitCode, 0) << ride.Err.toStdString();
        // The text is matched with the blank after the colon, so a change in the JSON's layout
        // fails here too.
        EXPECT_TRUE(ride.Out.contains(QStringLiteral("\"physics\": \"%1\"").arg(physics)));
    }
}

TEST(PreciseRunnerReport, TheSummaryCountsThePreciseRidesSteps) {
    // The steps are counted from the rows of a separate ride: 12 lines would mean 10 steps.
    const TProcessRun rows = Ride({"--physics", "precise"});
    const TProcessRun summary = Ride({"--physics", "precise", "--summary"});
    ASSERT_EQ(summary.ExitCode, 0);
    // The heading and the start's row come before the steps' rows.
    EXPECT_TRUE(summary.Out.endsWith(QStringLiteral("Steps: %1\n").arg(rows.Lines().size() - 2)));
    EXPECT_TRUE(summary.Out.contains("G-force: current ")) << summary.Out.toStdString();
}

TEST(PreciseRunnerSweep, PhysicsSweepsOverTheModelsNamed) {
    // Models are listed by name, where the numeric parameters take FROM:TO:STEP. The rows keep the
    // order of the list even with two jobs.
    const TProcessRun sweep = Ride({"--sweep", "Physics=specified,precise", "--jobs", "2"});
    ASSERT_EQ(sweep.ExitCode, 0) << sweep.Err.toStdString();
    const QStringList lines = sweep.Lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("index,Physics,steps,"));
    for (const char* physics : {"specified", "precise"}) {
        SCOPED_TRACE(physics);
        const TProcessRun alone = Ride({"--report=csv", "--physics", physics});
        ASSERT_EQ(alone.ExitCode, 0);
        const QString row = lines[physics[0] == 's' ? 1 : 2];
        // The number and the value, then the figures as a ride of its own prints them, then no error.
        EXPECT_EQ(row.section(',', 1, 1), physics);
        // Fields 2 to -2 leave out the number and the model in front and the error at the end.
        // What remains must equal the row under the heading of the single ride's CSV.
        EXPECT_EQ(row.section(',', 2, -2), alone.Lines()[1]);
    }
}

TEST(PreciseRunnerSweep, AModelIsNamedOnceAndNotPlottedAgainst) {
    // In turn: the model given by two options, a plot whose axis would be a name instead of a
    // number, and a list that ends in an empty name.
    for (const QStringList& args :
         {QStringList{"--physics", "precise", "--set", "Physics=precise"},
          QStringList{"--sweep", "Physics=precise,specified", "--plot", "out.png", "--y", "topSpeed"},
          QStringList{"--sweep", "Physics=specified,"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(Ride(args).ExitCode, 2);
    }
}
