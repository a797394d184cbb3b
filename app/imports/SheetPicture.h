#pragma once
#include <QStringList>
#include <QWidget>

namespace orv {

// Our own drawing of a sheet to be filled in: a grid of cells with their
// texts and the rules written over it in red.
class SheetPicture : public QWidget {
    Q_OBJECT
public:
    // `cells`: rows of cell texts from A1; `notes`: the red notes.
    SheetPicture(QList<QStringList> cells, QStringList notes, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<QStringList> m_cells;
    QStringList m_notes;
};

} // namespace orv
