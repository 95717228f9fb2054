// The status a closing connection shows, for the orders in which the socket
// reports an error and the end of the connection.
#include "core/link/link_status_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qdx;

namespace {

enum class Event { Open, Error, Closed, ClosedOffline };

// Runs the events; returns the status shown after the last of them.
std::optional<LinkStatus> shownAfter(const std::vector<Event>& events)
{
    ClosingStatus closing;
    std::optional<LinkStatus> shown;
    for (const Event event : events) {
        switch (event) {
        case Event::Open:
            closing.attemptOpened();
            shown.reset();
            break;
        case Event::Error:
            if (const auto corrected = closing.onError())
                shown = corrected;
            break;
        case Event::Closed:
            shown = closing.onClosed(false);
            break;
        case Event::ClosedOffline:
            shown = closing.onClosed(true);
            break;
        }
    }
    return shown;
}

} // namespace

TEST(ClosingStatus, EachClosingShowsItsOwnCause)
{
    using enum Event;
    struct Case {
        const char* name;
        std::vector<Event> events;
        LinkStatus shown;
    };
    const Case cases[] = {
        {"refused: unconnected, then the error", {Open, Closed, Error}, LinkStatus::ErrorRetrying},
        {"lost: the error, then unconnected", {Open, Error, Closed}, LinkStatus::ErrorRetrying},
        {"clean close", {Open, Closed}, LinkStatus::ServerClosed},
        {"clean close after a refused attempt", {Open, Closed, Error, Open, Closed}, LinkStatus::ServerClosed},
        {"clean close after a lost connection", {Open, Error, Closed, Open, Closed}, LinkStatus::ServerClosed},
        {"refused after a clean close", {Open, Closed, Open, Closed, Error}, LinkStatus::ErrorRetrying},
        {"refused again and again", {Open, Closed, Error, Open, Closed, Error}, LinkStatus::ErrorRetrying},
        {"closed to stay offline", {Open, ClosedOffline}, LinkStatus::Offline},
        {"lost while going offline", {Open, Error, ClosedOffline}, LinkStatus::ErrorRetrying},
        {"offline after a refused attempt", {Open, Closed, Error, Open, ClosedOffline}, LinkStatus::Offline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = shownAfter(c.events);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(linkStatusText(*shown).toStdString(), linkStatusText(c.shown).toStdString());
    }
}

TEST(ClosingStatus, ErrorOfAnOpenConnectionWaitsForItsClosing)
{
    // Nothing is shown for the error itself while the connection is open; the
    // closing that follows shows it.
    ClosingStatus closing;
    closing.attemptOpened();
    EXPECT_FALSE(closing.onError().has_value());
    EXPECT_EQ(closing.onClosed(false), LinkStatus::ErrorRetrying);
}
