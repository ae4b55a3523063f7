/*
 * Makes a push button from a panel and a picture lying on it. The picture covers nearly the whole
 * panel and so gets the mouse events; it passes clicks to the panel and changes the panel's bevels
 * on press and release. The face's settings are stored in the picture alone.
 */
#include "sender/Imgbtn.h"

using namespace vcl;

TBImage::TBImage(TImgBtn* button, const QString& name) : TImage(button, name) {}

// The picture is only ever made by its button, which stays its parent.
TImgBtn* TBImage::button() const {
    return static_cast<TImgBtn*>(parentWidget());
}

void TBImage::Click() {
    button()->Click();
    TImage::Click();
}

// Pressed, the picture's top-left corner moves one pixel in; its bottom-right stays.
void TBImage::TakeLook(TBevelCut outer, TBevelCut innerTurned, int inset) {
    TImgBtn* owner = button();
    owner->SetBevelOuter(outer);
    // Turns the inner bevel only if it is the opposite of the new outer one, so a panel without an
    // inner bevel stays without.
    if (owner->BevelInner() == innerTurned)
        owner->SetBevelInner(outer);
    // On a panel 100 wide, inset 2 gives width 96 and inset 3 gives 95; both end at 98.
    setGeometry(inset, inset, owner->width() - inset - 2, owner->height() - inset - 2);
    setVisible(true);
}

void TBImage::MouseDown(TMouseButton, int, int) {
    TakeLook(TBevelCut::bvLowered, TBevelCut::bvRaised, 3);
}

void TBImage::MouseUp(TMouseButton, int, int) {
    TakeLook(TBevelCut::bvRaised, TBevelCut::bvLowered, 2);
}

TImgBtn::TImgBtn(QWidget* parent, const QString& name)
    : TPanel(parent, name), FImage(new TBImage(this, name + "Image")) {
    LayoutImage();
}

void TImgBtn::LayoutImage() {
    FImage->setGeometry(2, 2, width() - 4, height() - 4);
    FImage->Repaint();
    FImage->setVisible(true);
}

void TImgBtn::resizeEvent(QResizeEvent*) {
    LayoutImage();
}

TBitmap* TImgBtn::Image() const {
    return FImage->Picture();
}

void TImgBtn::SetImage(const TBitmap* value) {
    // The value must not be null, as it is dereferenced below.
    if (value == FImage->Picture())
        return;
    FImage->Picture()->Assign(*value);
    FImage->PictureChanged();
}

bool TImgBtn::ImgStretch() const {
    return FImage->Stretch();
}

void TImgBtn::SetImgStretch(bool value) {
    if (value == FImage->Stretch())
        return;
    FImage->SetStretch(value);
    FImage->Repaint();
}

bool TImgBtn::ImgCenter() const {
    return FImage->Center();
}

void TImgBtn::SetImgCenter(bool value) {
    if (value == FImage->Center())
        return;
    FImage->SetCenter(value);
    FImage->Repaint();
}
