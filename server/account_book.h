#pragma once
// The accounts the demo server lets in, and the check of a login request.
#include "server_options.h"

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace qdx {

struct LoginCheck {
    bool accepted = false;
    QByteArray account;   // as sent, without the brand prefix; for the log
};

class AccountBook {
public:
    explicit AccountBook(std::vector<Account> accounts);

    // A login payload is "<prefix><account>,<password>", where the prefix is
    // empty, a futures-spot brand code ("RBS") or another brand code followed
    // by 'h' ("RBh"). The password is compared in constant time.
    LoginCheck check(QByteArrayView payload) const;

private:
    struct Entry {
        QByteArray name;
        QByteArray passwordDigest;
    };
    std::vector<Entry> entries_;
    std::vector<QByteArray> prefixes_;
};

} // namespace qdx
