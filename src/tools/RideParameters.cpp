#include "tools/RideParameters.h"

#include "sim/RideControl.h"
#include "sim/RideCsv.h"

#include <charconv>
#include <cmath>
#include <functional>

namespace {

struct TParameter {
    const char* Name;
    double Min, Max;
    bool Whole;
    std::function<void(TRideControl&, double)> Apply;
};

TCoasterModel& CoasterOf(TRideControl& ride) {
    return ride.Coaster;
}

float Single(double v) {
    return static_cast<float>(v);
}

const std::vector<TParameter>& Parameters() {
    static const std::vector<TParameter> parameters{
        {"VZero", 0, 100, false, [](TRideControl& f, double v) { CoasterOf(f).SetVZero(Single(v)); }},
        {"Friction", 0, 0.5, false, [](TRideControl& f, double v) { CoasterOf(f).SetFriction(Single(v)); }},
        {"NbrCarts", 1, 4, true, [](TRideControl& f, double v) { CoasterOf(f).SetNbrCarts(int32_t(v)); }},
        {"CartLength", 5, 50, false, [](TRideControl& f, double v) { CoasterOf(f).SetCartLength(Single(v)); }},
        {"CartHeight", 2, 20, false, [](TRideControl& f, double v) { CoasterOf(f).SetCartHeight(Single(v)); }},
        {"MaxFly", 0, 50, true, [](TRideControl& f, double v) { f.Controls.MaxFly.Set(int(v)); }},
        {"Gravity", 0, 1000, false, [](TRideControl& f, double v) { CoasterOf(f).SetGravity(Single(v)); }},
        // Steps of 1/100 to 1 s, as the steps-per-second spinner allows.
        {"TimeStep", 0.01, 1, false, [](TRideControl& f, double v) { CoasterOf(f).SetTimeStep(Single(v)); }},
        {"TimeScale", 1, 10, true, [](TRideControl& f, double v) { f.SetTimeScale(int(v)); }},
    };
    return parameters;
}

const TParameter& FindParameter(std::string_view name) {
    for (const TParameter& p : Parameters())
        if (name == p.Name) return p;
    throw TBadArguments("no parameter is called '" + std::string(name) + "'; the parameters are " +
                        ParameterNames());
}

double ParseNumber(std::string_view what, std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw TBadArguments(std::string(what) + " takes a number, not '" + std::string(text) + "'");
    return value;
}

// The value as it will be written, after the checks of the parameter's range and kind; the check takes
// the written value, so that 0.1 * 3 counts as the 0.3 it is written as.
std::string CheckedValue(const TParameter& p, double exact) {
    const std::string name = p.Name;
    const std::string text = FullPrecision(exact);
    const double value = ParseNumber(name, text);
    if (p.Whole && value != std::trunc(value))
        throw TBadArguments(name + " takes whole numbers, not " + text);
    if (value < p.Min || value > p.Max)
        throw TBadArguments(name + " must be from " + FullPrecision(p.Min) + " to " + FullPrecision(p.Max) +
                            ", not " + text);
    return text;
}

std::pair<std::string_view, std::string_view> SplitAt(std::string_view text, char separator,
                                                      std::string_view form) {
    const size_t at = text.find(separator);
    if (at == std::string_view::npos)
        throw TBadArguments("'" + std::string(text) + "' is not of the form " + std::string(form));
    return {text.substr(0, at), text.substr(at + 1)};
}

} // namespace

std::string ParameterNames() {
    std::string names;
    for (const TParameter& p : Parameters())
        names += (names.empty() ? "" : ", ") + std::string(p.Name);
    return names;
}

TSetting ParseSetting(std::string_view text) {
    const auto [name, value] = SplitAt(text, '=', "NAME=VALUE");
    const TParameter& p = FindParameter(name);
    return {p.Name, CheckedValue(p, ParseNumber(p.Name, value))};
}

TSweepAxis ParseSweepAxis(std::string_view text) {
    constexpr char Form[] = "NAME=FROM:TO:STEP";
    const auto [name, range] = SplitAt(text, '=', Form);
    const TParameter& p = FindParameter(name);
    const auto [fromText, rest] = SplitAt(range, ':', Form);
    const auto [toText, stepText] = SplitAt(rest, ':', Form);
    const double from = ParseNumber(p.Name, fromText), to = ParseNumber(p.Name, toText),
                 step = ParseNumber(p.Name, stepText);
    if (!(step > 0)) throw TBadArguments(std::string(p.Name) + "'s step must be above 0");
    // A millionth of a step of leeway, so that 0:0.3:0.1 ends at 0.3.
    const double count = std::floor((to - from) / step + 1e-6) + 1;
    if (count < 1) throw TBadArguments(std::string(p.Name) + "=" + std::string(range) + " gives no values");
    if (count > MaxCombinations)
        throw TBadArguments(std::string(p.Name) + "=" + std::string(range) + " gives more than " +
                            std::to_string(MaxCombinations) + " values");
    TSweepAxis axis{p.Name, {}};
    for (int i = 0; i < int(count); ++i)
        axis.Values.push_back(CheckedValue(p, from + i * step));
    return axis;
}

void ApplySetting(TRideControl& ride, const TSetting& setting) {
    FindParameter(setting.Name).Apply(ride, ParseNumber(setting.Name, setting.Value));
}
