#pragma once
// Everything of a coaster that reading a track file may change, to compare before and after a refused read.
#include "view/U_CoasterB.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// A template as its kind and its six fields in file order, read off its members.
inline TTemplateRecord RecordOf(const TTemplate& t) {
    if (const auto* line = dynamic_cast<const TLine*>(&t))
        return {'L', {line->P1.X, line->P1.Y, line->P2.X, line->P2.Y, line->NewP2.X, line->NewP2.Y}};
    const auto& circle = dynamic_cast<const TCircle&>(t);
    return {'C',
            {circle.Center.X, circle.Center.Y, circle.Radius, circle.NewCenter.X, circle.NewCenter.Y,
             circle.NewRadius}};
}

inline std::vector<TTemplateRecord> TemplateRecords(const TCoaster& c) {
    std::vector<TTemplateRecord> records;
    for (const auto& t : c.Templates)
        records.push_back(RecordOf(*t));
    return records;
}

struct TTrackState {
    explicit TTrackState(const TCoaster& c)
        : FileVersion(c.FileVersion), SplineFlag(c.Spline.SplineFlag), NbrPoints(c.Spline.NbrPoints),
          Templates(TemplateRecords(c)), ActiveTemplate(c.ActiveTemplate),
          TemplateDragMode(c.TemplateDragMode), Singles{c.WorldLeft, c.WorldRight,   c.WorldBottom,
                                                        c.WorldTop,  c.ScreenLeft,   c.ScreenRight,
                                                        c.ScreenTop, c.ScreenBottom, c.Scale,
                                                        c.Mass,      c.Gravity,      c.Friction,
                                                        c.TimeScale, c.TimeStep,     c.VZero},
          Integers{c.CartLength, c.CartHeight, c.StepDelayMs, c.MaxFly, c.NbrCarts, c.HorizonHeight},
          Bytes{c.Constrained, c.Modified, c.DesignMode, c.RunSounds, c.FallSounds} {
        for (const RealPoint& p : c.Spline.Points)
            Points.insert(Points.end(), {p.x, p.y});
    }
    bool operator==(const TTrackState&) const = default;

    QString FileVersion;
    uint8_t SplineFlag;
    int32_t NbrPoints;
    std::vector<float> Points;
    std::vector<TTemplateRecord> Templates;
    const TTemplate* ActiveTemplate;
    uint8_t TemplateDragMode;
    std::vector<float> Singles;
    std::vector<int32_t> Integers;
    std::vector<uint8_t> Bytes;
};
