// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/field_list_view.h"

#include <QDropEvent>
#include <QMimeData>

namespace mq::ui {

int DropTarget(int from, int row, bool before, int count) {
    // The gap the row is dropped into, counted before the row leaves its place.
    const int gap = row < 0 ? count : (before ? row : row + 1);
    return gap > from ? gap - 1 : gap;
}

FieldListView::FieldListView(QWidget* parent) : QTreeWidget(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

void FieldListView::dropEvent(QDropEvent* event) {
    if (!DropRow(event->position().toPoint(), event->mimeData(), event->source())) {
        event->ignore();
        return;
    }
    // The view moves nothing itself: the window rebuilds the rows from the document.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

bool FieldListView::DropRow(const QPoint& at, const QMimeData* data, const QObject* source) {
    // Only rows of this list: anything else dropped here is not a field.
    const QStringList types = model()->mimeTypes();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (types.isEmpty() || data == nullptr || !data->hasFormat(types.first()) || selected.isEmpty() ||
        (source != nullptr && source != this))
        return false;
    const int from = indexOfTopLevelItem(selected.first());
    const QModelIndex index = indexAt(at);
    const bool before = index.isValid() && at.y() < visualRect(index).center().y();
    const int to = DropTarget(from, index.isValid() ? index.row() : -1, before, topLevelItemCount());
    if (to != from) emit FieldMoved(from, to);
    return true;
}

}  // namespace mq::ui
