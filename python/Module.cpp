// The extension of the Python package: tracks loaded, rides ridden and recorded, and sweeps ridden on a
// pool of threads with the runner's own routines, so that every number is the runner's. The rides run
// without the interpreter's lock.
#include "analysis/Envelope.h"
#include "analysis/RideReport.h"
#include "analysis/RideReportFormat.h"
#include "files/Exceptions.h"
#include "files/FileStream.h"
#include "files/TrackFile.h"
#include "sim/RideCsv.h"
#include "tools/RideAnalysis.h"
#include "tools/RideParameters.h"
#include "tools/RunnerRide.h"
#include "tools/SweepRows.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace py = pybind11;

namespace {

// The motion models a ride can take, by the names the runner gives them.
const std::vector<std::string> PhysicsModels{PhysicsName(TPhysics::Specified), PhysicsName(TPhysics::Precise)};

void CheckPhysics(const std::string& physics) {
    if (std::find(PhysicsModels.begin(), PhysicsModels.end(), physics) != PhysicsModels.end()) return;
    std::string names;
    for (const std::string& name : PhysicsModels)
        names += (names.empty() ? "'" : ", '") + name + "'";
    throw py::value_error("physics takes " + names + ", not '" + physics + "'");
}

// The runner's own range of --max-steps.
void CheckMaxSteps(int64_t maxSteps) {
    if (maxSteps < 0 || maxSteps > std::numeric_limits<int32_t>::max())
        throw py::value_error("max_steps must be from 0 to " + std::to_string(std::numeric_limits<int32_t>::max()));
}

// A number as the shortest text that reads back as it, as a user would type it on the command line;
// a string is taken as typed.
std::string ValueText(const py::handle& value) {
    if (py::isinstance<py::str>(value)) return value.cast<std::string>();
    const double number = py::float_(py::reinterpret_borrow<py::object>(value));
    char buffer[32];
    return {buffer, std::to_chars(buffer, std::end(buffer), number).ptr};
}

double ParsedNumber(std::string_view text) {
    double value = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A str, bytes or path-like name of a file.
QString FileName(const py::object& path) {
    const py::object name = py::module_::import("os").attr("fspath")(path);
    if (py::isinstance<py::bytes>(name)) return QFile::decodeName(QByteArray::fromStdString(name.cast<std::string>()));
    return QString::fromStdString(name.cast<std::string>());
}

// A track as loaded: the file's bytes (none for the built-in track) in a view of a given size, read into
// a scratch track that every ride takes, and a ride of it loaded, whose model gives its parameters.
class TTrack {
  public:
    // The bytes of a file read before, as a pickled track brings them.
    TTrack(int width, int height, std::optional<QByteArray> bytes) : Width(width), Height(height), Bytes(bytes) {
        CheckView(width, height);
        if (Bytes) {
            QByteArray copy = *Bytes;
            TFileStream stream(copy, TFileMode::OpenRead);
            Read = ReadIntoView(stream, width, height);
        }
        Loaded = NewRide();
    }

    // Read from the file, whose errors name it, then its bytes from the same opened file.
    static TTrack FromFile(const QString& path, int width, int height) {
        CheckView(width, height);
        TFileStream file(QFileInfo(path).absoluteFilePath(), TFileMode::OpenRead);
        TReadTrack read = ReadIntoView(file, width, height);
        QByteArray bytes(file.Size(), Qt::Uninitialized);
        file.Seek(0);
        file.ReadBuffer(bytes.data(), bytes.size());
        return TTrack(width, height, bytes, std::move(read));
    }

    // A ride of the track as the runner loads it.
    std::unique_ptr<TRunnerRide> NewRide() const {
        auto ride = std::make_unique<TRunnerRide>(Width, Height);
        TakeLoadedTrack(*ride, ReadTrack());
        return ride;
    }
    const TReadTrack* ReadTrack() const { return Read ? &*Read : nullptr; }

    void Save(const QString& path) const {
        const std::unique_ptr<TRunnerRide> ride = NewRide();
        SaveLoadedTrack(*ride, !Bytes, path);
    }

    // The control points in world units, as the writer converts them.
    py::array_t<float> Points() const {
        const TCoasterModel& c = Loaded->Coaster;
        py::array_t<float> points({py::ssize_t(c.Spline.NbrPoints), py::ssize_t(2)});
        auto p = points.mutable_unchecked<2>();
        for (int32_t i = 1; i <= c.Spline.NbrPoints; ++i) {
            const RealPoint world = c.ScreenToWorld(c.Spline.Points[i].x, c.Spline.Points[i].y);
            p(i - 1, 0) = world.x;
            p(i - 1, 1) = world.y;
        }
        return points;
    }

    const TCoasterModel& Model() const { return Loaded->Coaster; }

    const int Width, Height;
    const std::optional<QByteArray> Bytes;

  private:
    TTrack(int width, int height, QByteArray bytes, TReadTrack read)
        : Width(width), Height(height), Bytes(std::move(bytes)), Read(std::move(read)), Loaded(NewRide()) {}

    // The runner's range of --view.
    static void CheckView(int width, int height) {
        if (width < MinViewSide || width > MaxViewSide || height < MinViewSide || height > MaxViewSide)
            throw py::value_error("view must be from " + std::to_string(MinViewSide) + " to " +
                                  std::to_string(MaxViewSide) + " pixels across and down");
    }

    std::optional<TReadTrack> Read;
    std::unique_ptr<TRunnerRide> Loaded;
};

// A report row as a record of the rows' array, in the order of the runner's CSV columns.
struct TRowRecord {
    float Values[std::tuple_size_v<TRowValues>];
    int32_t Index;
    float Fly;
    uint8_t OnChain, Flying;
};

// The runner's CSV heading, whose names the rows' fields take.
std::vector<std::string> RideColumns() {
    const QStringList names = QString(RideCsvHeading).trimmed().split(',');
    std::vector<std::string> columns;
    for (const QString& name : names)
        columns.push_back(name.toStdString());
    return columns;
}

py::dtype RowType() {
    const std::vector<std::string> columns = RideColumns();
    constexpr size_t values = std::tuple_size_v<TRowValues>;
    if (columns.size() != values + 4) throw std::logic_error("the ride's columns are not the rows' fields");
    py::list formats, offsets;
    for (size_t i = 0; i < values; ++i) {
        formats.append("<f4");
        offsets.append(offsetof(TRowRecord, Values) + i * sizeof(float));
    }
    for (const auto& [format, offset] : {std::pair{"<i4", offsetof(TRowRecord, Index)},
                                         {"<f4", offsetof(TRowRecord, Fly)},
                                         {"u1", offsetof(TRowRecord, OnChain)},
                                         {"u1", offsetof(TRowRecord, Flying)}}) {
        formats.append(format);
        offsets.append(offset);
    }
    py::dict layout;
    layout["names"] = py::cast(columns);
    layout["formats"] = formats;
    layout["offsets"] = offsets;
    layout["itemsize"] = sizeof(TRowRecord);
    return py::dtype::from_args(layout);
}

py::array RowsArray(const std::vector<TRunReport>& rows) {
    py::array array(RowType(), std::vector<py::ssize_t>{py::ssize_t(rows.size())});
    auto* records = static_cast<TRowRecord*>(array.mutable_data());
    // Padding too, so that equal rows are equal bytes.
    std::memset(records, 0, rows.size() * sizeof(TRowRecord));
    for (size_t i = 0; i < rows.size(); ++i) {
        const TRunReport& r = rows[i];
        const TRowValues values = RowValues(r);
        std::copy(values.begin(), values.end(), records[i].Values);
        records[i].Index = r.Index;
        records[i].Fly = r.FlyHeight;
        records[i].OnChain = r.OnChain;
        records[i].Flying = r.Flying;
    }
    return array;
}

// A ride to its end or the step limit, with every row recorded.
class TRide {
  public:
    TRide(std::unique_ptr<TRunnerRide> ride, py::array rows) : Run(std::move(ride)), Rows(std::move(rows)) {}

    py::object Report() const {
        const TRideReport report =
            RideReportOf(Run->Coaster, Run->Control.Ride, DefaultEnvelope(), RunnerRideEnd(Run->Control));
        return py::module_::import("json").attr("loads")(RideReportJson(report));
    }
    bool Ended() const { return !Run->Control.Running(); }

    std::unique_ptr<TRunnerRide> Run;
    py::array Rows;
};

std::vector<TSetting> SettingsOf(const py::dict& parameters) {
    std::vector<TSetting> settings;
    for (const auto& [name, value] : parameters)
        settings.push_back(ParseSetting(name.cast<std::string>() + '=' + ValueText(value)));
    return settings;
}

// As the runner rides: loaded, its max-fly and time scale as the runner's defaults, then the settings.
TRide RideTrack(const TTrack& track, const std::string& physics, int64_t maxSteps, const py::kwargs& parameters) {
    CheckPhysics(physics);
    CheckMaxSteps(maxSteps);
    TRideOptions options;
    options.Physics = *PhysicsNamed(physics);
    options.Analysis.Settings = SettingsOf(parameters);
    std::unique_ptr<TRunnerRide> ride = track.NewRide();
    ApplyOptions(*ride, options);
    {
        py::gil_scoped_release unlocked;
        RideToEnd(ride->Control, int(maxSteps), false, {});
    }
    py::array rows = RowsArray(ride->Control.Ride.Rows());
    return TRide(std::move(ride), std::move(rows));
}

// The swept parameters with their values as the runner writes them, checked with the parameters set
// for every combination as the runner checks them.
std::vector<TSweepAxis> SweepAxes(const py::dict& parameters, const py::dict& settings) {
    TAnalysisOptions options;
    options.Settings = SettingsOf(settings);
    for (const auto& [name, values] : parameters) {
        TSweepAxis axis{name.cast<std::string>(), {}};
        for (const py::handle value : py::iter(values)) {
            const TSetting setting = ParseSetting(axis.Name + '=' + ValueText(value));
            axis.Values.push_back(setting.Value);
        }
        if (axis.Values.empty()) throw py::value_error(axis.Name + " is swept over no values");
        options.Sweep.push_back(std::move(axis));
    }
    if (options.Sweep.empty()) throw py::value_error("a sweep needs a parameter to sweep");
    CheckAnalysisOptions(options, false, false);
    return options.Sweep;
}

int JobsOf(std::optional<int> jobs) {
    if (!jobs) return std::max(1, QThread::idealThreadCount());
    if (*jobs < 1 || *jobs > 1024) throw py::value_error("jobs must be from 1 to 1024");
    return *jobs;
}

// Share Part of Parts of the runner's sweep, with the settings for every combination, as --part K/N
// gives it: a row per combination, with its number (from 1), the values, the report's figures (NaN
// where the runner's field is empty) and the error (empty when it rode).
void CheckSweepOptions(std::optional<int> jobs, int64_t maxSteps, const std::string& physics) {
    CheckPhysics(physics);
    CheckMaxSteps(maxSteps);
    JobsOf(jobs);
}

py::array SweepPart(const TTrack& track, const std::vector<TSweepAxis>& axes, const py::dict& settings,
                    int part, int parts, std::optional<int> jobs, int64_t maxSteps, const std::string& physics) {
    CheckSweepOptions(jobs, maxSteps, physics);
    const int threads = JobsOf(jobs);
    if (parts < 1 || parts > MaxCombinations || part < 1 || part > parts)
        throw py::value_error("a share is K of N, N from 1 to " + std::to_string(MaxCombinations) +
                              " and K from 1 to N");
    TRideOptions options;
    options.ViewWidth = track.Width;
    options.ViewHeight = track.Height;
    options.MaxSteps = int(maxSteps);
    options.Physics = *PhysicsNamed(physics);
    options.Analysis.Settings = SettingsOf(settings);
    const TEnvelope& envelope = DefaultEnvelope();
    const TSweepRows share(axes, part, parts);
    std::vector<TSweepOutcome> outcomes(size_t(share.Count()));
    {
        py::gil_scoped_release unlocked;
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        for (int64_t i = share.First(); i < share.End(); ++i)
            pool.start([&, i] {
                outcomes[size_t(i - share.First())] =
                    OutcomeOf(RideFigures(options, track.ReadTrack(), share.Combination(i), envelope));
            });
        pool.waitForDone();
    }

    const std::vector<std::string> figures = RideFigureNames();
    py::list fields;
    fields.append(py::make_tuple("index", "<i8"));
    for (const TSweepAxis& axis : axes)
        fields.append(py::make_tuple(axis.Name, "<f8"));
    for (const std::string& figure : figures)
        fields.append(py::make_tuple(figure, "<f8"));
    fields.append(py::make_tuple("error", "O"));
    const size_t count = outcomes.size();
    py::array rows = py::module_::import("numpy").attr("zeros")(count, fields);

    py::array_t<int64_t> index{py::ssize_t(count)};
    std::vector<py::array_t<double>> columns;
    for (size_t c = 0; c < axes.size() + figures.size(); ++c)
        columns.emplace_back(py::ssize_t(count));
    py::list errors;
    for (size_t r = 0; r < count; ++r) {
        const int64_t combination = share.First() + int64_t(r);
        index.mutable_at(r) = combination + 1;
        size_t c = 0;
        for (const TSetting& s : share.Combination(combination))
            columns[c++].mutable_at(r) = ParsedNumber(s.Value);
        const QStringList values = QString::fromStdString(outcomes[r].Figures).split(',');
        for (size_t f = 0; f < figures.size(); ++f)
            columns[c++].mutable_at(r) = ParsedNumber(values.value(qsizetype(f)).toStdString());
        // As the row writes it: on one line.
        errors.append(outcomes[r].Error.simplified().toStdString());
    }
    rows["index"] = index;
    for (size_t a = 0; a < axes.size(); ++a)
        rows[py::str(axes[a].Name)] = columns[a];
    for (size_t f = 0; f < figures.size(); ++f)
        rows[py::str(figures[f])] = columns[axes.size() + f];
    rows["error"] = errors;
    return rows;
}

} // namespace

PYBIND11_MODULE(_zephyrant, m) {
    m.doc() = "Zephyrant's rides, reports and sweeps";
    // The runner's own words: a bad parameter is a ValueError, a track file that cannot be read or
    // written an OSError.
    py::register_exception_translator([](std::exception_ptr error) {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const TBadArguments& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const Exception& e) {
            PyErr_SetString(PyExc_OSError, e.Message.toUtf8().constData());
        }
    });
    m.attr("physics_models") = py::tuple(py::cast(PhysicsModels));

