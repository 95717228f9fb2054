/*
 * Wraps a gain-calculation method index. A stored value outside 0 to kCount-1 falls back to the
 * default method. The lot rule decides how many lots the first buy takes. Each index's caption is
 * chosen from two parallel tables, one per script, by textFor.
 */
#include "core/performance/gain_calc_method.h"

#include "core/text/text_mode.h"

namespace qdx {

GainCalcMethod GainCalcMethod::fromStored(std::optional<int> stored)
{
    // A missing, negative or too-large stored value gives the default-constructed method.
    if (!stored || *stored < 0 || *stored >= kCount)
        return GainCalcMethod{};
    return GainCalcMethod{*stored};
}

int GainCalcMethod::initialLots() const
{
    switch (lotRule()) {
    case LotRule::SevenTwoOne:
        return 7;
    case LotRule::EightTwo:
        return 8;
    case LotRule::AllAtOnce:
        break;
    }
    // AllAtOnce falls through to the full position limit.
    return kPositionLimit;
}

QString GainCalcMethod::caption(int i)
{
    static const char* const traditional[kCount] = {
        "1.以決策或開盤價買賣10張,買進量分別為7,2,1,賣出訊息時全數賣出",
        "2.以決策或開盤價買賣10張,買進量分別為8,2,賣出訊息時全數賣出",
        "3.以決策或開盤價買賣10張,買進訊息時全數買進,賣出訊息時全數賣出",
        "4.以中間價買賣10張,買進量分別為7,2,1,賣出訊息時全數賣出",
        "5.以中間價買賣10張,買進量分別為8,2,賣出訊息時全數賣出",
        "6.以中間價買賣10張,買進訊息時全數買進,賣出訊息時全數賣出",
    };
    static const char* const simplified[kCount] = {
        "1.以决策或开盘价买卖10手,买进量分别为7,2,1,卖出讯息时全数卖出",
        "2.以决策或开盘价买卖10手,买进量分别为8,2,卖出讯息时全数卖出",
        "3.以决策或开盘价买卖10手,买进讯息时全数买进,卖出讯息时全数卖出",
        "4.以中间价买卖10手,买进量分别为7,2,1,卖出讯息时全数卖出",
        "5.以中间价买卖10手,买进量分别为8,2,卖出讯息时全数卖出",
        "6.以中间价买卖10手,买进讯息时全数买进,卖出讯息时全数卖出",
    };
    // An index outside the tables gives an empty caption.
    if (i < 0 || i >= kCount)
        return {};
    // textFor picks the entry for the current text mode; both tables share the same index order.
    return textFor(traditional[i], simplified[i]);
}

} // namespace qdx
