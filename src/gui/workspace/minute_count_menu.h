#pragma once
// The minute counts of a workspace window's two minute pages: the minute
// menu (PopupMenuSelMin, six groups of ten, built on first use) that a
// right click over a minute chart or the page tabs opens while a minute page
// is active, and the tab captions that follow each page's count: a page
// whose count changed is captioned "%2d分線-F3" (or -F4).
#include <QObject>

class QMenu;

namespace qdx {

class MinuteChartPage;
class TFormClient;

class MinuteCountMenu : public QObject {
    Q_OBJECT
public:
    explicit MinuteCountMenu(TFormClient& client);

    // Built on first use; the window owns it from then on.
    QMenu* menu();
    // Sets the active minute page's count (1..60); false on another page.
    bool chooseForActivePage(int minutes);
    // Captions both minute tabs from their pages' counts.
    void captionTabs();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MinuteChartPage* activeMinutePage() const;

    TFormClient& client_;
    QMenu* menu_ = nullptr;
};

} // namespace qdx
