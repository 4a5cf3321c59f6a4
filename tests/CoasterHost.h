#pragma once
// A coaster view of a given size over a hidden placeholder, as the main window builds one.
#include "view/U_CoasterB.h"

#include <QWidget>
#include <memory>

struct CoasterHost {
    explicit CoasterHost(int width = 800, int height = 305) : Placeholder(&Parent) {
        Parent.resize(width, height + 300);
        Placeholder.setGeometry(0, 0, width, height);
        Placeholder.hide();
        Coaster = std::make_unique<TCoaster>(&Placeholder);
    }
    TCoaster& operator*() { return *Coaster; }
    TCoaster* operator->() { return Coaster.get(); }

    QWidget Parent;
    QWidget Placeholder;
    std::unique_ptr<TCoaster> Coaster;
};
