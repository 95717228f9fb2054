// Arbitrary payloads through the list parsers. The first byte picks the
// parser (low nibble) and the region (bit 4); the rest is the expanded
// payload. Whatever a parser returns must obey its caps.
#include "core/config/app_config.h"
#include "core/files/buy_sell_states.h"
#include "core/files/class_stock_lists.h"
#include "core/files/condition_search_results.h"
#include "core/files/energy_ranking.h"
#include "core/files/futures_history.h"
#include "core/files/futures_tables.h"
#include "core/files/gain_ranking.h"
#include "core/text/list_text.h"
#include "core/files/pick_lists_from_bs.h"
#include "core/files/rolling_messages.h"
#include "core/files/selected_stocks.h"
#include "core/market/stock_state_list.h"
#include "core/files/user_pick_lists.h"
#include "core/market/watch_list_section.h"

#include <cmath>
#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>

using qdx::fuzz::check;

namespace {

// Every code a parser hands back, in any case below, must pass isListCode; no case lets a
// non-empty code skip this test.
void checkCode(const QByteArray& code) { check(qdx::isListCode(code)); }
// The cap is inclusive, so a field of exactly max bytes passes and one byte more aborts the run.
void checkText(const QByteArray& text, qsizetype max) { check(text.size() <= max); }

// A nullopt table means the parser refused the payload and is not checked. The flag splits the two
// table kinds: a contract table must name a list code and may carry signal text, while a synthesis
// table must leave both the contract and every row's signal text empty.
void checkFuturesTable(const std::optional<qdx::FuturesTable>& table, bool contract)
{
    if (!table)
        return;
    check(table->rows.size() <= qdx::kFuturesMaxRows);
    check(contract ? qdx::isListCode(table->contract) : table->contract.isEmpty());
    for (const auto& row : table->rows) {
        // Parsed energies must be finite, so a NaN or infinity that gets through the parser aborts
        // here.
        check(std::isfinite(row.retailEnergy) && std::isfinite(row.solidEnergy)
              && std::isfinite(row.largeEnergy) && std::isfinite(row.mainEnergy));
        checkText(row.priceText1, qdx::kFuturesShortTextMaxBytes);
        checkText(row.priceText2, qdx::kFuturesShortTextMaxBytes);
        checkText(row.volumeText, qdx::kFuturesShortTextMaxBytes);
        checkText(row.compositeText, qdx::kFuturesCompositeTextMaxBytes);
        checkText(row.signalText, qdx::kFuturesSignalTextMaxBytes);
        check(contract || row.signalText.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The low nibble picks the parser and bit 4 the region. For example, 0x1C selects Taiwan and
    // case 12, and nibbles 13 to 15 all reach the default case.
    const uint8_t choice = data[0];
    // Only the buy-sell parser in case 2 is given the region; every other case ignores it.
    const qdx::Region region = (choice & 0x10) ? qdx::Region::Taiwan : qdx::Region::China;
    const QByteArrayView payload = qdx::fuzz::restOf(data, size);

    switch (choice & 0x0F) {
    case 0: {
        const auto lists = qdx::parseWatchListSection(payload);
        // A group's name stays within its byte cap and it holds no more codes than there are watch
        // slots. An empty code is allowed, but any other code must be a list code.
        for (const auto& group : lists.groups) {
            checkText(group.name, qdx::kWatchGroupNameMaxBytes);
            check(group.codes.size() <= qdx::kWatchSlotCount);
            for (const auto& code : group.codes)
                check(code.isEmpty() || qdx::isListCode(code));
        }
        // The length bound applies only when the parsed version compares newer than 3.0292; older
        // or unparsable versions are not limited here.
        if (qdx::isNewerVersion(lists.version, u"3.0292"))
            check(lists.version.size() < 10);
        break;
    }
    case 1:
        for (const auto& r : qdx::parseEnergyRanking(payload)) {
            for (const auto* f : {&r.code, &r.name, &r.rank, &r.energy, &r.retailHolder, &r.solidHolder,
                                  &r.largeHolder, &r.mainPlayer})
                checkText(*f, qdx::kListFieldMaxBytes);
            // lowerGrid must be set exactly when the energy text begins with a minus sign, so "-5"
            // sets it and "5" clears it.
            check(r.lowerGrid == r.energy.startsWith('-'));
        }
        break;
    case 2:
        for (const auto& r : qdx::parseBuySellStates(payload, region)) {
            checkCode(r.code);
            // Prices carry two or three decimals, and all four slots need a finite value and
            // non-empty text.
            check(r.decimals == 2 || r.decimals == 3);
            for (size_t i = 0; i < 4; ++i)
                check(std::isfinite(r.prices[i]) && !r.priceTexts[i].isEmpty());
        }
        break;
    case 3:
        for (const auto& r : qdx::parseGainRanking(payload))
            checkText(r.ratio, qdx::kListFieldMaxBytes);
        break;
    case 4:
        for (const auto& s : qdx::parseSelectedStocks(payload).stocks)
            checkCode(s.code);
        break;
    case 5:
        for (const auto& section : qdx::parsePickListsFromBs(payload).sections) {
            for (const auto& r : section) {
                checkCode(r.code);
                // Markers range from 0 to 6 inclusive.
                check(r.marker >= 0 && r.marker <= 6);
            }
        }
        break;
    case 6:
        if (const auto list = qdx::parseUserPickList(payload)) {
            check(list->number >= 0 && list->number < qdx::kUserPickListCount);
            check(list->columnTitles.size() <= qdx::kUserPickMaxColumnTitles);
            for (const auto& row : list->rows) {
                checkCode(row.code);
                // Each row holds one value per column title, so a list with three titles needs
                // three values in every row.
                check(row.values.size() == list->columnTitles.size());
            }
        }
        break;
    case 7:
        for (const auto& code : qdx::parseConditionSearchResults(payload))
            checkCode(code);
        break;
    case 8:
        for (const auto& item : qdx::parseStockStateList(payload)) {
            checkCode(item.code);
            // States run from 0 to kMaxStockState, but 11 itself must never appear.
            check(item.state >= 0 && item.state <= qdx::kMaxStockState && item.state != 11);
        }
        break;
    case 9:
        if (const auto message = qdx::parseRollingMessage(payload))
            check(message->text.size() < payload.size());
        break;
    case 10:
        checkFuturesTable(qdx::parseFuturesSynthesis(payload), false);
        break;
    case 11:
        checkFuturesTable(qdx::parseFuturesContract(payload), true);
        break;
    case 12:
        if (const auto history = qdx::parseFuturesHistory(payload)) {
            checkCode(history->contract);
            check(history->columns >= 0 && history->columns <= qdx::kFuturesHistoryMaxColumns);
            check(history->rows.size() <= qdx::kFuturesHistoryMaxRows);
            // Besides the separate row and column caps, their product is capped as a total cell
            // count.
            check(history->rows.size() * history->columns <= qdx::kFuturesHistoryMaxCells);
            for (const auto& row : history->rows) {
                // Every row must hold exactly the declared number of columns.
                check(row.size() == history->columns);
                for (const auto& cell : row)
                    checkText(cell, qdx::kFuturesHistoryCellMaxBytes);
            }
        }
        break;
    default:
        for (const auto& list : qdx::parseClassStockLists(payload)) {
            check(list.index >= 0 && list.index < qdx::kClassStockListCount);
            check(list.codes.size() <= qdx::kClassStockListMaxCodes);
            for (const auto& code : list.codes)
                checkCode(code);
        }
        break;
    }
    // Returning 0 means the input passed every check; a broken property has already aborted the
    // run.
    return 0;
}
