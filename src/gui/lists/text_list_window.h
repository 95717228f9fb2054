#pragma once
// A read-only viewer of comma-separated text lines (the table viewer): the
// first line is the column header, every other line a row. The text is kept
// as given, so what the user saves is exactly what was built.
#include <QDialog>
#include <QStringList>

class QTableWidget;

namespace qdx {

class TextListWindow final : public QDialog {
    Q_OBJECT
public:
    explicit TextListWindow(QWidget* parent = nullptr);

    // Replaces the shown lines and the title; with reversed the rows under
    // the heading are shown last line first. At most 100 columns are shown.
    // No lines close the window.
    void showLines(const QString& title, const QStringList& lines, bool reversed = false);
    int columnCount() const;
    const QStringList& lines() const { return lines_; }
    int rowCount() const;
    QString cellText(int row, int column) const;
    // The lines, one per text line, as saved.
    QString text() const;
    // Writes text() to a file; false when it cannot be written.
    bool saveTo(const QString& path) const;

private:
    void saveAs();

    QTableWidget* table_;
    QStringList lines_;
};

} // namespace qdx
