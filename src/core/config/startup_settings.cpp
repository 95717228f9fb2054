/*
 * Reads the stored start-up settings into the AppConfig, settles the work directory and the two
 * server domains, and returns a report of problems instead of failing.
 */
#include "config/startup_settings.h"

#include "config/domain_choice.h"
#include "config/work_directory.h"
#include "settings/c_register.h"
#include "settings/stored_value_scrambler.h"
#include "text/text_mode.h"

namespace qdx {

StartupReport loadStartupSettings(AppConfig& config, const QString& dataRoot,
                                  const ScrambleKeys& keys)
{
    StartupReport report;
    C_REGISTER reg(config.appKey(), false);
    auto text = [&](const char* name) { return reg.readText(QString::fromLatin1(name)); };

    // Each flag is on only when its stored text is exactly "1". The quote column alone defaults to
    // on when nothing is stored.
    config.stockListShowQuote = text("CommonStockListShowQuote").value_or(QStringLiteral("1"))
                                == QLatin1String("1");
    config.stockNameRight = text("StockNameRight").value_or(QString()) == QLatin1String("1");
    config.singleClick = text("SingleClick").value_or(QString()) == QLatin1String("1");
    config.saveForOffline = text("SaveInfo").value_or(QString()) == QLatin1String("1");
    // Written only when absent, so an existing value is kept.
    if (!reg.hasValue(QStringLiteral("Version")))
        reg.writeText(QStringLiteral("Version"), config.version);

    const auto storedDir = text("NewWorkDir");
    config.workDir = chooseWorkDir(storedDir, config.variant, config.region, dataRoot);
    // Written back when it is missing, blank or not the chosen path; e.g. a relative stored path
    // is replaced by the default and the default is saved.
    if (!storedDir || storedDir->trimmed().isEmpty() || *storedDir != config.workDir)
        reg.writeText(QStringLiteral("NewWorkDir"), config.workDir);
    // A failure here does not stop loading; the domains below are still chosen.
    if (!ensureWorkDir(config.workDir)) {
        report.workDirUsable = false;
        report.problems << textFor("無法建立工作目錄: %1", "无法建立工作目录: %1").arg(config.workDir);
    }

    const QStringList stems = operatorDomainStems();
    for (int i = 0; i < 2; ++i) {
        std::optional<QString> stored;
        // Keys Connect_1 and Connect_2 fill domains[0] and domains[1]. Each stored value is
        // unscrambled before chooseDomain checks it against the stems.
        if (const auto raw = reg.readText(QStringLiteral("Connect_%1").arg(i + 1)))
            stored = unscrambleTextAddXor(*raw, keys.domain);
        config.domains[i] = chooseDomain(stored, config.variant.defaultDomains.value(i), stems);
    }
    return report;
}

} // namespace qdx
