#pragma once
// A plain table of one server list: one row per ';'-terminated record, one
// column per ','-separated field, text decoded from the region's code page.
// It serves the list menus until the list windows with their own columns
// and colours exist.
#include "config/app_config.h"

#include <QByteArray>
#include <QDialog>

class QTableWidget;

namespace qdx {

class ListTableWindow : public QDialog {
    Q_OBJECT
public:
    ListTableWindow(const AppConfig& config, QWidget* parent = nullptr);

    void showList(const QString& title, const QByteArray& payload);
    int rowCount() const;

private:
    const AppConfig& config_;
    QTableWidget* table_;
};

} // namespace qdx
