// Writing and reading track files: the layout of version 6, every older version, the two corrections
// and the files that are refused with the coaster left as it was.
#include "CoasterHost.h"
#include "TestSeams.h"
#include "TrackFiles.h"
#include "TrackState.h"

#include "files/TrackLimits.h"
#include "files/Exceptions.h"

#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

int32_t Int32At(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<int32_t>(bytes.constData() + offset);
}

float SingleAt(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<float>(bytes.constData() + offset);
}

// Where the parameter block starts in a version 6 file with N control points.
qsizetype ParameterBlock(int32_t n) {
    return 26 + 8 * n;
}

void AddLine(TCoaster& c, TPoint p1, TPoint p2, TPoint newP2) {
    auto line = std::make_unique<TLine>(&c);
    line->P1 = p1;
    line->P2 = p2;
    line->NewP2 = newP2;
    c.Templates.push_back(std::move(line));
}

void AddCircle(TCoaster& c, TPoint center, int32_t radius, TPoint newCenter, int32_t newRadius) {
    auto circle = std::make_unique<TCircle>(&c);
    circle->Center = center;
    circle->Radius = radius;
    circle->NewCenter = newCenter;
    circle->NewRadius = newRadius;
    c.Templates.push_back(std::move(circle));
}

std::vector<RealPoint> ControlPoints(const TCoaster& c) {
    std::vector<RealPoint> points;
    for (int32_t i = 1; i <= c.Spline.PointCount(); ++i)
        points.push_back(c.Spline.GetPoint(i));
    return points;
}

class TrackFileTest : public SeamsTest {
  protected:
    QString File(const QString& name = "track.coaster") const { return Dir.filePath(name); }
    QByteArray Save(TCoaster& c) { return SaveTrack(c, File()); }
    void Load(TCoaster& c, const QByteArray& bytes) { LoadTrack(c, bytes, File()); }
    // The read error of the file Load reads.
    QString EndsEarly() const {
        return FileErrorText("Stream read error", File(), "the file ends too early");
    }

    QTemporaryDir Dir;
    CoasterHost Host{800, 305};
};

TEST_F(TrackFileTest, DefaultTrackIsWrittenAs223BytesOfVersion6) {
    Host->Modified = 1;
    const QByteArray bytes = Save(*Host);

    ASSERT_EQ(bytes.size(), 223);
    EXPECT_EQ(bytes.left(6), QByteArray("\x04V6.0\x01", 6));
    EXPECT_EQ(Int32At(bytes, 6), 16);
    // Control points in world units: the first on the ground at 0, the last at (937.5, 10).
    EXPECT_NEAR(SingleAt(bytes, 18), 0, 1e-3);
    EXPECT_NEAR(SingleAt(bytes, 22), 0, 1e-3);
    EXPECT_NEAR(SingleAt(bytes, 10 + 8 * 16), 937.5, 1e-3);
    EXPECT_NEAR(SingleAt(bytes, 14 + 8 * 16), 10, 1e-3);
    const qsizetype p = ParameterBlock(16);
    EXPECT_EQ(Int32At(bytes, p), 10); // 7 pixels / 0.72 = 9.72
    EXPECT_EQ(Int32At(bytes, p + 4), 4);
    EXPECT_FLOAT_EQ(SingleAt(bytes, p + 8), 1000);
    EXPECT_FLOAT_EQ(SingleAt(bytes, p + 12), 32);
    EXPECT_FLOAT_EQ(SingleAt(bytes, p + 16), 0.05f);
    EXPECT_FLOAT_EQ(SingleAt(bytes, p + 20), 3);
    EXPECT_EQ(Int32At(bytes, p + 28), Host->StepDelayMs);
    EXPECT_EQ(Int32At(bytes, p + 32), Host->MaxFly);
    EXPECT_EQ(bytes[p + 36], 0);
    EXPECT_FLOAT_EQ(SingleAt(bytes, p + 37), 0.07f);
    EXPECT_FLOAT_EQ(SingleAt(bytes, p + 41), 10);
    EXPECT_EQ(Int32At(bytes, p + 45), 3);
    EXPECT_EQ(Int32At(bytes, p + 49), 5);
    EXPECT_EQ(Int32At(bytes, p + 53), 95);
    EXPECT_EQ(Int32At(bytes, p + 57), 20);
    EXPECT_EQ(Int32At(bytes, p + 61), 80);
    EXPECT_EQ(Int32At(bytes, p + 65), 0);
    EXPECT_EQ(Host->Modified, 0);
}

