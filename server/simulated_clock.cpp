/*
 * Keeps simulated exchange-local time as a start instant plus the real milliseconds elapsed since
 * construction, scaled by the speed. It also parses the command line's clock text into the same
 * seconds, counted from 1970 in exchange-local time.
 */
#include "simulated_clock.h"

#include <QDateTime>
#include <QRegularExpression>

namespace qdx {

SimSeconds wallClockNow()
{
    // Adds the exchange's fixed offset to UTC epoch seconds, so the result counts exchange-local
    // seconds, as parsed clock texts do.
    return QDateTime::currentSecsSinceEpoch() + kExchangeUtcOffsetSeconds;
}

SimulatedClock::SimulatedClock(std::optional<SimSeconds> start, qint64 speed)
    : start_(start.value_or(wallClockNow())), speed_(speed)
{
    elapsed_.start();
}

SimSeconds SimulatedClock::now() const
{
    // Multiplies before dividing so that fractions of a real second still count: at speed 60,
    // 1,500 ms elapsed gives 90 simulated seconds. At speed 0, now() stays at the start.
    return start_ + elapsed_.elapsed() * speed_ / 1000;
}

std::optional<SimSeconds> parseClockText(QStringView text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.capturedView(1).toInt();
    const int month = match.capturedView(2).toInt();
    const int day = match.capturedView(3).toInt();
    const int hour = match.capturedView(4).toInt();
    const int minute = match.capturedView(5).toInt();
    // The seconds group is optional; when it is absent it counts as zero.
    const int second = match.capturedLength(6) > 0 ? match.capturedView(6).toInt() : 0;
    if (year < 2000 || year > 2037 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    if (!QDate(year, month, day).isValid())
        return std::nullopt;
    return dayNumberOf(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

} // namespace qdx
