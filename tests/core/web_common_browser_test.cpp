// The common browser windows: when an address is loaded, where the window
// goes, and the notice pop-up's timing.
#include "core/web/common_browser_state.h"
#include "core/web/notice_fade.h"

#include <gtest/gtest.h>

using namespace qdx;

TEST(CommonBrowserState, LoadsOncePerChangeAndAgainAfterClosing)
{
    // The true argument turns on the name switch, which appends Name= with the user name.
    // takeAddressToLoad hands out an address once per change.
    CommonBrowserState chat(true);
    chat.setUserName(QStringLiteral("demo"));
    EXPECT_FALSE(chat.takeAddressToLoad()) << "no address yet";

    chat.setAddress(QStringLiteral("http://h/chat"));
    const auto first = chat.takeAddressToLoad();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->toEncoded(), "http://h/chat?Name=demo");
    EXPECT_FALSE(chat.takeAddressToLoad()) << "shown again without a change";

    chat.setAddress(QStringLiteral("http://h/chat"));
    EXPECT_FALSE(chat.takeAddressToLoad()) << "the same address set again";

    // closed() re-arms the state, so the unchanged address is handed out again on the next show.
    chat.closed();
    EXPECT_TRUE(chat.takeAddressToLoad()) << "closed, then shown";

    chat.setAddress(QStringLiteral("http://h/chat2"));
    EXPECT_EQ(chat.takeAddressToLoad()->toEncoded(), "http://h/chat2?Name=demo");
}

TEST(CommonBrowserState, ShortOrForeignAddressesAreNotLoaded)
{
    struct Case {
        const char* address;
        bool loads;
    };
    // Nine characters or fewer is no address.
    const Case cases[] = {{"http://h/", false}, {"http://h/x", true}, {"javascript:alert(1)", false},
                          {"file:///etc/passwd", false}, {"https://host/page", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        CommonBrowserState notice(false);
        notice.setAddress(QString::fromUtf8(c.address));
        const auto url = notice.takeAddressToLoad();
        EXPECT_EQ(url.has_value(), c.loads);
        if (url)
            EXPECT_EQ(url->toEncoded(), c.address) << "no name without the name switch";
    }
}

TEST(CommonBrowserState, CornersOfTheAnchor)
{
    const QRect inner(100, 50, 800, 600);   // right 899, bottom 649
    const QSize size(330, 257);
    EXPECT_EQ(cornerPosition(inner, size, BrowserCorner::TopLeft), QPoint(100, 50));
    // Right-hand corners put the window's right edge on the inner right edge: 899 − 330 + 1 = 570.
    // Bottom-right likewise gives 649 − 257 + 1 = 393.
    EXPECT_EQ(cornerPosition(inner, size, BrowserCorner::TopRight), QPoint(570, 50));
    EXPECT_EQ(cornerPosition(inner, size, BrowserCorner::BottomRight), QPoint(570, 393));
    EXPECT_EQ(cornerPosition(inner, size, BrowserCorner::BottomLeft), QPoint(100, 353));
}

TEST(NoticeFade, OpaqueAt85TicksAndGoneWithin16)
{
    using namespace notice_fade;
    EXPECT_EQ(fadeInOpacity(0), 0);
    // Opacity rises by 3 per tick, so tick 84 gives 252 and tick 85 reaches the full 255.
    EXPECT_EQ(fadeInOpacity(84), 252);
    EXPECT_EQ(fadeInOpacity(85), 255);
    EXPECT_EQ(fadeInTicks(), 85);
    // From full opacity, 16 steps of 15 reach 15; a low window stops on its height first.
    EXPECT_EQ(slideOutTicks(257), 16);
    // A 60-pixel window takes 6 ticks to slide out, and a 30-pixel one takes none.
    EXPECT_EQ(slideOutTicks(60), 6);
    EXPECT_EQ(slideOutTicks(30), 0);
}