// Of the 800 x 305 view: 12.6 % and 87.4 % of its width, 12.5 % and 87.5 % of its height.
TEST_F(TrackFileTest, PlacementIsStoredInPercentagesRoundedHalfToEven) {
    Host->ScreenLeft = 100.8f;
    Host->ScreenRight = 699.2f;
    Host->ScreenTop = 38.125f;
    Host->ScreenBottom = 266.875f;
    const QByteArray bytes = Save(*Host);
    const qsizetype p = ParameterBlock(16);
    EXPECT_EQ(Int32At(bytes, p + 49), 13);
    EXPECT_EQ(Int32At(bytes, p + 53), 87);
    EXPECT_EQ(Int32At(bytes, p + 57), 12);
    EXPECT_EQ(Int32At(bytes, p + 61), 88);
}

// The stored percentages 5, 95, 20, 80 describe a world larger than the track, so reading fits the
// track's own bounding box (937.5 x 150) into that rectangle.
TEST_F(TrackFileTest, DefaultTrackReadBackFitsItsBoundingBox) {
    const QByteArray bytes = Save(*Host);
    Host->Modified = 1;

    Load(*Host, bytes);

    EXPECT_FLOAT_EQ(Host->Scale, 0.768f);
    EXPECT_FLOAT_EQ(Host->ScreenLeft, 40);
    EXPECT_FLOAT_EQ(Host->ScreenRight, 760);
    EXPECT_FLOAT_EQ(Host->ScreenTop, 128.8f);
    EXPECT_FLOAT_EQ(Host->ScreenBottom, 244);
    EXPECT_FLOAT_EQ(Host->Spline.GetPoint(1).x, 40);
    EXPECT_FLOAT_EQ(Host->Spline.GetPoint(1).y, 244);
    EXPECT_FLOAT_EQ(Host->Spline.GetPoint(2).y, 128.8f);
    EXPECT_FLOAT_EQ(Host->Spline.GetPoint(16).x, 760);
    EXPECT_EQ(Host->CartLength, 8); // 10 x 0.768 = 7.68
    EXPECT_EQ(Host->CartHeight, 3);
    EXPECT_FLOAT_EQ(Host->Gravity, 24.576f);
    EXPECT_FLOAT_EQ(Host->VZero, 7.68f);
    EXPECT_FLOAT_EQ(Host->WorldRight - Host->WorldLeft, 937.5f);
    EXPECT_EQ(Host->FileVersion, "V6.0");
    EXPECT_EQ(Host->Modified, 0);
}

TEST_F(TrackFileTest, CircleRecordKeepsNewRadiusLast) {
    AddCircle(*Host, {100, 50}, 20, {110, 60}, 30);
    const QByteArray bytes = Save(*Host);

    ASSERT_EQ(bytes.size(), 223 + 25);
    EXPECT_EQ(Int32At(bytes, ParameterBlock(16) + 65), 1);
    EXPECT_EQ(bytes.mid(223), TemplateRecord('C', {100, 50, 20, 110, 60, 30}));
}

TEST_F(TrackFileTest, TemplatesComeBackInOrderWithTheirFields) {
    AddLine(*Host, {10, 20}, {30, 40}, {35, 45});
    AddCircle(*Host, {100, 50}, 20, {110, 60}, 30);
    AddLine(*Host, {-5, 300}, {700, -8}, {701, -9});
    const std::vector<TTemplateRecord> written = TemplateRecords(*Host);
    const QByteArray bytes = Save(*Host);

    CoasterHost other(640, 480);
    Load(*other, bytes);

    EXPECT_EQ(TemplateRecords(*other), written);
    for (const auto& t : other->Templates)
        EXPECT_EQ(t->Coaster, other.Coaster.get());
}

// Once read, a track's world is its bounding box and its view rectangle hugs it, so a second round trip
// gives the same points up to single precision and the rounding of the percentages.
TEST_F(TrackFileTest, TrackOnceReadComesBackToTheSamePlace) {
    Load(*Host, Save(*Host));
    const std::vector<RealPoint> before = ControlPoints(*Host);

    Load(*Host, Save(*Host));

    const std::vector<RealPoint> after = ControlPoints(*Host);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(after[i].x, before[i].x, 1e-3);
        EXPECT_NEAR(after[i].y, before[i].y, 1e-3);
    }
}

struct VersionCase {
    const char* Name;
    QByteArray Tag; // empty: untagged
    const char* FileVersion;
    bool CartsRead, PlacementRead, TemplatesRead;
};