    py::class_<TTrack>(m, "Track", "A track in a view of a given size, as the runner loads it")
        .def("__repr__",
             [](const TTrack& t) {
                 return std::string(t.Bytes ? "<zephyrant.Track of a file, " : "<zephyrant.Track built-in, ") +
                        std::to_string(t.Model().Spline.NbrPoints) + " control points in a view of " +
                        std::to_string(t.Width) + "x" + std::to_string(t.Height) + ">";
             })
        .def_property_readonly("view", [](const TTrack& t) { return py::make_tuple(t.Width, t.Height); })
        .def_property_readonly("points", &TTrack::Points,
                               "the control points in world units, one row (x, y) each")
        .def_property_readonly("VZero", [](const TTrack& t) { return t.Model().GetVZero(); })
        .def_property_readonly("Friction", [](const TTrack& t) { return t.Model().Friction; })
        .def_property_readonly("NbrCarts", [](const TTrack& t) { return t.Model().NbrCarts; })
        .def_property_readonly("CartLength", [](const TTrack& t) { return t.Model().GetCartLength(); })
        .def_property_readonly("CartHeight", [](const TTrack& t) { return t.Model().GetCartHeight(); })
        .def_property_readonly("MaxFly", [](const TTrack& t) { return t.Model().MaxFly; })
        .def_property_readonly("Gravity", [](const TTrack& t) { return t.Model().GetGravity(); })
        .def_property_readonly("TimeStep", [](const TTrack& t) { return t.Model().TimeStep; })
        .def_property_readonly("TimeScale", [](const TTrack& t) { return t.Model().TimeScale; })
        .def_property_readonly("Mass", [](const TTrack& t) { return t.Model().Mass; })
        .def_property_readonly("Constrained", [](const TTrack& t) { return t.Model().Constrained != 0; })
        .def(
            "save", [](const TTrack& t, const py::object& path) { t.Save(FileName(path)); }, py::arg("path"),
            "saves the track as the program's Save writes it, only when the program reads it back")
        .def("ride", &RideTrack, py::arg("physics") = "specified", py::arg("max_steps") = 100000,
             "rides the track to its end (or max_steps steps) with these parameters, as the runner rides it")
        .def(py::pickle(
            [](const TTrack& t) {
                return py::make_tuple(t.Width, t.Height,
                                      t.Bytes ? py::object(py::bytes(t.Bytes->constData(), size_t(t.Bytes->size())))
                                              : py::object(py::none()));
            },
            [](const py::tuple& state) {
                std::optional<QByteArray> bytes;
                if (!state[2].is_none()) bytes = QByteArray::fromStdString(state[2].cast<std::string>());
                return TTrack(state[0].cast<int>(), state[1].cast<int>(), bytes);
            }));

