#pragma once
// Where pop-up texts go: the signal pop-up dialog implements this. Texts wait
// in its queue until it is shown, one after another.
#include <QString>
#include <QStringList>

namespace qdx {

class PopupSink {
public:
    virtual ~PopupSink() = default;
    // A message for the queue. One that begins with ESC (27) is a decision
    // signal: "<ESC>code text", where the code ends at the first space.
    virtual void addStockMessage(const QString& text) = 0;
    // A line of the plain notice area, shown instead of the queue.
    virtual void addLine(const QString& text) = 0;
    // Alarm texts (reply type 29 or a chart alarm): queued unless alarm
    // pop-ups are switched off; the alarm beep starts either way.
    virtual void addAlarms(const QStringList& texts) = 0;
    // Shows the next message when the dialog is hidden and has something.
    virtual void showPopup() = 0;
};

} // namespace qdx
