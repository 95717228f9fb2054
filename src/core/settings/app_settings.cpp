/*
 * Maps each preference to one named value under the application key and converts between stored
 * text or bytes and typed results, with defaults for absent or unreadable values. Plain values go
 * through text() and writeText(), which use C_REGISTER's one-shot helpers, so each call opens the
 * key, reads or writes once and closes it. number(), isOne() and writeSwitch() build on those two.
 * The server address and port are binary values scrambled with the file key through a C_REGISTER
 * opened here, while the connect domains are text scrambled with the domain key.
 */
#include "core/settings/app_settings.h"

#include "core/settings/c_register.h"
#include "core/settings/stored_value_scrambler.h"

#include <algorithm>
#include <utility>

namespace qdx {

namespace {

// Any index other than 2, such as 0, 3 or -1, selects Connect_1.
QString connectName(int index)
{
    return index == 2 ? QStringLiteral("Connect_2") : QStringLiteral("Connect_1");
}

// Shared by the reader and the writer of PopupMsgDate, so a written date reads back as the same
// day.
constexpr auto kDateFormat = "yyyy/MM/dd";

} // namespace

AppSettings::AppSettings(QString appKey, ScrambleKeys keys)
    : appKey_(std::move(appKey)), keys_(keys)
{
}

// Opened read-only, so a missing store file or key gives nullopt and creates nothing.
std::optional<QString> AppSettings::text(const QString& name) const
{
    return C_REGISTER::readOneText(appKey_, name);
}

std::optional<int> AppSettings::number(const QString& name) const
{
    const auto value = text(name);
    if (!value)
        return std::nullopt;
    bool ok = false;
    // Trimmed so " 42 " reads as 42; base 10 so "0x10" fails. A non-number gives nullopt, and
    // callers then fall back through value_or.
    const int n = value->trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

bool AppSettings::writeText(const QString& name, const QString& value) const
{
    // The helper opens the key writable, writes and flushes, so false also covers a store that
    // cannot be prepared or synced.
    return C_REGISTER::writeOneText(appKey_, name, value);
}

bool AppSettings::isOne(const QString& name) const
{
    // An absent value compares unequal to "1", so absent counts as off.
    return text(name) == QStringLiteral("1");
}

bool AppSettings::writeSwitch(const QString& name, bool on) const
{
    return writeText(name, on ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<QString> AppSettings::version() const { return text(QStringLiteral("Version")); }
bool AppSettings::setVersion(const QString& version)
{
    return writeText(QStringLiteral("Version"), version);
}

std::optional<QString> AppSettings::newWorkDir() const { return text(QStringLiteral("NewWorkDir")); }
bool AppSettings::setNewWorkDir(const QString& path)
{
    return writeText(QStringLiteral("NewWorkDir"), path);
}

int AppSettings::serverCount() const
{
    // The mask keeps the result in 0..3: stored 5 gives 1, 4 gives 0 and -1 gives 3. Absent or
    // non-numeric text gives 1.
    return number(QStringLiteral("ServerCount")).value_or(1) & 3;
}

bool AppSettings::setServerCount(int attemptCounter)
{
    // The full counter is written unmasked; only the reader masks it.
    return writeText(QStringLiteral("ServerCount"), QString::number(attemptCounter));
}

std::optional<quint32> AppSettings::serverAddress() const
{
    const C_REGISTER key(appKey_, true);
    const auto stored = key.readBinary(QStringLiteral("SIP"), 4);
    // readBinary already rejects more than 4 bytes; this also rejects fewer, before b[0] to b[3]
    // are indexed.
    if (!stored || stored->size() != 4)
        return std::nullopt;
    const QByteArray b = unAddXor(*stored, keys_.file);
    // The first byte is most significant: bytes 0A 00 00 01 give 0x0A000001.
    return (quint32(quint8(b[0])) << 24) | (quint32(quint8(b[1])) << 16)
        | (quint32(quint8(b[2])) << 8) | quint32(quint8(b[3]));
}

bool AppSettings::setServerAddress(quint32 ipv4)
{
    const char plain[4] = {char(ipv4 >> 24), char(ipv4 >> 16), char(ipv4 >> 8), char(ipv4)};
    C_REGISTER key(appKey_, false);
    // Success needs both the value to be accepted and the sync to disk to succeed.
    return key.writeBinary(QStringLiteral("SIP"), addXor(QByteArrayView(plain, 4), keys_.file))
        && key.flush();
}

quint16 AppSettings::serverPort() const
{
    const C_REGISTER key(appKey_, true);
    const auto stored = key.readBinary(QStringLiteral("SPORT"), 2);
    if (!stored || stored->size() != 2)
        return kDefaultServerPort;
    const QByteArray b = unAddXor(*stored, keys_.file);
    // Low byte first: bytes 50 00 give 80, and 1F 90 give 0x901F (36895).
    const auto port = quint16(quint8(b[0]) | (quint8(b[1]) << 8));
    // Port 0 cannot be connected to; treat it like a missing value.
    return port != 0 ? port : kDefaultServerPort;
}

bool AppSettings::setServerPort(quint16 port)
{
    const char plain[2] = {char(port & 0xFF), char(port >> 8)};
    C_REGISTER key(appKey_, false);
    return key.writeBinary(QStringLiteral("SPORT"), addXor(QByteArrayView(plain, 2), keys_.file))
        && key.flush();
}

std::optional<QString> AppSettings::connectDomain(int index) const
{
    const auto stored = text(connectName(index));
    if (!stored)
        return std::nullopt;
    return unscrambleTextAddXor(*stored, keys_.domain);
}

bool AppSettings::setConnectDomain(int index, const QString& domain)
{
    return writeText(connectName(index), scrambleTextAddXor(domain, keys_.domain));
}

QSize AppSettings::mainWindowSize(QSize formSize) const
{
    QSize size = formSize;
    // The comparison is strict: a stored width of 600 keeps the form's width, while 601 is used.
    // Width and height are decided independently.
    if (const auto width = number(QStringLiteral("Width")); width && *width > kMinMainWindowSize.width())
        size.setWidth(*width);
    if (const auto height = number(QStringLiteral("Height")); height && *height > kMinMainWindowSize.height())
        size.setHeight(*height);
    return size;
}

bool AppSettings::setMainWindowSize(QSize size)
{
    // Both values are written even if the first write fails; the result is true only when both
    // succeed.
    const bool width = writeText(QStringLiteral("Width"), QString::number(size.width()));
    const bool height = writeText(QStringLiteral("Height"), QString::number(size.height()));
    return width && height;
}

QByteArray AppSettings::mainWindowGeometry() const
{
    // A saved geometry is well under a hundred bytes.
    constexpr qsizetype kMaxGeometryBytes = 1024;
    const auto stored = text(QStringLiteral("Geometry"));
    // Capping the text avoids decoding oversized input. 2048 characters can still decode to 1536
    // bytes, so the decoded size is checked again.
    if (!stored || stored->size() > kMaxGeometryBytes * 2)
        return {};
    // Any character outside Base64 makes the decode fail, which yields an empty array.
    const auto decoded = QByteArray::fromBase64Encoding(stored->toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() <= kMaxGeometryBytes ? decoded.decoded : QByteArray();
}

bool AppSettings::setMainWindowGeometry(const QByteArray& geometry)
{
    return writeText(QStringLiteral("Geometry"), QString::fromLatin1(geometry.toBase64()));
}

bool AppSettings::mainWindowMaximized() const
{
    const auto state = text(QStringLiteral("WindowState"));
    // "wsNormal", or any other text, means normal.
    return !state || *state == QStringLiteral("wsMaximized");
}

bool AppSettings::setMainWindowMaximized(bool maximized)
{
    return writeText(QStringLiteral("WindowState"),
                     maximized ? QStringLiteral("wsMaximized") : QStringLiteral("wsNormal"));
}

int AppSettings::activeWindows() const
{
    // Stored 0 or -3 gives 1, as do absent and non-numeric values.
    return std::max(1, number(QStringLiteral("ActiveWindows")).value_or(1));
}

bool AppSettings::setActiveWindows(int count)
{
    return writeText(QStringLiteral("ActiveWindows"), QString::number(count));
}

bool AppSettings::weightIndexClosed() const
{
    // An absent value is unequal to "0", so the strip is closed by default; only exactly "0" opens
    // it.
    return text(QStringLiteral("WeightIndexClose")) != QStringLiteral("0");
}

bool AppSettings::setWeightIndexClosed(bool closed)
{
    return writeSwitch(QStringLiteral("WeightIndexClose"), closed);
}

bool AppSettings::saveInfo() const { return isOne(QStringLiteral("SaveInfo")); }
bool AppSettings::setSaveInfo(bool on) { return writeSwitch(QStringLiteral("SaveInfo"), on); }
bool AppSettings::singleClick() const { return isOne(QStringLiteral("SingleClick")); }
bool AppSettings::setSingleClick(bool on) { return writeSwitch(QStringLiteral("SingleClick"), on); }
bool AppSettings::stockNameRight() const { return isOne(QStringLiteral("StockNameRight")); }
bool AppSettings::setStockNameRight(bool on)
{
    return writeSwitch(QStringLiteral("StockNameRight"), on);
}
bool AppSettings::useMultiMonitor() const { return isOne(QStringLiteral("UseMultiMonitor")); }
bool AppSettings::setUseMultiMonitor(bool on)
{
    return writeSwitch(QStringLiteral("UseMultiMonitor"), on);
}
bool AppSettings::contractAccepted() const { return isOne(QStringLiteral("Contract")); }
bool AppSettings::setContractAccepted(bool accepted)
{
    return writeSwitch(QStringLiteral("Contract"), accepted);
}

bool AppSettings::commonStockListShowQuote() const
{
    const auto value = text(QStringLiteral("CommonStockListShowQuote"));
    // An absent value means on; "0" or "yes" means off.
    return !value || *value == QStringLiteral("1");
}

bool AppSettings::setCommonStockListShowQuote(bool on)
{
    return writeSwitch(QStringLiteral("CommonStockListShowQuote"), on);
}

bool AppSettings::unShowMultiMonitorQuestion() const
{
    // Any non-zero number suppresses the question, e.g. "2", though the setter writes only 1 or 0.
    // Non-numeric text counts as 0.
    return number(QStringLiteral("UnShowMultiMonitorQuestion")).value_or(0) != 0;
}

bool AppSettings::setUnShowMultiMonitorQuestion(bool dontAsk)
{
    return writeSwitch(QStringLiteral("UnShowMultiMonitorQuestion"), dontAsk);
}

std::optional<int> AppSettings::gainCalcMode() const { return number(QStringLiteral("GainCalcMode")); }
bool AppSettings::setGainCalcMode(int mode)
{
    return writeText(QStringLiteral("GainCalcMode"), QString::number(mode));
}

std::optional<QDate> AppSettings::popupMsgDate() const
{
    const auto value = text(QStringLiteral("PopupMsgDate"));
    if (!value)
        return std::nullopt;
    const QDate date = QDate::fromString(*value, QString::fromLatin1(kDateFormat));
    // Text in another layout, such as a date with dashes, gives an invalid date and therefore
    // nullopt.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

bool AppSettings::setPopupMsgDate(QDate date)
{
    return writeText(QStringLiteral("PopupMsgDate"), date.toString(QString::fromLatin1(kDateFormat)));
}

} // namespace qdx
