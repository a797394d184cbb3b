#pragma once

class QCoreApplication;

namespace orv {

// Loads Qt's own Chinese translation, so the standard buttons (是(Y), 否(N),
// 确定, 取消), file choosers and print dialogs speak the language of every
// other text of the program. Without the translation file nothing changes.
// Both programs call it right after making their application object.
void installChineseDialogs(QCoreApplication& app);

} // namespace orv
