#pragma once
// The main window with its charts window open over the built-in track, and the rows of a ride stepped
// by hand with what the window showed after each step.
#include "app/FormFixture.h"
#include "charts/RideCharts.h"

#include <QImage>
#include <vector>

class ChartsTest : public FormTest {
  protected:
    TRideCharts& OpenCharts() {
        if (!Form.Charts || !Form.Charts->isVisible()) Form.RideChartsClick();
        return *Form.Charts;
    }

    // What the window showed after a step.
    struct Shown {
        QString Velocity, GForce, Time;
        std::vector<CartShape> Shapes;
        QImage View;
    };
    Shown WhatIsShown() {
        return {ui.VCRptLbl->text(), ui.GCRptLbl->text(), ui.Runrptlbl->text(), Coaster().CartShapes,
                Coaster().grab().toImage()};
    }
    // Resets and steps the ride to its end (at most Steps steps), recording what each row showed.
    std::vector<Shown> StepRide(int steps) {
        Form.ResetBtnClick();
        std::vector<Shown> shown{WhatIsShown()};
        for (int i = 0; i < steps && Coaster().Running; ++i) {
            Form.StepBtnClick();
            shown.push_back(WhatIsShown());
        }
        return shown;
    }
};
