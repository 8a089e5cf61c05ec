// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeWidget>

namespace mq::ui {

// Where a row dragged from `from` lands when it is dropped on row `row` (-1: below the
// last row), in its upper half (`before`) or its lower half, among `count` rows: the
// position it takes after the move, as FieldList::Move counts.
int DropTarget(int from, int row, bool before, int count);

// The field list: one row per field. A row is reordered by dragging it; the view
// only reports the move, the window makes it an undoable step and rebuilds the rows.
class FieldListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit FieldListView(QWidget* parent = nullptr);
    // The selected row dropped at `at` (viewport coordinates): true when `data` is a row
    // of this list, which then reports where it goes. What a drop event does.
    bool DropRow(const QPoint& at, const QMimeData* data, const QObject* source);

signals:
    void FieldMoved(int from, int to);

protected:
    void dropEvent(QDropEvent* event) override;
};

}  // namespace mq::ui
