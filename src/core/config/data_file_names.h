#pragma once
// Names of the downloaded data files in the work directory. The China name of
// each is the Taiwan name with "C_" in front; the stock-state file in China is
// "ChinaC_StockState.dat".
#include "core/config/region.h"
#include <QString>

namespace qdx {


enum class DataFile {
    StockName, BuySellStock, GainMoney, GainPercent, UserStock, EnergyDay, EnergyReal,
    SelectStockEnd, SelectStockReal, PickStockFromBS, FuturesSynthesis, StockState,
};

// Stems that take a suffix: a contract code, or a number and ".dat".
enum class DataFileStem { FuturesEach, FuturesEachHis, LoginMsgUrl };

QString dataFileName(DataFile file, Region region);
QString dataFileStem(DataFileStem stem, Region region);

} // namespace qdx
