#pragma once
#include "invigilation/InvigilationTableWindow.h"

namespace orv {

// "监考表": the saved invigilation plan exactly as stored, one row per record.
class Frmjkb : public InvigilationTableWindow {
    Q_OBJECT
public:
    explicit Frmjkb(QWidget* parent = nullptr);
};

} // namespace orv