    py::class_<TRide>(m, "Ride", "A ride to its end, or to the step limit, with every report row")
        .def_property_readonly("rows", [](const TRide& r) { return r.Rows; },
                               "the report rows under the runner's column names, the reset's first")
        .def_property_readonly("ended", &TRide::Ended, "whether the ride ended by itself")
        .def("report", &TRide::Report, "the ride report as the runner's --report JSON gives it")
        .def(
            "to_pandas",
            [](const TRide& r) { return py::module_::import("pandas").attr("DataFrame")(r.Rows); },
            "the rows as a pandas DataFrame");

    m.def(
        "load",
        [](const py::object& path, std::pair<int, int> view) {
            return TTrack::FromFile(FileName(path), view.first, view.second);
        },
        py::arg("path"), py::arg("view") = std::pair{800, 305}, "loads a track file into a view of this size");
    m.def(
        "builtin", [](std::pair<int, int> view) { return TTrack(view.first, view.second, std::nullopt); },
        py::arg("view") = std::pair{800, 305}, "the built-in track in a view of this size");
    // A swept parameter with its values as the runner writes them; a sweep's tasks take them along.
    py::class_<TSweepAxis>(m, "_SweepAxis")
        .def_readonly("name", &TSweepAxis::Name)
        .def_readonly("values", &TSweepAxis::Values)
        .def(py::pickle([](const TSweepAxis& a) { return py::make_tuple(a.Name, a.Values); },
                        [](const py::tuple& state) {
                            return TSweepAxis{state[0].cast<std::string>(),
                                              state[1].cast<std::vector<std::string>>()};
                        }));
    m.def("_sweep_axes", &SweepAxes);
    m.def("_sweep_part", &SweepPart);
    m.def("_check_sweep_options", &CheckSweepOptions);
}
