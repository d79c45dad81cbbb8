// The constants of generated machine code, placed after the code and read relative to the
// instruction pointer, so that the code runs wherever it is copied.
#pragma once

#include "MachineAssembler.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace surflix::evaluation {

// Each distinct constant once, in a 16-byte entry of its own.
class ConstantPool {
public:
    // The entry of a constant of `size` bytes (at most 16), made the first time it is asked for.
    Xbyak::Label& entry(MachineAssembler& a, const void* bytes, std::size_t size)
    {
        Bytes entry{};
        std::memcpy(entry.data(), bytes, size);
        for (const Entry& e : entries_) {
            if (e.bytes == entry)
                return *e.label;
        }
        entries_.push_back({entry, &a.newLabel()});
        return *entries_.back().label;
    }

    // After the last instruction.
    void place(MachineAssembler& a) const
    {
        a.align(entrySize);
        for (const Entry& e : entries_) {
            a.L(*e.label);
            a.db(e.bytes.data(), e.bytes.size());
        }
    }

private:
    static constexpr std::size_t entrySize = 16;
    using Bytes = std::array<std::uint8_t, entrySize>;
    struct Entry {
        Bytes bytes;
        Xbyak::Label* label; // owned by the assembler
    };
    std::vector<Entry> entries_;
};

} // namespace surflix::evaluation
