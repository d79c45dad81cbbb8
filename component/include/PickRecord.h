#pragma once
// What a plot drew where, so that a pixel can be traced back to the sample or point drawn
// at or near it. Drawing only appends to the record, in order; duplicates of a pixel are
// dropped, keeping the one drawn last, whenever the record holds twice as many entries as
// the picture has pixels, and before a query. So the record never outgrows two entries per
// pixel, however many points a file holds, and a query sees one entry per pixel.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

enum TPickKind : std::uint8_t { pkSample, pkPoint };

// A drawn sample or point and the pixel it was drawn at.
struct TPick {
    TPickKind Kind;
    int X, Y;
    // A sample: the formula's x, y and value. A point: its triple t1, t2, t3 as the file gives them.
    float Values[3];
};

class TPickRecord {
public:
    // How far from a pixel, in pixels, a query looks.
    static constexpr int radius = 5;

    // Empties the record for a picture of the given size. A picture of 2^31 pixels or more
    // (8 GiB of bitmap) keeps no record: the record counts its entries in 32 bits.
    void Clear(int width, int height);
    // A pixel outside the picture is not kept: nothing drawn there can be seen.
    void Add(const TPick& pick);
    // A record that is not keeping takes nothing in, so that a host that never queries it
    // spends nothing on it while plotting; what it held stays until cleared. Keeping is the
    // default, and clearing leaves the choice as it is.
    void SetKeeping(bool keeping) { keeping_ = keeping; }
    // The entry nearest to (X, Y) within the radius; among equally near ones, the first
    // in reading order. The first query after drawing indexes the picture's pixels.
    std::optional<TPick> Nearest(int X, int Y);
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::uint32_t pixel;
        float values[3];
        TPickKind kind;
    };
    // Keeps the last entry of each pixel, in drawing order, and indexes them by pixel.
    void index();

    int width_ = 0, height_ = 0;
    std::size_t limit_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> lastAt_; // per pixel: index + 1 of its entry, 0 for none
    bool indexed_ = false;
    bool keeping_ = true;
};
