#pragma once
// Where pop-up texts from the server go: the signal pop-up dialog implements
// this. Until it is shown, texts wait in its queue.
#include <QString>

namespace qdx {

class PopupSink {
public:
    virtual ~PopupSink() = default;
    virtual void addStockMessage(const QString& text) = 0;   // a decision signal
    virtual void addLine(const QString& text) = 0;           // a plain line
    virtual void showPopup() = 0;
};

} // namespace qdx
