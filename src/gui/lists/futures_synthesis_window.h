#pragma once
// TFormFuturesSynthesis: one futures coefficient table on screen (the
// synthesis table or one contract's). The picture is painted from the rows;
// the cursor line and readout follow the arrows and the mouse; a contract's
// history grid lies over the energy bands on demand and raises the alert
// when a new short-term signal arrives.
#include "core/charts/futures_synthesis_chart.h"
#include "core/files/futures_history.h"
#include "gui/charts/futures_synthesis_renderer.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QTableWidget;
class QToolButton;
class QFrame;

namespace qdx {

class Prompter;

class TFormFuturesSynthesis final : public QWidget {
    Q_OBJECT
public:
    TFormFuturesSynthesis(int slot, Region region, Prompter& prompter, QWidget* parent = nullptr);

    int slot() const { return picture_.slot; }
    // New rows for the table, with the contract's stock name (empty for the
    // synthesis table); the window redraws.
    void load(const QList<FuturesRow>& rows, const QString& displayName);
    // A contract's history grid. Returns whether it raised the alert.
    bool loadHistory(const FuturesHistory& history);
    int historyLoads() const { return historyLoads_; }
    const QString& alertMessage() const { return alertMessage_; }

    const FuturesCursor& cursor() const { return cursor_; }
    const QList<FuturesRow>& rows() const { return picture_.rows; }
    const QString& displayName() const { return picture_.displayName; }
    const FuturesSynthesisRenderer& renderer() const { return renderer_; }
    // The picture as painted, cursor readout included (without the cursor line).
    const QImage& picture() const { return image_; }
    QTableWidget* historyGrid() const { return grid_; }
    // Where the print button writes its PDF; the default asks the user.
    void setPdfPathChooser(std::function<QString()> choose) { choosePdfPath_ = std::move(choose); }
    // Asks, then writes the window scaled to a page of a PDF file. False
    // when declined, no file was chosen or it could not be written.
    bool printToPdf();
    // The list button: shows or hides the history grid.
    void toggleHistory();

Q_SIGNALS:
    // A new short-term signal in the history: the main window raises the
    // alarm sound and shows the message.
    void alertRaised(const QString& message);
    // Any click on the window lowers the alarm sound.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void redraw();
    void fitHistoryGrid();
    void updateCaption();

    FuturesSynthesisPicture picture_;
    Prompter& prompter_;
    FuturesCursor cursor_;
    FuturesSynthesisRenderer renderer_;
    QImage image_;
    bool dirty_ = true;
    int historyLoads_ = 0;
    QString alertMessage_;
    QFrame* panel_;
    QToolButton* printButton_;
    QToolButton* listButton_;
    QTableWidget* grid_;
    std::function<QString()> choosePdfPath_;
};

// The window caption of a table: the plain caption, with the contract's
// name in parentheses when it has one.
QString futuresSynthesisCaption(const QString& displayName);

} // namespace qdx
