#include "account_book.h"

#include "core/config/brand_variant.h"

#include <QCryptographicHash>

#include <algorithm>

namespace qdx {

namespace {

QByteArray digest(QByteArrayView password)
{
    return QCryptographicHash::hash(password, QCryptographicHash::Sha256);
}

// Equal digests, with a run time that does not depend on where they differ.
bool sameDigest(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// The account prefixes every build row of the terminal may put in front of
// the account name.
std::vector<QByteArray> loginPrefixes()
{
    std::vector<QByteArray> prefixes;
    for (const VariantRow row : {VariantRow::Default, VariantRow::RB, VariantRow::RBFuturesSpot,
                                 VariantRow::PN, VariantRow::PNFuturesSpot, VariantRow::LM,
                                 VariantRow::VQFuturesSpot}) {
        const BrandVariant variant = brandVariantFor(row);
        if (variant.brandCode.isEmpty())
            continue;
        QByteArray prefix = variant.brandCode.toLatin1();
        if (!variant.switches.futuresSpot)
            prefix += 'h';
        if (std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end())
            prefixes.push_back(prefix);
    }
    return prefixes;
}

} // namespace

AccountBook::AccountBook(std::vector<Account> accounts)
    : prefixes_(loginPrefixes())
{
    for (const Account& account : accounts)
        entries_.push_back(Entry{account.name.toUtf8(), digest(account.password)});
}

LoginCheck AccountBook::check(QByteArrayView payload) const
{
    LoginCheck result;
    const qsizetype comma = payload.indexOf(',');
    if (comma < 0)
        return result;
    const QByteArrayView head = payload.first(comma);
    const QByteArray sentDigest = digest(payload.sliced(comma + 1));

    // The plain form first, then every prefix that fits; an account name
    // that happens to start like a prefix is still found in its plain form.
    std::vector<QByteArrayView> names{head};
    for (const QByteArray& prefix : prefixes_) {
        if (head.size() > prefix.size() && head.startsWith(prefix))
            names.push_back(head.sliced(prefix.size()));
    }
    result.account = (names.size() > 1 ? names[1] : names[0]).toByteArray();
    for (const QByteArrayView name : names) {
        for (const Entry& entry : entries_) {
            if (entry.name == name && sameDigest(entry.passwordDigest, sentDigest)) {
                result.accepted = true;
                result.account = name.toByteArray();
            }
        }
    }
    return result;
}

} // namespace qdx
