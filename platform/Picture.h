#pragma once
// What a picture control shows: a bitmap, or none.

#include "Bitmap.h"

#include <functional>
#include <memory>

namespace Vcl {

class TPicture {
public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    TBitmap* Bitmap();             // nullptr when none
    const TBitmap* Bitmap() const; // nullptr when none
    void SetBitmap(std::unique_ptr<TBitmap> bitmap);
    // "Set to none": drops the bitmap.
    void Clear();
    bool Empty() const;

    // Called after the bitmap has been replaced or dropped.
    std::function<void()> OnChange;

private:
    std::unique_ptr<TBitmap> bitmap_;
};

} // namespace Vcl

using Vcl::TPicture;
