#pragma once
namespace orv {
// Registers the school data editors: frmxxxx, frmbjgl, frmjsgl, frmkcgl, frmrkqk,
// and the matrices Frmkcxx, Frmrkxx.
void registerEditorWindows();
}
