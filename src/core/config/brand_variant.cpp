/*
 * Derives every column of a brand row from its switches: the brand code, update file and default
 * domains follow from the switches, while the registry key, mutex and title are overridden only
 * for the two RB rows. builtVariantRow picks the row from the compile-time macro.
 */
#include "core/config/brand_variant.h"

namespace qdx {

VariantSwitches switchesFor(VariantRow row)
{
    VariantSwitches s;
    switch (row) {
    case VariantRow::Default: break;
    case VariantRow::RB: s.rb = true; break;
    // RBFuturesSpot is the only futures-spot row that also sets rb, so it first takes the RB
    // update file and then the futures override.
    case VariantRow::RBFuturesSpot: s.futuresSpot = s.rb = s.rbFutures = true; break;
    case VariantRow::PN: s.pn = true; break;
    case VariantRow::PNFuturesSpot: s.futuresSpot = s.pn = true; break;
    case VariantRow::LM: s.lm = true; break;
    case VariantRow::VQFuturesSpot: s.futuresSpot = s.vqFutures = true; break;
    }
    return s;
}

namespace {

QString brandCodeFor(const VariantSwitches& s)
{
    if (!s.futuresSpot) {
        if (s.rb) return QStringLiteral("RB");
        if (s.pn) return QStringLiteral("PN");
        if (s.lm) return QStringLiteral("LM");
        return QStringLiteral("VQ");
    }
    if (s.pn) return QStringLiteral("PNS");
    if (s.rbFutures) return QStringLiteral("RBS");
    // VQFuturesSpot sets neither pn nor rbFutures, so it gets an empty brand code and its
    // decisionTag is just "Decision".
    return {};
}

QString updateFileFor(const VariantSwitches& s)
{
    // PN and PNFuturesSpot keep VQSL.exe since pn is never tested; RBFuturesSpot goes from
    // RBSL.exe to RBSP.exe.
    QString file = QStringLiteral("VQSL.exe");
    if (s.rb) file = QStringLiteral("RBSL.exe");
    else if (s.lm) file = QStringLiteral("WOLT.exe");
    if (s.futuresSpot) {
        if (s.rbFutures) file = QStringLiteral("RBSP.exe");
        else if (s.vqFutures) file = QStringLiteral("VQSP.exe");
    }
    return file;
}

// Operator deployment values. The demo defaults live under the reserved
// ".example" domains so that nothing outside this machine is ever resolved.
const QStringList kGeneralDomains{QStringLiteral("qdxdata.example.com"),
                                  QStringLiteral("qdxdata.example.net")};
const QStringList kRbDomains{QStringLiteral("rbdata.example.com"),
                             QStringLiteral("rbdata.example.net")};

} // namespace

BrandVariant brandVariantFor(VariantRow row)
{
    BrandVariant v;
    v.row = row;
    v.switches = switchesFor(row);
    v.brandCode = brandCodeFor(v.switches).toUpper();
    v.updateFile = updateFileFor(v.switches);
    v.defaultDomains = (v.switches.rb || v.switches.rbFutures) ? kRbDomains : kGeneralDomains;
    v.productTitle = QStringLiteral("unknown");
    v.registryKey = QStringLiteral("Software\\QDX\\Velmar");
    // Rows other than RB and RBFuturesSpot keep the shared key, an empty mutex name and "unknown"
    // as title.
    switch (row) {
    case VariantRow::RB:
        v.registryKey = QStringLiteral("Software\\QDX\\Kelv_RB");
        v.mutexName = QStringLiteral("QdxKelvRB");
        v.productTitle = QStringLiteral("決策交易終端");
        break;
    case VariantRow::RBFuturesSpot:
        v.registryKey = QStringLiteral("Software\\QDX\\Kelv_RBFS");
        v.mutexName = QStringLiteral("QdxKelvRBFS");
        v.productTitle = QStringLiteral("期現貨決策交易終端");
        break;
    default:
        break;
    }
    return v;
}

VariantRow builtVariantRow()
{
#if defined(QDX_VARIANT_Default)
    return VariantRow::Default;
#elif defined(QDX_VARIANT_RB)
    return VariantRow::RB;
#elif defined(QDX_VARIANT_PN)
    return VariantRow::PN;
#elif defined(QDX_VARIANT_PNFuturesSpot)
    return VariantRow::PNFuturesSpot;
#elif defined(QDX_VARIANT_LM)
    return VariantRow::LM;
#elif defined(QDX_VARIANT_VQFuturesSpot)
    return VariantRow::VQFuturesSpot;
#else
    // The first defined macro wins; RBFuturesSpot has no macro test of its own and is the row
    // whenever none of the others is defined.
    return VariantRow::RBFuturesSpot;
#endif
}

QStringList operatorDomainStems()
{
    // Each default domain list above begins with one of these stems.
    return {QStringLiteral("qdxdat"), QStringLiteral("rbdata")};
}

} // namespace qdx
