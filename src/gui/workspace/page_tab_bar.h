#pragma once
// PageControlFunc's tabs, drawn by the window itself: the active tab filled
// orange with its caption in bold 3 pixels in from the corner, the others
// light yellow (the announcement page's tab a deeper orange) with the
// caption at the corner. Each tab carries its page as tab data.
#include <QTabBar>

namespace qdx {

class PageTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit PageTabBar(QWidget* parent = nullptr);

    static QColor activeFill() { return QColor(230, 155, 0); }
    static QColor inactiveFill() { return QColor(255, 255, 128); }
    static QColor announcementFill() { return QColor(255, 159, 64); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Room for the active tab's bold caption and its inset.
    QSize tabSizeHint(int index) const override;
};

} // namespace qdx
