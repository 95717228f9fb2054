/*
 * Maps each data file and file stem to its file name for a region. The Taiwan spelling is built
 * first, and a China prefix is then added to it. The private helpers hold only the Taiwan
 * spellings; the public functions only decide the prefix.
 */
#include "core/config/data_file_names.h"

#include "core/config/app_config.h"

namespace qdx {

namespace {

QString taiwanName(DataFile file)
{
    switch (file) {
    case DataFile::StockName: return QStringLiteral("StockName.dat");
    case DataFile::BuySellStock: return QStringLiteral("BuySellStock.dat");
    case DataFile::GainMoney: return QStringLiteral("GainMoney.dat");
    case DataFile::GainPercent: return QStringLiteral("GainPercent.dat");
    case DataFile::UserStock: return QStringLiteral("UserStock.dat");
    case DataFile::EnergyDay: return QStringLiteral("EnergyDay.dat");
    case DataFile::EnergyReal: return QStringLiteral("EnergyReal.dat");
    case DataFile::SelectStockEnd: return QStringLiteral("SelectStockEnd.dat");
    case DataFile::SelectStockReal: return QStringLiteral("SelectStockReal.dat");
    case DataFile::PickStockFromBS: return QStringLiteral("PickStockFromBS.dat");
    case DataFile::FuturesSynthesis: return QStringLiteral("FuturesSynthesis.dat");
    case DataFile::StockState: return QStringLiteral("StockState.dat");
    }
    return {};
}

QString taiwanStem(DataFileStem stem)
{
    switch (stem) {
    case DataFileStem::FuturesEach: return QStringLiteral("FuturesEach.");
    case DataFileStem::FuturesEachHis: return QStringLiteral("FuturesEachHis.");
    // Unlike the futures stems, this one has no trailing dot, and "URL" is upper case in the file
    // name.
    case DataFileStem::LoginMsgUrl: return QStringLiteral("LoginMsgURL");
    }
    return {};
}

} // namespace

QString dataFileName(DataFile file, Region region)
{
    const QString name = taiwanName(file);
    if (region == Region::Taiwan)
        return name;
    if (file == DataFile::StockState)
        return QStringLiteral("ChinaC_") + name;
    // Every other China name takes the plain prefix, e.g. GainMoney gives "C_GainMoney.dat".
    return QStringLiteral("C_") + name;
}

QString dataFileStem(DataFileStem stem, Region region)
{
    const QString name = taiwanStem(stem);
    // The caller appends the suffix: FuturesEach in China gives "C_FuturesEach.", to which a
    // contract code is then added.
    return region == Region::Taiwan ? name : QStringLiteral("C_") + name;
}

} // namespace qdx
