#include "Picture.h"

namespace Vcl {

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

TBitmap* TPicture::Bitmap() { return bitmap_.get(); }

const TBitmap* TPicture::Bitmap() const { return bitmap_.get(); }

void TPicture::SetBitmap(std::unique_ptr<TBitmap> bitmap)
{
    bitmap_ = std::move(bitmap);
    if (OnChange)
        OnChange();
}

void TPicture::Clear() { SetBitmap(nullptr); }

bool TPicture::Empty() const { return !bitmap_; }

} // namespace Vcl
