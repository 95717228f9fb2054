/*
 * Copies preferences from the application settings into the configuration, records the version
 * only when none is stored, and settles the work directory and the two server domains.
 */
#include "core/settings/startup_settings.h"

#include "core/config/domain_choice.h"
#include "core/config/work_directory.h"
#include "core/settings/app_settings.h"
#include "core/text/text_mode.h"

namespace qdx {

StartupReport loadStartupSettings(AppConfig& config, const QString& dataRoot,
                                  const ScrambleKeys& keys)
{
    StartupReport report;
    AppSettings settings(config.appKey(), keys);
    config.stockListShowQuote = settings.commonStockListShowQuote();
    config.stockNameRight = settings.stockNameRight();
    config.singleClick = settings.singleClick();
    config.saveForOffline = settings.saveInfo();
    if (!settings.version())
        settings.setVersion(config.version);

    const auto storedDir = settings.newWorkDir();
    config.workDir = chooseWorkDir(storedDir, config.variant, config.region, dataRoot);
    // The chosen directory is written back when the stored one is missing, blank or different, so
    // later runs start from the same path.
    if (!storedDir || storedDir->trimmed().isEmpty() || *storedDir != config.workDir)
        settings.setNewWorkDir(config.workDir);
    if (!ensureWorkDir(config.workDir)) {
        report.workDirUsable = false;
        report.problems << textFor("無法建立工作目錄: %1", "无法建立工作目录: %1").arg(config.workDir);
    }

    const QStringList stems = operatorDomainStems();
    // Slots 0 and 1 use the stored connect domains 1 and 2, with the variant's default for that
    // slot, which is empty when the variant lists fewer.
    for (int i = 0; i < 2; ++i)
        config.domains[i] = chooseDomain(settings.connectDomain(i + 1),
                                         config.variant.defaultDomains.value(i), stems);
    return report;
}

} // namespace qdx
