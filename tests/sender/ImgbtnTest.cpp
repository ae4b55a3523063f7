/*
 * Presses, resizes and paints an image button made of a bevelled panel with a picture inside, and
 * checks its look at each stage. A look is the two bevels plus the picture's rectangle; raised()
 * and pressed() give the expected ones for the 97 by 33 button that SetUp places. The click
 * handler records the look at the moment of the click, so tests can check the order of click and
 * release as well as the result.
 */
#include "sender/Imgbtn.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

class Imgbtn : public ::testing::Test {
protected:
    void SetUp() override {
        SetBounds(button, 128, 296, 97, 33);
        button->OnClick = [this](TObject* sender) {
            clicks << sender->objectName();
            // The look is taken inside the handler, because after the release the button is raised
            // again and the order could no longer be seen.
            lookAtClick = look();
        };
        window.show();
    }

    QWidget* picture() const { return button->findChild<QWidget*>("InternetImage"); }

    struct Look {
        TBevelCut outer;
        TBevelCut inner;
        QRect picture;
        bool operator==(const Look&) const = default;
    };
    Look look() const {
        return {button->BevelOuter(), button->BevelInner(), picture()->geometry()};
    }
    // Raised, the picture keeps a margin of 2 on each side: 97 - 4 = 93 wide and 33 - 4 = 29 high.
    static Look raised(TBevelCut inner = TBevelCut::bvNone) {
        return {TBevelCut::bvRaised, inner, QRect(2, 2, 93, 29)};
    }
    // Pressed, the top left corner moves by one pixel while the right and bottom edges stay: 2 +
    // 93 and 3 + 92 both end at 95.
    static Look pressed(TBevelCut inner = TBevelCut::bvNone) {
        return {TBevelCut::bvLowered, inner, QRect(3, 3, 92, 28)};
    }

    // Must stay declared before button, whose initializer takes the address of window.
    QWidget window;
    TImgBtn* button = new TImgBtn(&window, "Internet");
    QStringList clicks;
    // Empty until a click arrives, so a missing click cannot pass for a recorded look.
    std::optional<Look> lookAtClick;
};

TEST_F(Imgbtn, APressOnThePictureLowersItAndTheReleaseRaisesIt) {
    struct Case {
        Qt::MouseButton mouse;
        QPoint releaseAt;
        bool clicks;
    };
    // Any of the three mouse buttons lowers the picture, but only the left one clicks, and only
    // when released over the picture; x = 200 lies beyond its width of 93.
    for (const Case& c :
         {Case{Qt::LeftButton, {10, 10}, true}, Case{Qt::RightButton, {10, 10}, false},
          Case{Qt::MiddleButton, {10, 10}, false}, Case{Qt::LeftButton, {200, 10}, false}}) {
        SCOPED_TRACE(int(c.mouse));
        clicks.clear();
        lookAtClick.reset();
        QTest::mousePress(picture(), c.mouse, {}, {10, 10});
        EXPECT_EQ(look(), pressed());
        QTest::mouseRelease(picture(), c.mouse, {}, c.releaseAt);
        EXPECT_EQ(look(), raised());
        EXPECT_EQ(clicks, c.clicks ? QStringList{"Internet"} : QStringList{});
        if (c.clicks) {
            EXPECT_EQ(lookAtClick, pressed()) << "the click comes before the mouse-up";
        }
    }
}

TEST_F(Imgbtn, AClickOnTheMarginClicksWithoutChangingTheLook) {
    // The point (1, 1) lies in the 2 pixel margin, so the panel gets the mouse events and the
    // picture does not.
    QTest::mouseClick(button, Qt::LeftButton, {}, {1, 1});
    EXPECT_EQ(clicks, QStringList{"Internet"});
    EXPECT_EQ(look(), raised());
}

TEST_F(Imgbtn, ARaisedInnerBevelFollowsThePressAndNoneStays) {
    // The button is reused across the rounds, so each sets the inner bevel again before pressing.
    for (TBevelCut inner : {TBevelCut::bvNone, TBevelCut::bvLowered, TBevelCut::bvRaised}) {
        SCOPED_TRACE(int(inner));
        button->SetBevelInner(inner);
        QTest::mousePress(picture(), Qt::LeftButton, {}, {10, 10});
        const TBevelCut whilePressed = inner == TBevelCut::bvRaised ? TBevelCut::bvLowered : inner;
        EXPECT_EQ(look(), pressed(whilePressed));
        QTest::mouseRelease(picture(), Qt::LeftButton, {}, {10, 10});
        // The release raises any inner bevel except bvNone, so one that started as bvLowered ends
        // as bvRaised and does not return to its old value.
        const TBevelCut afterwards = inner == TBevelCut::bvNone ? inner : TBevelCut::bvRaised;
        EXPECT_EQ(look(), raised(afterwards));
    }
}

TEST_F(Imgbtn, ResizingPlacesThePictureRaisedWhateverItsLook) {
    QTest::mousePress(picture(), Qt::LeftButton, {}, {10, 10});
    // Resized while held down, the picture takes the raised rectangle for the new size: 89 - 4 =
    // 85 by 40 - 4 = 36, at offset 2.
    SetBounds(button, 240, 296, 89, 40);
    EXPECT_EQ(picture()->geometry(), QRect(2, 2, 85, 36));
    QTest::mouseRelease(picture(), Qt::LeftButton, {}, {10, 10});
}

TEST_F(Imgbtn, AssigningTheFaceCopiesAnotherBitmapAndKeepsItsOwn) {
    TBitmap face;
    ASSERT_TRUE(face.LoadFromFile(":/bbs.svg"));
    button->SetImage(&face);
    EXPECT_EQ(button->Image()->Pixmap().toImage(), face.Pixmap().toImage());
    EXPECT_NE(button->Image(), &face);
    TBitmap* own = button->Image();
    // Assigning the button its own bitmap must neither replace the object nor empty it; the width
    // check below shows that the content survived.
    button->SetImage(own);
    EXPECT_EQ(button->Image(), own);
    EXPECT_EQ(own->Width(), face.Width());
}

TEST_F(Imgbtn, StretchShowsTheFaceOverThePicture) {
    TBitmap face;
    ASSERT_TRUE(face.LoadFromFile(":/bbs.svg", {40, 20}));
    button->SetImage(&face);
    auto* label = static_cast<QLabel*>(picture());
    EXPECT_EQ(label->pixmap().size(), QSize(40, 20));
    button->SetImgStretch(true);
    EXPECT_TRUE(button->ImgStretch());
    // Stretched, the 40 by 20 face is scaled to the raised picture's full 93 by 29, without
    // keeping its proportions.
    EXPECT_EQ(label->pixmap().size(), QSize(93, 29));
    button->SetImgCenter(true);
    EXPECT_TRUE(button->ImgCenter());
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
}

} // namespace
