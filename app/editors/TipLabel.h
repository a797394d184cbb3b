#pragma once
#include <QLabel>
#include <QStringList>

namespace orv {

// A wrapped tip that shows one of several texts and keeps the room of the
// longest at every width, so changing its text never moves the window's
// other controls.
class TipLabel : public QLabel {
    Q_OBJECT
public:
    explicit TipLabel(QWidget* parent = nullptr);
    // The texts the tip may show; the room is kept for each of them.
    void setTexts(const QStringList& texts);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    QStringList m_texts;
};

} // namespace orv
