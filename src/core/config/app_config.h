#pragma once
// The process-wide configuration settled at start-up: build row, region,
// script, file names, work directory and server domains. Written during
// start-up only, except the fields the login flow updates (offline,
// saveForOffline, multiMonitor, domains).
#include "core/config/brand_variant.h"
#include "core/config/data_file_names.h"
#include "core/config/region.h"
#include "core/text/text_mode.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qdx {

struct FixedServer {
    QString address;
    std::optional<quint16> port;   // set: every attempt uses this port
};

struct AppConfig {
    BrandVariant variant;
    Region region = Region::China;
    TextMode textMode = TextMode::Gb;
    QString version;          // "3.0292" futures-spot, "2.2196" otherwise
    QString workDir;          // absolute; all data files live there
    QStringList domains;      // the two server domains
    bool offline = false;
    bool saveForOffline = false;
    bool singleClick = false;
    bool stockNameRight = false;
    bool stockListShowQuote = true;
    bool multiMonitor = false;
    int pageRotationSeconds = 5;
    // Quote boards run as wall displays: they page by themselves every
    // pageRotationSeconds and go through the market's lists.
    bool displayBoard = false;
    std::optional<FixedServer> fixedServer;

    bool gbText() const { return textMode == TextMode::Gb; }
    bool systemTraditional() const { return textMode == TextMode::Big5; }
    bool futuresSpot() const { return variant.switches.futuresSpot; }
    QString brandCode() const { return variant.brandCode; }
    QString decisionTag() const { return variant.decisionTag(); }
    QString appKey() const { return variant.registryKey; }
    QString commonKey() const { return variant.registryKey + QStringLiteral("\\Common"); }
    QString setupKey() const { return variant.registryKey + QStringLiteral("\\Setup"); }
    QString fileName(DataFile file) const { return dataFileName(file, region); }
    // Absolute path of a data file in the work directory.
    QString filePath(DataFile file) const;
    QString updateFile() const { return variant.updateFile; }
};

// The version string of a row.
QString versionFor(const BrandVariant& variant);

// A configuration with the defaults of a row before the command line and the
// settings store are applied.
AppConfig defaultAppConfig(const BrandVariant& variant, TextMode textMode);

} // namespace qdx