// Every hand-built file holds all fields of version 6; the tag alone decides how many are taken.
TEST_F(TrackFileTest, VersionTagDecidesWhichFieldsAreRead) {
    const VersionCase cases[] = {
        {"untagged", QByteArray(), "V1.0", false, false, false},
        {"digit 1", QByteArray("\x04V1.0", 5), "V1.0", false, false, false},
        {"digit 2", QByteArray("\x04V2.0", 5), "V2.0", true, false, false},
        {"digit 3", QByteArray("\x04V3.0", 5), "V3.0", true, true, false},
        {"digit 4", QByteArray("\x04V4.0", 5), "V4.0", true, true, false},
        {"digit 5", QByteArray("\x04V5.0", 5), "V5.0", true, true, false},
        {"digit 6", QByteArray("\x04V6.0", 5), "V6.0", true, true, true},
        {"digit 9", QByteArray("\x04V9.1", 5), "V9.1", true, true, true},
        {"digit 0", QByteArray("\x04V0.6", 5), "V0.6", false, false, false},
        {"letter", QByteArray("\x04VX.6", 5), "VX.6", false, false, false},
        {"short tag", QByteArray("\x02V6xx", 5), "V6", true, true, true},
        {"length above 4", QByteArray("\x09V3.0", 5), "V3.0", true, true, false},
        {"empty tag", QByteArray("\x00V6.0", 5), "", false, false, false},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CoasterHost host(800, 305);
        AddCircle(*host, {1, 1}, 1, {1, 1}, 1);
        host->Modified = 1;
        THandBuiltTrack track;
        track.Tag = c.Tag;

        Load(*host, track.Bytes());

        EXPECT_EQ(host->FileVersion, c.FileVersion);
        EXPECT_EQ(host->NbrCarts, c.CartsRead ? 1 : 3);
        EXPECT_FLOAT_EQ(host->Scale, c.PlacementRead ? 3.2f : 3.6f);
        EXPECT_FLOAT_EQ(host->ScreenLeft, c.PlacementRead ? 80 : 40);
        EXPECT_FLOAT_EQ(host->ScreenBottom, c.PlacementRead ? 274 : 244);
        const std::vector<TTemplateRecord> line{{'L', {1, 2, 3, 4, 5, 6}}};
        EXPECT_EQ(TemplateRecords(*host), c.TemplatesRead ? line : std::vector<TTemplateRecord>());
        EXPECT_EQ(host->CartLength, c.PlacementRead ? 32 : 36);
        EXPECT_FLOAT_EQ(host->Gravity, c.PlacementRead ? 32 : 36);
        EXPECT_FLOAT_EQ(host->VZero, c.PlacementRead ? 64 : 72);
        EXPECT_FLOAT_EQ(host->Mass, 500);
        EXPECT_FLOAT_EQ(host->Friction, 0.1f);
        EXPECT_FLOAT_EQ(host->TimeScale, 2);
        EXPECT_EQ(host->StepDelayMs, 35);
        EXPECT_EQ(host->MaxFly, 5);
        EXPECT_EQ(host->Constrained, 1);
        EXPECT_FLOAT_EQ(host->TimeStep, 0.05f);
        EXPECT_FLOAT_EQ(host->Spline.GetPoint(2).x, 400);
        EXPECT_EQ(host->Modified, 0);
    }
}

TEST_F(TrackFileTest, UnknownTemplateKindIsSkippedByteByByte) {
    THandBuiltTrack track;
    track.TemplateCount = 4;
    track.Templates = QByteArray("X") + TemplateRecord('C', {7, 8, 9, 10, 11, 12}) + QByteArray("?") +
                      TemplateRecord('L', {1, 2, 3, 4, 5, 6});

    Load(*Host, track.Bytes());

    const std::vector<TTemplateRecord> expected{{'C', {7, 8, 9, 10, 11, 12}}, {'L', {1, 2, 3, 4, 5, 6}}};
    EXPECT_EQ(TemplateRecords(*Host), expected);
}

TEST_F(TrackFileTest, DroppedTemplateCountOrBytesAfterTheLastFieldAreHarmless) {
    THandBuiltTrack track;
    track.TemplateCount = -2;
    Load(*Host, track.Bytes() + QByteArray("trailing bytes"));
    EXPECT_TRUE(Host->Templates.empty());
    EXPECT_FLOAT_EQ(Host->Scale, 3.2f);
}

