#pragma once
#include "invigilation/InvigilationTableWindow.h"

namespace orv {

// "工作量表": for every supervisor of the saved plan the room of each exam
// and the number of exam cells held.
class Frmgzzl : public InvigilationTableWindow {
    Q_OBJECT
public:
    explicit Frmgzzl(QWidget* parent = nullptr);
};

} // namespace orv
