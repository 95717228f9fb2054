#pragma once
// Typed access to the values of the application key: window, connection and
// global preferences, each with its default when absent. Every call opens the
// key, reads or writes one value and closes it again; setters return false
// when the store cannot be written.
#include "core/codec/scramble_keys.h"

#include <QDate>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace qdx {

class AppSettings {
public:
    // The smallest main window; a stored size is used only above it.
    static constexpr QSize kMinMainWindowSize{600, 390};
    static constexpr quint16 kDefaultServerPort = 80;

    explicit AppSettings(QString appKey, ScrambleKeys keys = kDemoScrambleKeys);

    const QString& appKey() const { return appKey_; }

    std::optional<QString> version() const;
    bool setVersion(const QString& version);

    // Raw stored work directory; choosing the default is the caller's part.
    std::optional<QString> newWorkDir() const;
    bool setNewWorkDir(const QString& path);

    // Host rotation start: the low two bits of ServerCount, 1 when absent.
    int serverCount() const;
    bool setServerCount(int attemptCounter);

    // Last resolved data server: IPv4 address (host order in the result,
    // network byte order in the 4 stored bytes) and port (2 stored bytes,
    // little-endian as the original Windows host wrote them; 80 when absent).
    std::optional<quint32> serverAddress() const;
    bool setServerAddress(quint32 ipv4);
    quint16 serverPort() const;
    bool setServerPort(quint16 port);

    // Connect_1 / Connect_2, unscrambled; index is 1 or 2. Checking the stem
    // and falling back to the row's domain is the caller's part.
    std::optional<QString> connectDomain(int index) const;
    bool setConnectDomain(int index, const QString& domain);

    // Stored Width and Height, each used only when above the minimum;
    // otherwise the form's own size.
    QSize mainWindowSize(QSize formSize) const;
    bool setMainWindowSize(QSize size);

    // The main window's position, size, state and screen as the widget
    // toolkit saves them (Base64 under "Geometry"); empty when absent, not
    // Base64 or larger than any saved geometry, so the toolkit never sees a
    // hand-edited value it would have to reject.
    QByteArray mainWindowGeometry() const;
    bool setMainWindowGeometry(const QByteArray& geometry);

    // Absent or "wsMaximized": maximised; anything else: normal.
    bool mainWindowMaximized() const;
    bool setMainWindowMaximized(bool maximized);

    // Workspace windows to reopen; below 1 (or not a number) counts as 1.
    int activeWindows() const;
    bool setActiveWindows(int count);

    // The market trend strip is closed unless the value is "0".
    bool weightIndexClosed() const;
    bool setWeightIndexClosed(bool closed);

    // Switches that are on only for "1".
    bool saveInfo() const;
    bool setSaveInfo(bool on);
    bool singleClick() const;
    bool setSingleClick(bool on);
    bool stockNameRight() const;
    bool setStockNameRight(bool on);
    bool useMultiMonitor() const;
    bool setUseMultiMonitor(bool on);
    bool contractAccepted() const;
    bool setContractAccepted(bool accepted);

    // On unless present and not "1".
    bool commonStockListShowQuote() const;
    bool setCommonStockListShowQuote(bool on);

    // A non-zero number: do not ask about multiple monitors.
    bool unShowMultiMonitorQuestion() const;
    bool setUnShowMultiMonitorQuestion(bool dontAsk);

    std::optional<int> gainCalcMode() const;
    bool setGainCalcMode(int mode);

    // Day of the last daily pop-up, stored as "yyyy/MM/dd".
    std::optional<QDate> popupMsgDate() const;
    bool setPopupMsgDate(QDate date);

private:
    std::optional<QString> text(const QString& name) const;
    std::optional<int> number(const QString& name) const;
    bool writeText(const QString& name, const QString& text) const;
    bool isOne(const QString& name) const;
    bool writeSwitch(const QString& name, bool on) const;

    QString appKey_;
    ScrambleKeys keys_;
};

} // namespace qdx
