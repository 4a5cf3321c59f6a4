// A track saved unchanged stays the same file: each value the user did not change is written as the file
// gave it, in a view of any size and after any sequence of views. The runner loads and saves as the
// window does (its Save with the read-back), in the view that --view gives it.
#include "FormFixture.h"
#include "ProcessRun.h"
#include "files/TrackFiles.h"
#include "platform/Commands.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char* const Views[] = {"800x305", "1000x400"};

class SavedTrackTest : public ::testing::Test {
  protected:
    // Loads From into a view of View and saves it as To.
    void LoadAndSave(const QString& from, const QString& to, const char* view) {
        const TProcessRun save = RunProcess(ZEPHYRANT_RIDE, {"--view", view, "--save", to, from},
                                            QProcessEnvironment::systemEnvironment());
        ASSERT_EQ(save.ExitCode, 0) << save.Err.toStdString();
    }

    // The file as the first save in the first view writes it, and what 40 saves that alternate between
    // the views then make of it, each from the one before.
    std::pair<QByteArray, QByteArray> FirstAndFortiethSave(const QByteArray& track) {
        const QString a = Dir.filePath("a.coaster"), b = Dir.filePath("b.coaster");
        WriteWholeFile(a, track);
        LoadAndSave(a, b, Views[0]);
        const QByteArray first = ReadWholeFile(b);
        for (int save = 1; save <= 40; ++save)
            LoadAndSave(save % 2 ? b : a, save % 2 ? a : b, Views[save % 2]);
        return {first, ReadWholeFile(b)};
    }

    QTemporaryDir Dir;
};

} // namespace

// The sample tracks are files the program wrote: every save gives their bytes.
TEST_F(SavedTrackTest, EverySampleSavedFortyTimesAcrossViewsIsTheSameFile) {
    for (const char* sample : {"loop", "camelback", "flyoff"}) {
        SCOPED_TRACE(sample);
        const QByteArray track =
            ReadWholeFile(QStringLiteral(ZEPHYRANT_TRACKS_DIR "/%1.coaster").arg(sample));
        ASSERT_FALSE(track.isEmpty());
        const auto [first, fortieth] = FirstAndFortiethSave(track);
        EXPECT_EQ(first, track);
        EXPECT_EQ(fortieth, track);
    }
}

struct TOddTrack {
    const char* Name;
    std::function<void(THandBuiltTrack&)> Make;
    bool SavedAsRead; // false: the reader corrects or completes it, and the first save writes that
};

// Files the program did not write: once saved, they are; the saves after the first write its bytes.
TEST_F(SavedTrackTest, OddTracksSavedFortyTimesAcrossViewsStayTheFirstSave) {
    const auto asBuilt = [](THandBuiltTrack&) {};
    const TOddTrack cases[] = {
        {"the hand-built track", asBuilt, true},
        {"a world a million units wide",
         [](THandBuiltTrack& t) {
             for (RealPoint& p : t.Entries)
                 p = {p.x * 5000, p.y * 5000};
             t.CartLength = 11004, t.CartHeight = 4127, t.VZero = 10526, t.Gravity = 16000;
         },
         true},
        {"a world of a few units",
         [](THandBuiltTrack& t) {
             for (RealPoint& p : t.Entries)
                 p = {p.x / 40, p.y / 40};
             t.CartLength = 1, t.CartHeight = 1, t.VZero = 0.5f, t.Gravity = 0.25f;
         },
         true},
        {"a tall narrow track",
         [](THandBuiltTrack& t) {
             t.Entries = {{-3, -600}, {0, 0}, {3, 600}, {6, 1200}, {9, 1800}};
             t.Count = 3;
         },
         true},
        {"a placement beyond the view",
         [](THandBuiltTrack& t) {
             t.Placement = {60, 140, 50, 130};
         },
         true},
        {"odd percentages",
         [](THandBuiltTrack& t) {
             t.Placement = {3, 97, 11, 89};
         },
         true},
        {"a time scale and a max-fly the spinners do not show",
         [](THandBuiltTrack& t) { t.TimeScale = 2.5f, t.MaxFly = 20, t.Mass = 1000.5f; }, true},
        // The program refuses to make such a cart, but what a file gives it writes back.
        {"a cart of no world unit", [](THandBuiltTrack& t) { t.CartLength = 0; }, true},
        {"a stored percentage below 0", [](THandBuiltTrack& t) { t.Placement[0] = -3; }, false},
        {"seven carts", [](THandBuiltTrack& t) { t.NbrCarts = 7; }, false},
        {"a version 2 file",
         [](THandBuiltTrack& t) {
             t.Tag = QByteArray("\x04V2.0", 5);
             t.TemplateCount = 0, t.Templates.clear();
         },
         false},
        {"an untagged file", [](THandBuiltTrack& t) { t.Tag.clear(); }, false},
    };
    for (const TOddTrack& c : cases) {
        SCOPED_TRACE(c.Name);
        THandBuiltTrack track;
        c.Make(track);
        QByteArray bytes = track.Bytes();
        if (track.Tag.isEmpty() || track.Tag == QByteArray("\x04V2.0", 5))
            bytes.truncate(bytes.size() -
                           (track.Tag.isEmpty() ? 4 + 16 + 4 + 25 : 16 + 4)); // the later fields
        const auto [first, fortieth] = FirstAndFortiethSave(bytes);
        ASSERT_FALSE(first.isEmpty());
        if (c.SavedAsRead) {
            EXPECT_EQ(first, bytes);
        }
        EXPECT_EQ(fortieth, first);
    }
}