struct CorrectionCase {
    const char* Name;
    int32_t NbrCarts;
    std::array<int32_t, 4> Placement;
    int32_t ExpectedCarts;
    float ExpectedLeft, ExpectedScale;
};

TEST_F(TrackFileTest, CartCountAndNegativePercentagesAreCorrected) {
    const CorrectionCase cases[] = {
        {"seven carts", 7, {10, 90, 10, 90}, 4, 80, 3.2f},
        {"four carts", 4, {10, 90, 10, 90}, 4, 80, 3.2f},
        {"no cart", 0, {10, 90, 10, 90}, 1, 80, 3.2f},
        {"negative carts", -2, {10, 90, 10, 90}, 1, 80, 3.2f},
        // Left at 0 %: Scale min(720 / 200, 244 / 50) = 3.6.
        {"left at -3 %", 2, {-3, 90, 10, 90}, 2, 0, 3.6f},
    };
    for (const CorrectionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THandBuiltTrack track;
        track.NbrCarts = c.NbrCarts;
        track.Placement = c.Placement;

        Load(*Host, track.Bytes());

        EXPECT_EQ(Host->NbrCarts, c.ExpectedCarts);
        EXPECT_FLOAT_EQ(Host->ScreenLeft, c.ExpectedLeft);
        EXPECT_FLOAT_EQ(Host->Scale, c.ExpectedScale);
    }
}

TEST_F(TrackFileTest, TrackOfOneHeightGetsScaleOne) {
    THandBuiltTrack track;
    track.Entries = {{-100, 20}, {0, 20}, {100, 20}, {200, 20}, {300, 20}};
    Load(*Host, track.Bytes());
    EXPECT_FLOAT_EQ(Host->Scale, 1);
    EXPECT_FLOAT_EQ(Host->Spline.GetPoint(3).x, 280);
}

struct RefusalCase {
    const char* Name;
    std::function<void(THandBuiltTrack&)> Spoil;
    QString Message;
};

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// The three-point track scaled to the given width, its height a quarter of it.
std::vector<RealPoint> WorldOfWidth(float w) {
    const float d = w / 2;
    return {{-d, -d / 2}, {0, 0}, {d, d / 2}, {2 * d, 0}, {3 * d, -d / 2}};
}

// A coaster that holds more than its defaults: a template picked up, a changed track, modified.
void Prepare(TCoaster& c) {
    AddCircle(c, {100, 50}, 20, {110, 60}, 30);
    c.ActiveTemplate = c.Templates.back().get();
    c.TemplateDragMode = tdMoveCircle;
    c.Spline.SetPoint(2, 90, 150);
    c.Modified = 1;
}

