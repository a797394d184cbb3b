#pragma once
#include <QGroupBox>

namespace orv {

// A frame of the client window whose caption names a class or a teacher. A
// caption the frame's width does not hold on one line wraps onto more lines
// at its top instead of being cut; what the frame holds then starts below
// them (captionHeight).
class CaptionFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
    // The caption stands on the frame's top line, as a frame's caption does.
    bool captionFits() const;
    // How far down the wrapped caption reaches; 0 where it fits one line.
    int captionHeight() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRect wrappedCaption() const;
};

} // namespace orv