namespace {

// The run values and the steps of the runner's ride of the track.
QString Summary(const QString& track) {
    return RunProcess(ZEPHYRANT_RIDE, {"--summary", track}, QProcessEnvironment::systemEnvironment()).Out;
}

} // namespace

// The loop sample's cart of 10 world units came back as 11 from a save, and the ride with it.
TEST_F(SavedTrackTest, ALoadedAndSavedTrackRidesAsTheFileDid) {
    const QString loop = ZEPHYRANT_TRACKS_DIR "/loop.coaster", saved = Dir.filePath("loop.coaster");
    LoadAndSave(loop, saved, Views[0]);
    const QString ride = Summary(loop);
    ASSERT_TRUE(ride.contains("\nSteps: ")) << ride.toStdString();
    EXPECT_EQ(Summary(saved), ride);
}

using SavedTrackWindowTest = FormTest;

// The world made a million units wide with its aspect kept: the cart's pixels are then thousands of world
// units, more than the cart spinners show. The save writes them, and the read-back keeps them.
TEST_F(SavedTrackWindowTest, AWorldAMillionUnitsWideComesBackFromItsSave) {
    const QString path = EmptyDir.filePath("wide.coaster");
    Form.CreateCoaster();
    RunCommand([&] { Form.LoadTrackFile(ZEPHYRANT_TRACKS_DIR "/loop.coaster"); });
    // As leaving the edit after typing applies it.
    ui.VrXEdt->setText("1000000");
    ui.VrXEdt->setModified(true);
    Form.VredtExit(ui.VrXEdt);
    ASSERT_EQ(Coaster().WorldRight - Coaster().WorldLeft, 1e6f) << Dialogs.Messages.join('\n').toStdString();
    const int32_t length = RoundHalfEven(Coaster().GetCartLength()),
                  height = RoundHalfEven(Coaster().GetCartHeight());
    const float vzero = Coaster().GetVZero();
    ASSERT_GT(length, 1000);
    Dialogs.SaveAnswers = {path};
    RunCommand([&] { Form.SaveTrackBtnClick(); });
    ASSERT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
    const QByteArray saved = ReadWholeFile(path);
    EXPECT_EQ(RoundHalfEven(Coaster().GetCartLength()), length);
    EXPECT_EQ(RoundHalfEven(Coaster().GetCartHeight()), height);
    EXPECT_NEAR(Coaster().GetVZero(), vzero, vzero * 1e-3);
    Dialogs.SaveAnswers = {path};
    RunCommand([&] { Form.SaveTrackBtnClick(); });
    EXPECT_EQ(ReadWholeFile(path), saved);
}