TEST_F(TrackFileTest, BadFilesAreRefusedAndTheCoasterStaysAsItWas) {
    const RefusalCase cases[] = {
        {"101 control points", [](THandBuiltTrack& t) { t.Count = 101; },
         "Invalid number of control points in track file: 101"},
        {"negative control point count", [](THandBuiltTrack& t) { t.Count = -1; },
         "Invalid number of control points in track file: -1"},
        {"more templates than bytes", [](THandBuiltTrack& t) { t.TemplateCount = 26; },
         "Invalid number of templates in track file: 26"},
        {"templates cut short", [](THandBuiltTrack& t) { t.TemplateCount = 2; }, EndsEarly()},
        {"control point not a number", [](THandBuiltTrack& t) { t.Entries[2].x = NaN; },
         "Invalid number in track file"},
        {"phantom point infinite", [](THandBuiltTrack& t) { t.Entries[0].y = -Infinity; },
         "Invalid number in track file"},
        {"gravity infinite", [](THandBuiltTrack& t) { t.Gravity = Infinity; },
         "Invalid number in track file"},
        {"time step not a number", [](THandBuiltTrack& t) { t.TimeStep = NaN; },
         "Invalid number in track file"},
        {"mass not a number", [](THandBuiltTrack& t) { t.Mass = NaN; }, "Invalid number in track file"},
        {"friction infinite", [](THandBuiltTrack& t) { t.Friction = Infinity; },
         "Invalid number in track file"},
        {"time scale not a number", [](THandBuiltTrack& t) { t.TimeScale = NaN; },
         "Invalid number in track file"},
        {"starting speed infinite", [](THandBuiltTrack& t) { t.VZero = -Infinity; },
         "Invalid number in track file"},
        {"view rectangle empty both ways",
         [](THandBuiltTrack& t) {
             t.Placement = {50, 50, 50, 50};
         },
         "The track does not fit the view"},
        {"mirrored view rectangle",
         [](THandBuiltTrack& t) {
             t.Placement = {90, 10, 10, 90};
         },
         "The track does not fit the view"},
        {"world too small for a finite scale", [](THandBuiltTrack& t) { t.Entries = WorldOfWidth(2e-40f); },
         "The track does not fit the view"},
        // 1e-38 units across at 2.44 pixels per unit: one pixel column, which a save would make a world
        // without width, fitted otherwise.
        {"points apart across but not in pixels",
         [](THandBuiltTrack& t) {
             t.Entries = {{0, -100}, {0, 0}, {1e-38f, 50}, {0, 100}, {0, 200}};
         },
         "The track does not fit the view"},
        // 10^-4 units down at 3.2 pixels per unit: a move of the track would make them one.
        {"points a few ten-thousandths of a pixel apart down",
         [](THandBuiltTrack& t) {
             t.Entries = {{-100, 0}, {0, 0}, {100, 1e-4f}, {200, 0}, {300, 0}};
         },
         "The track does not fit the view"},
        // 640 pixels for 0.05 units: 12800 pixels per unit.
        {"scale above 10^4", [](THandBuiltTrack& t) { t.Entries = WorldOfWidth(0.05f); },
         "The track does not fit the view"},
        {"control point beyond 10^9 world units", [](THandBuiltTrack& t) { t.Entries = WorldOfWidth(3e9f); },
         "Track file value out of range"},
        {"view rectangle far below the view",
         [](THandBuiltTrack& t) {
             t.Placement = {10, 90, 10, 2000000000};
         },
         "Track file value out of range"},
        {"cart of millions of pixels", [](THandBuiltTrack& t) { t.CartLength = 1000000; },
         "Track file value out of range"},
        {"gravity of millions of pixels", [](THandBuiltTrack& t) { t.Gravity = 1e6f; },
         "Track file value out of range"},
        // 40000 world units at 3.2 pixels each.
        {"gravity beyond 10^5 pixels per s²", [](THandBuiltTrack& t) { t.Gravity = 4e4f; },
         "Track file value out of range"},
        {"template beyond a million pixels",
         [](THandBuiltTrack& t) {
             t.Templates = TemplateRecord('C', {0, 0, 2000000, 0, 0, 0});
         },
         "Track file value out of range"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CoasterHost host(800, 305);
        Prepare(*host);
        const TTrackState before(*host);
        THandBuiltTrack track;
        c.Spoil(track);

        try {
            Load(*host, track.Bytes());
            ADD_FAILURE() << "not refused";
        } catch (const EStreamError& e) {
            EXPECT_EQ(e.Message, c.Message);
        }
        EXPECT_TRUE(TTrackState(*host) == before);
    }
}

// A limit is taken at its value and just inside it, and refused just outside it; what is taken saves.
struct LimitCase {
    const char* Name;
    std::function<void(THandBuiltTrack&)> Shape;
    const char* Refusal; // none: taken
    int ViewWidth = 800;
};

// The three-point track 160 units across and 40 high: in the built track's view rectangle, 640 x 244
// pixels, it fits at exactly 4 pixels per unit.
void AtFourPixelsPerUnit(THandBuiltTrack& t) {
    t.Entries = WorldOfWidth(160);
}

// At four pixels per unit.
std::function<void(THandBuiltTrack&)> FourTimes(std::function<void(THandBuiltTrack&)> shape) {
    return [shape](THandBuiltTrack& t) {
        AtFourPixelsPerUnit(t);
        shape(t);
    };
}

// Its right end at the given percentage of the 800-pixel view, 640 pixels after its left.
void RightEndAt(THandBuiltTrack& t, int32_t percent) {
    AtFourPixelsPerUnit(t);
    t.Placement = {percent - 80, percent, 10, 90};
}

// In a view 1250 pixels wide, from 10 % to 60 %: 625 pixels for a track of that width in units.
void ScaledToFit(THandBuiltTrack& t, float width) {
    t.Entries = WorldOfWidth(width);
    t.Placement = {10, 60, 10, 90};
    t.Gravity = 1;
}

// The middle point that many pixels above the others at 3.2 pixels per unit, in a view rectangle stored
// without height, so that the pixels lie at 0, where floats resolve them finely.
void PixelsApartDown(THandBuiltTrack& t, double pixels) {
    t.Entries = {{-100, 0}, {0, 0}, {100, static_cast<float>(pixels / 3.2)}, {200, 0}, {300, 0}};
    t.Placement = {10, 90, 0, 0};
}

constexpr float Billion = 1e9f, Sixteenth = 0.0625f;
constexpr char OutOfRange[] = "Track file value out of range";
constexpr char DoesNotFit[] = "The track does not fit the view";

TEST_F(TrackFileTest, EachLimitIsTakenAtItsValueAndRefusedJustBeyond) {
    const LimitCase cases[] = {
        {"cart 10^6 pixels long", FourTimes([](THandBuiltTrack& t) { t.CartLength = 250000; }), nullptr},
        {"cart 4 pixels short of 10^6 long", FourTimes([](THandBuiltTrack& t) { t.CartLength = 249999; }),
         nullptr},
        {"cart 4 pixels beyond 10^6 long", FourTimes([](THandBuiltTrack& t) { t.CartLength = 250001; }),
         OutOfRange},
        {"cart 10^6 pixels high", FourTimes([](THandBuiltTrack& t) { t.CartHeight = 250000; }), nullptr},
        {"cart 4 pixels beyond 10^6 high", FourTimes([](THandBuiltTrack& t) { t.CartHeight = 250001; }),
         OutOfRange},
        {"starting speed 10^6 pixels per s", FourTimes([](THandBuiltTrack& t) { t.VZero = -250000; }),
         nullptr},
        {"starting speed just below 10^6 pixels per s",
         FourTimes([](THandBuiltTrack& t) { t.VZero = std::nextafter(250000.0f, 0.0f); }), nullptr},
        {"starting speed just beyond 10^6 pixels per s",
         FourTimes([](THandBuiltTrack& t) { t.VZero = std::nextafter(250000.0f, 1e6f); }), OutOfRange},
        {"gravity 10^5 pixels per s²", FourTimes([](THandBuiltTrack& t) { t.Gravity = 25000; }), nullptr},
        {"gravity just below 10^5 pixels per s²",
         FourTimes([](THandBuiltTrack& t) { t.Gravity = std::nextafter(25000.0f, 0.0f); }), nullptr},
        {"gravity just beyond 10^5 pixels per s²",
         FourTimes([](THandBuiltTrack& t) { t.Gravity = std::nextafter(25000.0f, 1e6f); }), OutOfRange},
        {"template at 10^6 pixels",
         [](THandBuiltTrack& t) {
             t.Templates = TemplateRecord('C', {1000000, -1000000, 10, 1, 2, 3});
         },
         nullptr},
        {"template a pixel beyond 10^6",
         [](THandBuiltTrack& t) {
             t.Templates = TemplateRecord('L', {1, 2, 3, -1000001, 5, 6});
         },
         OutOfRange},
        {"track ending at 10^6 pixels", [](THandBuiltTrack& t) { RightEndAt(t, 125000); }, nullptr},
        {"track ending 8 pixels before 10^6", [](THandBuiltTrack& t) { RightEndAt(t, 124999); }, nullptr},
        {"track ending 8 pixels beyond 10^6", [](THandBuiltTrack& t) { RightEndAt(t, 125001); }, OutOfRange},
        {"control point at 10^9 units", [](THandBuiltTrack& t) { t.Entries = WorldOfWidth(Billion); },
         nullptr},
        {"control point just below 10^9 units",
         [](THandBuiltTrack& t) { t.Entries = WorldOfWidth(std::nextafter(Billion, 0.0f)); }, nullptr},
        {"control point just beyond 10^9 units",
         [](THandBuiltTrack& t) { t.Entries = WorldOfWidth(std::nextafter(Billion, 2e9f)); }, OutOfRange},
        {"control point at -10^9 units",
         [](THandBuiltTrack& t) {
             t.Entries = WorldOfWidth(Billion);
             t.Entries[1] = {-Billion, 0};
         },
         nullptr},
        {"10^4 pixels per unit", [](THandBuiltTrack& t) { ScaledToFit(t, Sixteenth); }, nullptr, 1250},
        {"just under 10^4 pixels per unit",
         [](THandBuiltTrack& t) { ScaledToFit(t, std::nextafter(Sixteenth, 1.0f)); }, nullptr, 1250},
        {"just over 10^4 pixels per unit",
         [](THandBuiltTrack& t) { ScaledToFit(t, std::nextafter(Sixteenth, 0.0f)); }, DoesNotFit, 1250},
        {"points 1.01 thousandths of a pixel apart", [](THandBuiltTrack& t) { PixelsApartDown(t, 1.01e-3); },
         nullptr},
        {"points 0.99 thousandths of a pixel apart", [](THandBuiltTrack& t) { PixelsApartDown(t, 0.99e-3); },
         DoesNotFit},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CoasterHost host(c.ViewWidth, 305);
        THandBuiltTrack track;
        c.Shape(track);
        try {
            Load(*host, track.Bytes());
            EXPECT_EQ(c.Refusal, nullptr) << "taken";
            EXPECT_NO_THROW(host->StorableBytes());
        } catch (const EStreamError& e) {
            EXPECT_EQ(e.Message.toStdString(), c.Refusal ? c.Refusal : "taken");
        }
    }
}

struct RoundTripCase {
    const char* Name;
    std::function<void(THandBuiltTrack&)> Shape;
};

// What loads, saves, and what is saved loads, in the same view. A nearly flat track's percentages round
// together and leave the stored view rectangle without height, which does not bind its fit; a world of
// 10^7 units fits at less than 10^-4 pixels per unit.
TEST_F(TrackFileTest, WhatLoadsIsSavedAndReadBack) {
    const RoundTripCase cases[] = {
        {"as built", [](THandBuiltTrack&) {}},
        {"a world of 1000 x 0.015 units",
         [](THandBuiltTrack& t) {
             t.Entries = {{-500, 0}, {0, 0}, {500, 0.015f}, {1000, 0}, {1500, 0}};
         }},
        {"a world of 10^7 units", [](THandBuiltTrack& t) { t.Entries = WorldOfWidth(1e7f); }},
        {"a stored view rectangle without width",
         [](THandBuiltTrack& t) {
             t.Placement = {50, 50, 10, 90};
         }},
        {"a track placed right of and below the view",
         [](THandBuiltTrack& t) {
             t.Placement = {1280, 1300, 100, 2000};
         }},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THandBuiltTrack track;
        c.Shape(track);
        Load(*Host, track.Bytes());
        const std::vector<RealPoint> loaded = ControlPoints(*Host);

        QByteArray bytes;
        ASSERT_NO_THROW(bytes = Host->StorableBytes());
        EXPECT_EQ(Save(*Host), bytes);
        ASSERT_NO_THROW(Load(*Host, bytes));
        const std::vector<RealPoint> again = ControlPoints(*Host);
        ASSERT_EQ(again.size(), loaded.size());
        for (size_t i = 0; i < loaded.size(); ++i) {
            EXPECT_NEAR(again[i].x, loaded[i].x, 0.5) << i;
            EXPECT_NEAR(again[i].y, loaded[i].y, 0.5) << i;
        }
    }
}

struct TruncationCase {
    const char* Name;
    QByteArray Whole;
    qsizetype Complete;     // length from which the file holds every field its version calls for
    qsizetype RecordsStart; // length at which the count of templates is read and no record follows
};

TEST_F(TrackFileTest, FileEndingEarlyAnywhereIsRefusedAndChangesNothing) {
    const QByteArray tagged = THandBuiltTrack{}.Bytes();
    THandBuiltTrack untagged;
    untagged.Tag.clear();
    const TruncationCase cases[] = {
        {"version 6", tagged, tagged.size(), tagged.size() - 25},
        // A version 1 file ends with its initial velocity, 45 bytes into the block after 3 points.
        {"untagged", untagged.Bytes(), ParameterBlock(3) - 5 + 45, -1},
    };
    for (const TruncationCase& c : cases) {
        for (qsizetype length = 0; length < c.Complete; ++length) {
            SCOPED_TRACE(testing::Message() << c.Name << ", " << length << " bytes");
            Prepare(*Host);
            const TTrackState before(*Host);
            try {
                Load(*Host, c.Whole.left(length));
                ADD_FAILURE() << "not refused";
            } catch (const EStreamError& e) {
                EXPECT_EQ(e.Message, length == c.RecordsStart ? "Invalid number of templates in track file: 1"
                                                              : EndsEarly());
            }
            EXPECT_TRUE(TTrackState(*Host) == before);
            Host->Templates.clear();
        }
    }
}

TEST_F(TrackFileTest, FailedWriteLeavesThePixelsAndTheOldFile) {
    const QString path = File("old.coaster");
    WriteWholeFile(path, "old contents");
    Host->Modified = 1;
    Host->CartLength = 2000000000; // beyond what a file's int32 holds in world units
    const TTrackState before(*Host);

    try {
        TFileStream stream(path, TFileMode::Create);
        Host->SaveToStream(stream);
        stream.Commit();
        ADD_FAILURE() << "not refused";
    } catch (const ETrackValue& e) {
        EXPECT_TRUE(e.Message.startsWith("Cannot store ")) << e.Message.toStdString();
        EXPECT_EQ(e.What, "its cart length");
    }

    EXPECT_TRUE(TTrackState(*Host) == before);
    EXPECT_EQ(ReadWholeFile(path), "old contents");
}

TEST_F(TrackFileTest, StreamThatCannotBeWrittenIsAWriteError) {
    const QString path = File("readonly.coaster");
    WriteWholeFile(path, "x");
    Host->Modified = 1;
    const TTrackState before(*Host);

    TFileStream stream(path, TFileMode::OpenRead);
    try {
        Host->SaveToStream(stream);
        ADD_FAILURE() << "not refused";
    } catch (const EStreamError& e) {
        EXPECT_TRUE(e.Message.startsWith("Stream write error\n" + path + ": ")) << e.Message.toStdString();
    }
    EXPECT_TRUE(TTrackState(*Host) == before);
}

} // namespace

