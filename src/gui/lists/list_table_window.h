#pragma once
// A plain table of one server list, resolved against the stock table by
// the core (files/server_list_table.h): column titles, one row per listed
// stock. It serves the list menus until the list windows with their own
// layouts and colours exist.
#include "core/files/server_list_table.h"

#include <QDialog>

class QTableWidget;

namespace qdx {

class ListTableWindow : public QDialog {
    Q_OBJECT
public:
    explicit ListTableWindow(QWidget* parent = nullptr);

    void showList(const QString& title, const ServerListTable& list);
    int rowCount() const;

Q_SIGNALS:
    // A row was double-clicked (the row index of the list shown).
    void rowActivated(int row);

private:
    QTableWidget* table_;
    bool empty_ = true;   // the one row is the empty text
};

} // namespace qdx
