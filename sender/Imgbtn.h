#pragma once

#include "platform/vcl/Controls.h"

class TImgBtn;

// The picture inside a picture button: pressing a mouse button on it presses the button,
// releasing raises it, and a click on it is a click on the button.
class TBImage : public vcl::TImage {
    Q_OBJECT
public:
    TBImage(TImgBtn* button, const QString& name);

protected:
    void Click() override;
    void MouseDown(vcl::TMouseButton button, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, int x, int y) override;

private:
    TImgBtn* button() const;
    void TakeLook(vcl::TBevelCut outer, vcl::TBevelCut innerTurned, int inset);
};

// A push button whose face is a bitmap: a panel carrying a picture that covers it but for a
// margin of two pixels.
class TImgBtn : public vcl::TPanel {
    Q_OBJECT
public:
    TImgBtn(QWidget* parent, const QString& name);

    // The bitmap of the face.
    vcl::TBitmap* Image() const;
    // Copies the bitmap into the face, unless it is the face's own.
    void SetImage(const vcl::TBitmap* value);
    bool ImgStretch() const;
    void SetImgStretch(bool value);
    bool ImgCenter() const;
    void SetImgCenter(bool value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TBImage;
    void LayoutImage();

    TBImage* FImage;
};
