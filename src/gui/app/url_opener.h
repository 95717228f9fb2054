#pragma once
// Opens web addresses in the system browser. Only http and https addresses
// are opened; anything else is refused and logged, since addresses come from
// the server.
#include <QString>

namespace qdx {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address was refused or could not be opened.
    virtual bool open(const QString& address) = 0;
};

class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QString& address) override;
};

} // namespace qdx
