#pragma once
// The build variant: which brand row of the product this binary is. A row is
// fixed before anything reads it and never changes during a run.
#include <QString>
#include <QStringList>

namespace qdx {

enum class VariantRow { Default, RB, RBFuturesSpot, PN, PNFuturesSpot, LM, VQFuturesSpot };

// The switches a build sets; every other column of a row is derived from them.
struct VariantSwitches {
    bool futuresSpot = false;
    bool rb = false;
    bool rbFutures = false;
    bool pn = false;
    bool lm = false;
    bool vqFutures = false;
};

struct BrandVariant {
    VariantRow row = VariantRow::Default;
    VariantSwitches switches;
    QString brandCode;       // upper case, 0-4 letters; names server keys
    QString registryKey;     // application key of the settings store
    QString mutexName;       // empty: no single-instance check
    QString productTitle;    // "unknown" when the row has none
    QString updateFile;      // file name on the operator's download server
    QStringList defaultDomains;   // the two domains used when none are stored

    bool stocksOnly() const { return switches.lm; }
    QString decisionTag() const { return brandCode + QStringLiteral("Decision"); }
};

VariantSwitches switchesFor(VariantRow row);
BrandVariant brandVariantFor(VariantRow row);

// The row this binary was built as (CMake option QDX_BRAND_VARIANT).
VariantRow builtVariantRow();

// The two operator domain stems a stored domain must begin with.
QStringList operatorDomainStems();

} // namespace qdx
