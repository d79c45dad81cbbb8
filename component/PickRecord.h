#pragma once
// What a plot drew where: one entry per pixel of the picture, the sample or point drawn
// there last, so that a pixel can be traced back to the values drawn at or near it. The
// entries never outnumber the picture's pixels, however many points a file holds.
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

    // Empties the record for a picture of the given size. A picture of more pixels than
    // 32 bits count (16 GiB of bitmap) keeps no record.
    void Clear(int width, int height);
    // Replaces what the record holds for the pick's pixel. A pixel outside the picture
    // is not kept: nothing drawn there can be seen.
    void Add(const TPick& pick);
    // The entry nearest to (X, Y) within the radius; among equally near ones, the first
    // in reading order.
    std::optional<TPick> Nearest(int X, int Y) const;
    std::size_t Size() const { return entries_.size(); }

private:
    // An open-addressing table from pixel to entry, at most half full: its size follows
    // the entries, not the picture, so a huge picture with few points stays small.
    struct Slot {
        std::uint32_t pixel;
        std::uint32_t entry; // index + 1; 0 for an empty slot
    };
    std::size_t slotOf(std::uint32_t pixel) const;
    void grow();

    int width_ = 0, height_ = 0;
    std::vector<TPick> entries_;
    std::vector<Slot> slots_;
    int slotBits_ = 0;
};
