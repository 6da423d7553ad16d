// Where the host's tool windows open the first time: beside the main window where its screen
// has room (right, else left, else below), and over it only when nothing else fits, then
// covering as little of it as they can, never off the screen.
#include <gtest/gtest.h>

#include <QRect>

#include "host/dotnet/forms/HostWindowPlaces.h"

namespace {

using dotnet::forms::place_beside;

constexpr int kGap = 8;

// The pixels of the owner that a window at `at` covers.
long long Covered(const QRect& owner, const QPoint& at, const QSize& frame) {
    const QRect shared = owner.intersected(QRect(at, frame));
    return shared.isEmpty() ? 0 : static_cast<long long>(shared.width()) * shared.height();
}

TEST(HostWindowPlaces, BesideTheOwnerWhereTheScreenHasRoomElseCoveringTheLeast) {
    const QRect hd(0, 0, 1920, 1080);
    const QSize tool(602, 482);  // the texture window with its frame
    struct Case {
        const char* what;
        QRect area;
        QRect owner;
        QSize frame;
        QPoint expected;
    };
    const Case cases[] = {
        {"room right", hd, QRect(100, 100, 800, 600), tool, QPoint(908, 100)},
        {"room right, top kept on the screen", hd, QRect(100, 900, 800, 170), tool,
         QPoint(908, 598)},
        {"right too narrow, room left", hd, QRect(700, 100, 1000, 600), tool, QPoint(90, 100)},
        {"no room on either side, room below", hd, QRect(300, 0, 1400, 500), tool,
         QPoint(300, 508)},
        {"below, left edge kept on the screen", hd, QRect(1000, 0, 800, 500), QSize(1200, 300),
         QPoint(720, 508)},
        // The editor as a person had it: 526 pixels right of it, 573 left, 234 below.
        {"no room anywhere: the corner covering the least", hd, QRect(573, 308, 821, 538), tool,
         QPoint(0, 0)},
        {"room right only without the gap: flush", hd, QRect(0, 100, 1318, 900), tool,
         QPoint(1318, 100)},
        {"no room anywhere, least covered below", hd, QRect(100, 0, 1700, 700), tool,
         QPoint(1318, 598)},
        {"owner fills the screen: right, level with its top", hd, hd, tool, QPoint(1318, 0)},
        {"a second screen with a panel", QRect(1920, 32, 1280, 992), QRect(2000, 100, 500, 400),
         tool, QPoint(2508, 100)},
        {"larger than the screen: the top-left corner on it", QRect(0, 0, 800, 600),
         QRect(0, 0, 400, 300), QSize(1000, 700), QPoint(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = place_beside(c.area, c.owner, c.frame, kGap);
        EXPECT_EQ(at, c.expected) << at.x() << "," << at.y();
        if (c.frame.width() <= c.area.width() && c.frame.height() <= c.area.height()) {
            EXPECT_TRUE(c.area.contains(QRect(at, c.frame))) << "wholly on the screen";
        }
    }
}

// Wherever no side has room, no other place on the screen covers less of the owner.
TEST(HostWindowPlaces, NoPlaceOnTheScreenCoversLessThanTheChosenOne) {
    const QRect area(0, 0, 1000, 800);
    const QSize frame(420, 330);
    for (const QRect& owner : {QRect(300, 250, 400, 300), QRect(250, 100, 500, 650),
                               QRect(0, 0, 1000, 800), QRect(200, 450, 700, 200)}) {
        SCOPED_TRACE(owner.x());
        const QPoint at = place_beside(area, owner, frame, kGap);
        ASSERT_TRUE(area.contains(QRect(at, frame)));
        const long long chosen = Covered(owner, at, frame);
        for (int x = area.left(); x + frame.width() <= area.right() + 1; x += 10) {
            for (int y = area.top(); y + frame.height() <= area.bottom() + 1; y += 10) {
                ASSERT_LE(chosen, Covered(owner, QPoint(x, y), frame)) << x << "," << y;
            }
        }
    }
}

}  // namespace
