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

private:
    QTableWidget* table_;
};

} // namespace qdx