namespace {

// The hand-built track of three points in an 800 x 305 view, its parameter block at 50.
constexpr qsizetype HandBuiltParameters = 26 + 8 * 3;

int32_t IntAt(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<int32_t>(bytes.constData() + at);
}

} // namespace

// What the user changes since the load is written anew, each other value as the file gave it.
TEST_F(TrackFileTest, AValueChangedSinceTheLoadIsWrittenAnewTheOthersAsRead) {
    const QByteArray file = THandBuiltTrack().Bytes();
    const struct {
        const char* Name;
        std::function<void(TCoaster&)> Change;
        std::vector<qsizetype> Changed; // the offsets of the int32 or single fields written anew
        qsizetype From = 0;             // where the comparison starts
    } cases[] = {
        {"nothing", [](TCoaster&) {}, {}},
        {"the cart's length", [](TCoaster& c) { c.SetCartLength(25); }, {HandBuiltParameters}},
        {"the cart's height", [](TCoaster& c) { c.SetCartHeight(7); }, {HandBuiltParameters + 4}},
        {"the initial velocity", [](TCoaster& c) { c.SetVZero(33); }, {HandBuiltParameters + 41}},
        {"the mass", [](TCoaster& c) { c.SetMass(750); }, {HandBuiltParameters + 8}},
        // The track and its view rectangle moved 40 pixels to the right: the left and right percentages,
        // and the control points converted anew with the moved mapping.
        {"the place in the view",
         [](TCoaster& c) {
             c.SetScreenLeft(c.ScreenLeft + 40);
             c.SetScreenRight(c.ScreenRight + 40);
             for (int32_t i = 1; i <= c.Spline.PointCount(); ++i)
                 c.Spline.SetPoint(uint16_t(i), c.Spline.GetPoint(i).x + 40, c.Spline.GetPoint(i).y);
         },
         {HandBuiltParameters + 49, HandBuiltParameters + 53},
         HandBuiltParameters},
        // The second point 5 units higher, and with it the heights of the phantom points at either end.
        {"a control point",
         [](TCoaster& c) { c.Spline.SetPoint(2, c.Spline.GetPoint(2).x, c.Spline.GetPoint(2).y - 16); },
         {10 + 4, 10 + 8 * 2 + 4, 10 + 8 * 4 + 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CoasterHost host(800, 305);
        Load(*host, file);
        c.Change(*host);
        const QByteArray saved = Save(*host);
        ASSERT_EQ(saved.size(), file.size());
        QByteArray unchanged = saved;
        for (const qsizetype at : c.Changed) {
            EXPECT_NE(saved.mid(at, 4), file.mid(at, 4)) << at;
            unchanged.replace(at, 4, file.mid(at, 4));
        }
        EXPECT_EQ(unchanged.mid(c.From), file.mid(c.From)) << "only the changed fields differ";
    }
    // The mapping after the move: 40 pixels at 3.2 per unit put the left edge 12.5 units on, so the
    // percentages are 15 and 95 of the view's 800 pixels.
    CoasterHost host(800, 305);
    Load(*host, file);
    cases[5].Change(*host);
    const QByteArray moved = Save(*host);
    EXPECT_EQ(IntAt(moved, HandBuiltParameters + 49), 15);
    EXPECT_EQ(IntAt(moved, HandBuiltParameters + 53), 95);
}
