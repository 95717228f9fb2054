#pragma once
// A request sink for tests: records what the pages asked for.
#include "core/workspace/request_sink.h"

#include <QList>

namespace qdx {

class RecordingRequestSink : public RequestSink {
public:
    struct Request {
        PageRequestKind kind;
        bool stock;              // a stock request (code is the record's raw code)
        QByteArray code;         // the raw code or the text
        int extra;
        friend bool operator==(const Request&, const Request&) = default;
    };

    bool requestStock(PageRequestKind kind, const STOCK_NAME& stock, int extra = 0) override
    {
        requests_.append({kind, true, stock.rawCodeBytes().toByteArray(), extra});
        return true;
    }
    bool requestText(PageRequestKind kind, QByteArrayView text, int extra = 0) override
    {
        requests_.append({kind, false, text.toByteArray(), extra});
        return true;
    }

    const QList<Request>& requests() const { return requests_; }
    void clear() { requests_.clear(); }

private:
    QList<Request> requests_;
};

} // namespace qdx
